#pragma once
// The reply times of the Timing window as bars: one a millisecond from 0 to 20 ms and one for
// 20 ms and beyond, with the 9 ms limit drawn across them.
#include "timing/figures.h"

#include <QWidget>

namespace timing {

class HistogramView : public QWidget {
    Q_OBJECT
  public:
    explicit HistogramView(QWidget* parent);

    // What the bars show; `what` names it in the caption ("all commands", "Play").
    void show(const Histogram& bins, const QString& what);
    const Histogram& bins() const { return bins_; }
    QString caption() const;

    QSize sizeHint() const override { return {640, 220}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Histogram bins_{};
    QString what_;
};

}  // namespace timing
