/*
 * Paints a label's single plain line itself with drawCellText, in the colour group that matches
 * the label's state, and hands any other content (a pixmap, wrapped, rich or multi-line text, or
 * text not centred vertically) back to QLabel. textRect() gives the rectangle trimmed by margin
 * and indent that this painting uses. Painting runs inside edge::atEdge, so a failure there is
 * reported, not thrown out of the paint event.
 */
#include "app/ValueLabel.h"

#include "app/link/CellText.h"
#include "serial/FailureEdge.h"

#include <QPainter>

QRect ValueLabel::textRect() const {
    QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    int m = indent();
    // As QLabel does: a framed label without an indent of its own keeps half an 'x' clear.
    if (m < 0 && frameWidth() > 0)
        m = fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - margin();
    if (m > 0) {
        // A centred label has neither flag set, so it keeps no indent on either side.
        if (alignment() & Qt::AlignLeft) r.setLeft(r.left() + m);
        if (alignment() & Qt::AlignRight) r.setRight(r.right() - m);
    }
    return r;
}

void ValueLabel::paintEvent(QPaintEvent* event) {
    edge::atEdge([&] {
        const bool plainLine = pixmap().isNull() && !wordWrap() &&
                               (alignment() & Qt::AlignVertical_Mask) == Qt::AlignVCenter &&
                               textFormat() != Qt::RichText &&
                               !(textFormat() == Qt::AutoText && Qt::mightBeRichText(text())) &&
                               !text().contains(QLatin1Char('\n'));
        if (!plainLine) {
            QLabel::paintEvent(event);
            return;
        }
        QPainter p(this);
        drawFrame(&p);
        const QPalette::ColorGroup group = !isEnabled()       ? QPalette::Disabled
                                           : isActiveWindow() ? QPalette::Active
                                                              : QPalette::Inactive;
        p.setPen(palette().color(group, foregroundRole()));
        drawCellText(p, textRect(), text(), alignment() & Qt::AlignHorizontal_Mask);
    });
}
