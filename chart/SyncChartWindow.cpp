/*
 * A separate top-level window that plots sync error and offset from a shared SyncHistory in two
 * stacked panes, over a span picked in a combo box. While following, the shown window ends at the
 * history's newest sample. Pausing freezes that end at the second held by the scroll bar, which
 * can then move back through the history. Redraws come from a precise timer, plus one on show, and
 * happen only when the history's generation moved or a control marked the view stale. The shown
 * samples save as CSV, the window as a PNG, and failures are thrown.
 */
#include "chart/SyncChartWindow.h"

#include "chart/ChartPane.h"
#include "chart/SyncHistory.h"
#include "chart/csvexport.h"
#include "serial/AppError.h"
#include "serial/FailureEdge.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace chart {

namespace {
const QString Title = QStringLiteral("Sync Chart");

// Gives object name and accessible description the same text and returns the widget, so creating
// and naming fit in one expression.
template <typename W>
W* named(W* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    w->setAccessibleDescription(QLatin1String(name));
    return w;
}

// Truncates, so 12999 ms gives 12.
int toSeconds(std::int64_t ms) {
    return static_cast<int>(ms / 1000);
}
}  // namespace

SyncChartWindow::SyncChartWindow(const SyncHistory& history, QWidget* owner)
    : QWidget(owner, Qt::Window), history_(history) {
    setObjectName(QStringLiteral("SyncChart"));
    setWindowTitle(Title);
    resize(900, 640);

    // Items are added in SpanChoices order, so the combo's index picks the same entry in
    // spanSeconds.
    Span = named(new QComboBox(this), "Span");
    for (const SpanChoice& c : SpanChoices)
        Span->addItem(QString::fromLatin1(c.text.data(), static_cast<qsizetype>(c.text.size())));
    Pause = named(new QPushButton(tr("Pause"), this), "Pause");
    Pause->setCheckable(true);
    SaveCsv = named(new QPushButton(tr("Save CSV..."), this), "SaveCsv");
    SaveCsv->setShortcut(QKeySequence::Save);
    SaveCsv->setToolTip(tr("The shown samples as comma-separated text (Ctrl+S)"));
    SavePng = named(new QPushButton(tr("Save PNG..."), this), "SavePng");
    SavePng->setToolTip(tr("A picture of the chart"));
    ErrorPane = named(new ChartPane(ChartPane::Value::SyncError, this), "ErrorPane");
    OffsetPane = named(new ChartPane(ChartPane::Value::Offset, this), "OffsetPane");
    Scroll = named(new QScrollBar(Qt::Horizontal, this), "Scroll");
    // Enabled only while paused, by pauseClicked.
    Scroll->setEnabled(false);
    Scroll->setToolTip(tr("Pause, then move back through the last ten minutes"));

    auto* bar = new QHBoxLayout();
    bar->addWidget(new QLabel(tr("Span"), this));
    bar->addWidget(Span);
    bar->addWidget(Pause);
    bar->addStretch();
    bar->addWidget(SaveCsv);
    bar->addWidget(SavePng);
    auto* column = new QVBoxLayout(this);
    column->addLayout(bar);
    column->addWidget(ErrorPane, 1);
    column->addWidget(OffsetPane, 1);
    column->addWidget(Scroll);

    redrawTimer_ = new QTimer(this);
    redrawTimer_->setInterval(RedrawIntervalMs);
    // A coarse timer may fire up to 5 % early, which would let redraws come closer together.
    redrawTimer_->setTimerType(Qt::PreciseTimer);
    edge::connect(redrawTimer_, &QTimer::timeout, this, [this] { redrawIfDue(); });
    // A new span changes the scroll range's low end and page step, so the range is recomputed now;
    // the redraw waits for the timer.
    edge::connect(Span, &QComboBox::currentIndexChanged, this, [this] {
        stale_ = true;
        updateScrollRange();
    });
    edge::connect(Pause, &QPushButton::toggled, this, [this](bool on) { pauseClicked(on); });
    edge::connect(Scroll, &QScrollBar::valueChanged, this, [this] { stale_ = true; });
    edge::connect(SaveCsv, &QPushButton::clicked, this, [this] { saveCsvClicked(); });
    edge::connect(SavePng, &QPushButton::clicked, this, [this] { savePngClicked(); });
}

int SyncChartWindow::spanSeconds() const {
    // currentIndex is -1 when nothing is selected; that falls back to the first choice.
    return SpanChoices[static_cast<std::size_t>(std::max(0, Span->currentIndex()))].seconds;
}

TimeWindow SyncChartWindow::shown() const {
    // A paused end is a whole second, so 999 ms is added to reach its last millisecond: value 125
    // gives 125999 ms.
    const std::int64_t end =
        following_ ? history_.newestMs() : std::int64_t{Scroll->value()} * 1000 + 999;
    return windowEndingAt(end, spanSeconds());
}

void SyncChartWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Every redraw but this one comes from the timer; restarting it keeps them apart.
    if (!lastRedraw_.isValid() || lastRedraw_.elapsed() >= RedrawIntervalMs)
        edge::atEdge([this] { redraw(); });
    redrawTimer_->start();
}

void SyncChartWindow::hideEvent(QHideEvent* event) {
    redrawTimer_->stop();
    QWidget::hideEvent(event);
}

void SyncChartWindow::redrawIfDue() {
    if (!isVisible()) return;
    // While following, a redraw is needed only when the history grew or a control changed.
    if (following_ && !stale_ && history_.generation() == drawnGeneration_) return;
    // A paused view ignores new samples and redraws only after a control changed.
    if (!following_ && !stale_) return;
    redraw();
}

void SyncChartWindow::redraw() {
    // Keeps the paused range growing with the history.
    if (!following_) updateScrollRange();
    const TimeWindow w = shown();
    ErrorPane->draw(history_, w, spanSeconds());
    OffsetPane->draw(history_, w, spanSeconds());
    // Lets redrawIfDue skip ticks when the history hasn't changed since this draw.
    drawnGeneration_ = history_.generation();
    stale_ = false;
    ++redraws_;
    lastRedraw_.start();
}

void SyncChartWindow::pauseClicked(bool paused) {
    Pause->setText(paused ? tr("Resume") : tr("Pause"));
    if (paused) {
        // Taken before the range update, which must come before setValue so the value isn't
        // clamped to the old range.
        const int end = toSeconds(history_.newestMs());
        following_ = false;
        updateScrollRange();
        Scroll->setValue(end);
    } else {
        following_ = true;
    }
    Scroll->setEnabled(paused);
    stale_ = true;
}

// The scroll bar's value is the last second shown; it reaches back as far as the history does.
void SyncChartWindow::updateScrollRange() {
    const int newest = toSeconds(history_.newestMs());
    // The lowest end is one span past the oldest sample, so a scrolled-back window stays full; min
    // keeps the range from inverting. Oldest 100 s, newest 130 s, span 60 gives 130..130.
    const int oldest = std::min(newest, toSeconds(history_.oldestMs()) + spanSeconds());
    // setRange can clamp the value; blocking signals keeps that from setting stale_ from inside
    // redraw.
    const QSignalBlocker quiet(Scroll);
    Scroll->setRange(oldest, newest);
    Scroll->setPageStep(spanSeconds());
}

void SyncChartWindow::saveCsv(const QString& path) const {
    // QSaveFile writes to a temporary and replaces the target only on commit, so a failed save
    // leaves an existing file untouched.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) throw ioerr::error(ioerr::AccessDenied);
    f.write(csvOf(history_, shown()));
    if (!f.commit()) throw ioerr::error(ioerr::DiskFull);
}

void SyncChartWindow::savePng(const QString& path) {
    // Grabs the whole window, control bar included.
    const QPixmap picture = grab();
    if (!picture.save(path, "PNG")) throw ioerr::error(ioerr::AccessDenied);
}

// The widget dialog of Qt itself, on every desktop: the same keys work everywhere.
void SyncChartWindow::saveCsvClicked() {
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Save CSV"), lastFolder_.isEmpty() ? QDir::homePath() : lastFolder_,
        tr("Comma-separated values (*.csv)"), nullptr, QFileDialog::DontUseNativeDialog);
    // An empty path means the dialog was cancelled.
    if (path.isEmpty()) return;
    // Both save dialogs share this folder, so either opens where the last save went.
    lastFolder_ = QFileInfo(path).absolutePath();
    saveCsv(path);
}

void SyncChartWindow::savePngClicked() {
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Save PNG"), lastFolder_.isEmpty() ? QDir::homePath() : lastFolder_,
        tr("PNG pictures (*.png)"), nullptr, QFileDialog::DontUseNativeDialog);
    if (path.isEmpty()) return;
    lastFolder_ = QFileInfo(path).absolutePath();
    savePng(path);
}

}  // namespace chart
