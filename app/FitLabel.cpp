#include "app/FitLabel.h"
#include "app/link/CellText.h"
#include "serial/FailureEdge.h"

#include <QFontMetricsF>
#include <QPainter>

// The text rectangle with the indent kept clear on both sides, so that a long text does not
// run into the far edge; without an indent a pixel on each side, since text touching the edge
// looks cut off.
QRect FitLabel::fitRect() const {
    QRect r = textRect();
    if (indent() <= 0) return r.adjusted(1, 0, -1, 0);
    const Qt::Alignment h = alignment() & Qt::AlignHorizontal_Mask;
    if (h == Qt::AlignLeft) r.setRight(r.right() - indent());
    if (h == Qt::AlignRight) r.setLeft(r.left() + indent());
    return r;
}

const FitLabel::Fit& FitLabel::fit() const {
    const int width = fitRect().width();
    if (fitted.room == width && fitted.text == text() && fitted.font == font()) return fitted;
    fitted = {text(), font(), width, font().pixelSize(), 1};
    const int nominal = fitted.pixels;
    // A point-sized font or a label with no room has nothing to fit into. Measured as it will be
    // drawn: a text that fits is then laid out once, not once to measure and again to draw.
    if (nominal <= 0 || width <= 0 || cellTextWidth(text(), font()) <= width) return fitted;
    QFont smaller = font();
    for (int pixels = nominal - 1; pixels >= MinPixels; --pixels) {
        smaller.setPixelSize(pixels);
        fitted.pixels = pixels;
        if (QFontMetricsF(smaller).horizontalAdvance(text()) <= width) return fitted;
    }
    // A very wide font: smaller than MinPixels is unreadable, so the text narrows instead.
    fitted.stretch = width / QFontMetricsF(smaller).horizontalAdvance(text());
    return fitted;
}

int FitLabel::shownPixelSize() const {
    return fit().pixels;
}

qreal FitLabel::shownStretch() const {
    return fit().stretch;
}

QFont FitLabel::shownFont() const {
    QFont f = font();
    if (fit().pixels > 0) f.setPixelSize(fit().pixels);
    return f;
}

int FitLabel::room() const {
    return fitRect().width();
}

void FitLabel::paintEvent(QPaintEvent* event) {
    edge::atEdge([&] {
        const Fit& f = fit();
        if (f.pixels == font().pixelSize() && f.stretch == 1) {
            ValueLabel::paintEvent(event);
            return;
        }
        QPainter p(this);
        drawFrame(&p);
        p.setFont(shownFont());
        p.setPen(palette().color(foregroundRole()));
        QRectF r = fitRect();
        if (f.stretch != 1) {
            // Squeezed about the text rectangle's left edge, which then spans the whole text.
            p.translate(r.left(), 0);
            p.scale(f.stretch, 1);
            r = QRectF(0, r.top(), r.width() / f.stretch, r.height());
        }
        drawCellText(p, r.toAlignedRect(), text(), alignment() & Qt::AlignHorizontal_Mask);
    });
}
