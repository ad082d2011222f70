// Cell texts: drawn inside their cell, clipped at its edge, the same each time they are drawn.
#include "app/link/CellText.h"
#include "tests/support/testmain.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>

namespace {

// Draws through drawCellText onto a fresh 120 by 30 white image with an 11-pixel black font, so
// every test compares pixels of the same canvas and no earlier draw can leave ink behind.
QImage drawn(const QString& text, QRect cell) {
    QImage image(120, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    QFont f = p.font();
    f.setPixelSize(11);
    p.setFont(f);
    p.setPen(Qt::black);
    drawCellText(p, cell, text);
    return image;
}

// Any pixel that is not pure white counts as ink; QRect's right and bottom are inclusive, so a
// cell at x 10 with width 40 is scanned from x 10 to 49.
bool inkIn(const QImage& image, QRect area) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255)) return true;
        }
    }
    return false;
}

TEST(CellText, IsDrawnInsideItsCell) {
    const QRect cell(10, 5, 40, 18);
    const QImage image = drawn(QStringLiteral("7F"), cell);
    EXPECT_TRUE(inkIn(image, cell));
    // The strips lie either side of the cell: the first covers x 0 to 9, left of it, and the
    // second starts at x 51, past its right edge at 49.
    EXPECT_FALSE(inkIn(image, {0, 0, 10, 30}));
    EXPECT_FALSE(inkIn(image, {51, 0, 69, 30}));
}

TEST(CellText, ALongTextIsCutAtTheCellsEdge) {
    const QRect cell(10, 5, 14, 18);
    const QImage image = drawn(QStringLiteral("Record Tracks"), cell);
    EXPECT_TRUE(inkIn(image, cell));
    // cell.right() is 23 here, so the strip runs from x 24 to the image's last column at 119 and
    // covers every pixel the long text could reach.
    EXPECT_FALSE(inkIn(image, {cell.right() + 1, 0, 120 - cell.right() - 1, 30}));
}

TEST(CellText, DrawsTheSameFromTheCacheAsTheFirstTime) {
    const QRect cell(10, 5, 40, 18);
    const QImage first = drawn(QStringLiteral("A0"), cell);
    // The same text drawn twice must give identical images, while the same letters in another
    // order must give a different one.
    EXPECT_EQ(drawn(QStringLiteral("A0"), cell), first);
    EXPECT_NE(drawn(QStringLiteral("0A"), cell), first);
}

TEST(CellText, DrawsTheSameAfterManyOtherTextsHaveComeAndGone) {
    const QRect cell(10, 5, 80, 18);
    const QImage first = drawn(QStringLiteral("A0"), cell);
    QImage last;
    // Three thousand other texts are drawn between the two draws of "A0"; the last image is kept
    // to check that it, too, draws the same again.
    for (int n = 0; n < 3000; ++n) last = drawn(QString::number(n), cell);
    EXPECT_EQ(drawn(QStringLiteral("A0"), cell), first);
    EXPECT_EQ(drawn(QStringLiteral("2999"), cell), last);
}

TEST(CellText, AnEmptyTextOrCellDrawsNothing) {
    // A null text and a zero-width cell must each leave the whole image white.
    EXPECT_FALSE(inkIn(drawn(QString(), {10, 5, 40, 18}), {0, 0, 120, 30}));
    EXPECT_FALSE(inkIn(drawn(QStringLiteral("7F"), {10, 5, 0, 18}), {0, 0, 120, 30}));
}

}  // namespace
