// The string grid: what a changed cell repaints, and which writes change anything.
#include "app/link/StringGrid.h"
#include "tests/support/testmain.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHeaderView>
#include <QPaintEvent>
#include <QScrollBar>

namespace {

// Records the regions a widget is asked to repaint.
class PaintSpy : public QObject {
  public:
    // The spy filters the widget's events without becoming its parent, so it must not outlive the
    // widget it watches.
    explicit PaintSpy(QWidget* w) { w->installEventFilter(this); }
    QRegion painted;
    // Returning false lets every paint event still reach the widget; the spy only adds up the
    // regions asked for.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(e)->region();
        return false;
    }
};

class Grid : public ::testing::Test {
  protected:
    // A 200 by 120 grid with four 40-pixel columns and 18-pixel rows is shown and painted once
    // before each test, so the spies start with nothing recorded.
    void SetUp() override {
        grid.resize(200, 120);
        for (int c = 0; c < 4; ++c) grid.setColWidth(c, 40);
        grid.setRowHeights(18);
        grid.show();
        settle();
    }
    // Lets the pending repaints happen and forgets them.
    void settle() {
        // processEvents delivers the paints still pending, which the spies record, and those
        // records are then cleared.
        QCoreApplication::processEvents();
        for (PaintSpy* s : {&header, &side, &body}) s->painted = {};
    }
    // The part of a header's viewport that shows section `s`.
    static QRect section(const QHeaderView* h, int s) {
        // The rectangle is in the header viewport's coordinates, the same ones the spy records.
        return h->orientation() == Qt::Horizontal
                   ? QRect(h->sectionViewportPosition(s), 0, h->sectionSize(s), h->height())
                   : QRect(0, h->sectionViewportPosition(s), h->width(), h->sectionSize(s));
    }
    // The grid is declared first because the spies are built from its viewports, and members are
    // constructed in declaration order.
    StringGrid grid{4, 10, nullptr};
    PaintSpy header{grid.horizontalHeader()->viewport()};
    PaintSpy side{grid.verticalHeader()->viewport()};
    PaintSpy body{grid.viewport()};
};

// Row 0 and column 0 of the grid are shown by the headers, so grid cell (2, 0) is horizontal
// header section 1, and body model indices are one less than grid coordinates in each direction.
TEST_F(Grid, AChangedFixedRowCellRepaintsItsSectionOnly) {
    ASSERT_TRUE(grid.setCell(2, 0, QStringLiteral("88")));
    QCoreApplication::processEvents();
    const QHeaderView* h = grid.horizontalHeader();
    EXPECT_TRUE(header.painted.intersects(section(h, 1)));
    EXPECT_FALSE(header.painted.intersects(section(h, 0)));
    EXPECT_TRUE(body.painted.isEmpty()) << "the body is not laid out or drawn again";
    EXPECT_EQ(grid.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("88"));
}

TEST_F(Grid, AChangedFixedColumnCellRepaintsItsSection) {
    // Cell (0, 3) is in the fixed column, so it is section 2 of the vertical header.
    ASSERT_TRUE(grid.setCell(0, 3, QStringLiteral("42")));
    QCoreApplication::processEvents();
    EXPECT_TRUE(side.painted.intersects(section(grid.verticalHeader(), 2)));
    EXPECT_TRUE(body.painted.isEmpty());
}

TEST_F(Grid, AChangedBodyCellRepaintsIt) {
    ASSERT_TRUE(grid.setCell(1, 1, QStringLiteral("7F")));
    QCoreApplication::processEvents();
    // Grid cell (1, 1) is model index (0, 0), the body's top-left cell.
    EXPECT_TRUE(body.painted.intersects(grid.visualRect(grid.model()->index(0, 0))));
}

TEST_F(Grid, AnUnchangedCellRepaintsNothing) {
    // The first write changes the cell and settle forgets its paints, so only the repeated write
    // is measured; setCell returns false when the text is already there.
    ASSERT_TRUE(grid.setCell(2, 0, QStringLiteral("88")));
    settle();
    EXPECT_FALSE(grid.setCell(2, 0, QStringLiteral("88")));
    QCoreApplication::processEvents();
    EXPECT_TRUE(header.painted.isEmpty());
}

TEST_F(Grid, ACountCellChangingKeepsTheBodyWhereItWasScrolled) {
    grid.verticalScrollBar()->setValue(3);
    ASSERT_EQ(grid.verticalScrollBar()->value(), 3);
    // Twenty writes of a new text to a count cell in the fixed row must not move the body from row
    // 3.
    for (int n = 0; n < 20; ++n) grid.setCell(1, 0, QString::number(n));
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.verticalScrollBar()->value(), 3);
}

TEST_F(Grid, WritingTheSameTextOrOutsideTheGridChangesNothing) {
    ASSERT_TRUE(grid.setCell(1, 1, QStringLiteral("A")));
    EXPECT_FALSE(grid.setCell(1, 1, QStringLiteral("A")));
    // Column 4 is one past the last of the four columns and row -1 lies before the first, so both
    // writes are refused and reading outside the grid gives an empty string.
    EXPECT_FALSE(grid.setCell(4, 1, QStringLiteral("A")));
    EXPECT_FALSE(grid.setCell(1, -1, QStringLiteral("A")));
    EXPECT_EQ(grid.cell(4, 1), QString());
}

}  // namespace
