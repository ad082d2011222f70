#pragma once
// The window "Timing": the 9-pin time rules measured on every command the line carried, from
// the model the main window feeds whether or not the window is shown. A table of reply times by
// command, a histogram of them, the latest violations, every machine's tally cadence and how
// fine the times are. Refreshed by a timer at most five times a second while shown, and only
// when the figures changed.
#include "link/arrival.h"

#include <QWidget>

#include <cstdint>
#include <functional>

class QLabel;
class QPushButton;
class QTableWidget;
class QTimer;

namespace timing {

class HistogramView;
class Model;

class TimingWindow : public QWidget {
    Q_OBJECT
  public:
    static constexpr int RefreshIntervalMs = 200;

    // How far the model has seen the line: now, or when the oldest byte still waiting to reach
    // it came. A command is judged unanswered only once this is past the pairing time, so a
    // reply still on its way through a held-up receive path is never missed.
    using LineClock = std::function<Arrival()>;

    TimingWindow(Model& model, LineClock seenUpTo, QWidget* owner);

    // Brings every part up to date with the model now (the timer does it while shown).
    void refresh();
    // The log of commands to `path`, the violations beside it ("x.csv" and "x-violations.csv").
    void saveCsv(const QString& path);
    static QString violationsPath(const QString& commandsPath);

    QLabel* ResolutionText = nullptr;
    QLabel* Totals = nullptr;
    QPushButton* Reset = nullptr;
    QPushButton* SaveCsv = nullptr;
    QTableWidget* Commands = nullptr;
    HistogramView* Histogram = nullptr;
    QTableWidget* Violations = nullptr;
    QTableWidget* Cadence = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void fillCommands();
    void fillViolations();
    void fillCadence();
    void showHistogram();
    void resetClicked();
    void saveCsvClicked();

    Model& model_;
    LineClock seenUpTo_;
    QTimer* refreshTimer_ = nullptr;
    std::uint64_t shownChanges_ = ~std::uint64_t{0};
    std::uint64_t shownViolations_ = 0;  // the model's count of violations the list shows
    QString lastFolder_;
};

}  // namespace timing
