/*
 * A widget that draws a bar chart of reply times. show() stores the bins and the name for the
 * caption, and asks for a repaint only when either differs from what is shown. paintEvent draws
 * the caption, then one bar per bin scaled against the tallest bin, the axis labels, and a dashed
 * line at the reply limit. Bars at or past the limit are drawn in the late colour.
 */
#include "timing/HistogramView.h"

#include "serial/FailureEdge.h"
#include "timing/rules.h"

#include <QPainter>

#include <algorithm>

namespace timing {

namespace {
constexpr int Margin = 8;
constexpr int CaptionHeight = 18;
constexpr int AxisHeight = 16;
const QColor Bar(0x2e, 0x7d, 0x32);
const QColor LateBar(0xc6, 0x28, 0x28);
}  // namespace

HistogramView::HistogramView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Histogram"));
    setMinimumHeight(160);
}

void HistogramView::show(const Histogram& bins, const QString& what) {
    // Skipping update() here matters because the Timing window calls show() on every refresh, even
    // when nothing in the histogram moved.
    if (bins == bins_ && what == what_) return;
    bins_ = bins;
    what_ = what;
    update();
}

QString HistogramView::caption() const {
    std::uint64_t replies = 0;
    // The caption's reply count is the sum of all bins, so it always matches the bars drawn.
    for (const std::uint64_t n : bins_) replies += n;
    return tr("Reply times of %1: %2 replies, limit %3 ms")
        .arg(what_)
        .arg(replies)
        .arg(ReplyLimitUs / 1000);
}

void HistogramView::paintEvent(QPaintEvent* /*event*/) {
    edge::atEdge([&] {
        QPainter p(this);
        p.fillRect(rect(), palette().base());
        p.setPen(palette().text().color());
        const QRect area = rect().adjusted(Margin, Margin, -Margin, -Margin);
        // The caption takes a fixed strip at the top of the area inside the margins; the plot
        // starts 4 px below it.
        p.drawText(area.left(), area.top(), area.width(), CaptionHeight, Qt::AlignLeft, caption());

        const QRect plot = area.adjusted(0, CaptionHeight + 4, 0, -AxisHeight);
        // Each bin gets an equal whole-pixel slot, at least 1 px. For example, 630 px over 21 bins
        // gives 30 px slots; any remainder of the width stays blank at the right.
        const int slot = std::max(1, plot.width() / HistogramBins);
        const std::uint64_t tallest =
            std::max<std::uint64_t>(1, *std::max_element(bins_.begin(), bins_.end()));
        for (int i = 0; i < HistogramBins; ++i) {
            const auto n = bins_[static_cast<std::size_t>(i)];
            // The tallest bin fills the plot height and the others scale linearly. For example,
            // with a 100 px plot, a bin of 5 against a tallest of 20 is 25 px high.
            const int h = static_cast<int>(static_cast<double>(plot.height()) *
                                           static_cast<double>(n) / static_cast<double>(tallest));
            // A 1 px gap is left on each side of a bar. The top is bottom − h + 1, so a bar of
            // height h ends exactly on plot.bottom().
            const QRect bar(plot.left() + i * slot + 1, plot.bottom() - h + 1, slot - 2, h);
            // The bars from 9 ms on hold the late replies (and one of exactly 9 ms, which is not).
            p.fillRect(bar, i >= ReplyLimitUs / 1000 ? LateBar : Bar);
            const QString label = i == HistogramBins - 1 ? tr("20+") : QString::number(i);
            // Only even bins and the last one are labelled, so the labels do not crowd narrow
            // slots.
            if (i % 2 == 0 || i == HistogramBins - 1)
                p.drawText(plot.left() + i * slot, plot.bottom() + 2, slot, AxisHeight,
                           Qt::AlignLeft, label);
        }
        p.setPen(QPen(LateBar, 2, Qt::DashLine));
        // The limit line sits on the left edge of the first bin coloured as late, which is the
        // boundary between the two colours.
        const int limitX = plot.left() + static_cast<int>(ReplyLimitUs / 1000) * slot;
        p.drawLine(limitX, plot.top(), limitX, plot.bottom());
        p.drawText(limitX + 4, plot.top(), 80, CaptionHeight, Qt::AlignLeft, tr("9 ms"));
    });
}

}  // namespace timing
