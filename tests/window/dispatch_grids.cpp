// Frames from the line into the raw-traffic grids: layout and resets, row choice, counts,
// shown bytes, the per-machine counts of Grid4, the reply wait, and Ctrl+L.
#include "app/Zr8a.h"
#include "app/control/Mcnctl.h"
#include "app/control/keydefine.h"
#include "app/link/StringGrid.h"
#include "link/frame.h"
#include "serial/TComPort.h"
#include "tests/support/ScriptedDevice.h"
#include "tests/support/analysertest.h"
#include "tests/support/paramname.h"
#include "tests/support/testmain.h"
#include "tests/support/wait.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <memory>

namespace {

QByteArray hex(const char* text) {
    return QByteArray::fromHex(text);
}

// The frame with its checksum appended.
QByteArray framed(const QByteArray& body) {
    const QByteArray b = hex(body);
    return frame::complete(std::span(reinterpret_cast<const std::uint8_t*>(b.constData()),
                                     static_cast<std::size_t>(b.size())));
}

class Window : public AnalyserTest {
  protected:
    // Feeds at most 30 bytes at a time and waits on each slice before the next, so a frame may
    // span two slices.
    void feed(const QByteArray& bytes) {
        for (qsizetype i = 0; i < bytes.size(); i += 30)
            feedAndWait(*w->serial, *line, bytes.mid(i, 30));
    }
    // Start-up fails to open the port and so stops before it resets the tables; the user then
    // picks port 1 with Button1, which opens the line without a reset.
    void startWithTheTablesNeverReset() {
        closeWindows();
        // Opening the port fails with ENOENT, so start-up stops before its reset.
        line->failOpenWith = ENOENT;
        open();
        ASSERT_FALSE(line->isOpen());
        ASSERT_EQ(w->grid1->cell(0, 0), QString());
        testsupport::errorBoxes().clear();
        // Button1 asks the chooser for a port. Answering 1 opens the line without going through
        // start-up.
        w->serial->setPortChooser([] { return std::uint16_t{1}; });
        QTest::mouseClick(w->Button1, Qt::LeftButton);
        ASSERT_TRUE(line->isOpen());
        ASSERT_EQ(w->grid1->cell(0, 0), QString());
    }
    // Every cell of row r, from column 0 (the count) to ColCount - 1.
    QStringList row(const StringGrid& g, int r) const {
        QStringList cells;
        for (int c = 0; c < g.ColCount(); ++c) cells << g.cell(c, r);
        return cells;
    }
};

// ---- Layout and reset ------------------------------------------------------------------------

struct HeaderCase {
    const char* grid;
    int col;
    const char* header;
    int width;
};

class GridHeaders : public Window, public ::testing::WithParamInterface<HeaderCase> {};

// Each grid is found by its object name, and each case checks one header text and that column's
// width.
TEST_P(GridHeaders, HeaderAndWidthAreAsTheGridIsDrawn) {
    const HeaderCase& c = GetParam();
    const auto* g = w->findChild<StringGrid*>(QLatin1String(c.grid));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->cell(c.col, 0), QLatin1String(c.header));
    EXPECT_EQ(g->colWidth(c.col), c.width);
}

// Test names join the grid's name and the column number.
INSTANTIATE_TEST_SUITE_P(
    Raw, GridHeaders,
    ::testing::Values(HeaderCase{"grid1", 0, "Ct", 16}, HeaderCase{"grid1", 1, "C", 13},
                      HeaderCase{"grid1", 2, "1", 12}, HeaderCase{"grid1", 3, "C2", 20},
                      HeaderCase{"grid1", 4, "00", 20}, HeaderCase{"grid1", 6, "02", 17},
                      HeaderCase{"grid1", 9, "05", 20}, HeaderCase{"grid1", 10, "Command", 93},
                      HeaderCase{"grid2", 3, "C2", 20}, HeaderCase{"grid2", 4, "00", 20},
                      HeaderCase{"grid2", 18, "0E", 20},
                      HeaderCase{"grid2", 19, "Long Cmd/Tally", 93},
                      HeaderCase{"mcngrid", 0, "Ct", 16}, HeaderCase{"mcngrid", 13, "09", 20},
                      HeaderCase{"mcngrid", 19, "Machine Tally", 93},
                      HeaderCase{"Grid4", 0, "Port", 31}, HeaderCase{"Grid4", 1, "S", 23},
                      HeaderCase{"Grid4", 2, "O", 24}, HeaderCase{"Grid4", 3, "D", 24}),
    paramname::from([](const HeaderCase& c) { return paramname::join(c.grid, "Col", c.col); }));

// Grid4 alone shows its hint as a tooltip, and it alone has no fixed column.
TEST_F(Window, GridsHaveTheirSizesHintsAndOnlyGrid4ShowsItsHint) {
    EXPECT_EQ(w->grid1->ColCount(), 11);
    EXPECT_EQ(w->grid1->RowCount(), 24);
    EXPECT_EQ(w->grid2->ColCount(), 20);
    EXPECT_EQ(w->grid2->RowCount(), 10);
    EXPECT_EQ(w->mcngrid->RowCount(), 8);
    EXPECT_EQ(w->Grid4->RowCount(), 8);
    EXPECT_EQ(w->grid1->Hint(), QStringLiteral("Short Comands"));
    EXPECT_EQ(w->grid2->Hint(), QStringLiteral("Long Commands or Long Status Replies"));
    EXPECT_EQ(w->mcngrid->Hint(), QStringLiteral("Long Commands or Long Status Replies"));
    EXPECT_EQ(w->Grid4->Hint(), QStringLiteral("Right Click to select machine to display"));
    EXPECT_EQ(w->grid1->toolTip(), QString());
    EXPECT_EQ(w->grid2->toolTip(), QString());
    EXPECT_EQ(w->mcngrid->toolTip(), QString());
    EXPECT_EQ(w->Grid4->toolTip(), QStringLiteral("Right Click to select machine to display"));
    EXPECT_EQ(w->Grid4->FixedCols(), 0);
    EXPECT_EQ(w->grid1->FixedCols(), 1);
}

// After start-up's reset, grid2 row 1 and mcngrid rows 1 to 5 hold presets for kinds 80 to 85,
// with count 0 and X in the low-nibble column. Row 6 of mcngrid and row 23 of grid1 hold only a 0.
// Grid4 lists ports A to F and Gen with zero counts, and its current row is 1.
TEST_F(Window, ResetGridsHoldPresetsAndZeroCounts) {
    EXPECT_EQ(row(*w->grid2, 1).mid(0, 5), (QStringList{"0", "1", "X", "A0", "80"}));
    EXPECT_EQ(w->grid2->cell(19, 1), QStringLiteral("Master Position"));
    const QStringList names{"Mcn Status", "Mcn Offset", "Mcn Details", "Ready Data", "Record Data"};
    for (int r = 1; r <= 5; ++r) {
        EXPECT_EQ(row(*w->mcngrid, r).mid(0, 5),
                  (QStringList{"0", "1", "X", "A0", QStringLiteral("8%1").arg(r)}));
        EXPECT_EQ(w->mcngrid->cell(19, r), names[r - 1]);
    }
    EXPECT_EQ(row(*w->mcngrid, 6), (QStringList{"0"} << QStringList(19, QString())));
    EXPECT_EQ(row(*w->grid1, 23), (QStringList{"0"} << QStringList(10, QString())));
    const QStringList ports{"A", "B", "C", "D", "E", "F", "Gen"};
    for (int r = 1; r <= 7; ++r)
        EXPECT_EQ(row(*w->Grid4, r), (QStringList{ports[r - 1], "0", "0", "0"}));
    EXPECT_EQ(w->Grid4->Row(), 1);
}

// The first frame into unreset tables triggers the reset and is then counted. Play lands in row 1
// with count 1, and the monitored machine becomes A.
TEST_F(Window, TablesNeverResetAreResetByTheFirstFrameAndCountIt) {
    startWithTheTablesNeverReset();
    feed(hex("200121"));
    EXPECT_EQ(w->grid1->cell(0, 0), QStringLiteral("Ct"));
    EXPECT_EQ(w->grid1->cell(0, 1), QStringLiteral("1"));
    EXPECT_EQ(w->grid1->cell(0, 2), QStringLiteral("0"));
    EXPECT_EQ(w->grid2->cell(19, 1), QStringLiteral("Master Position"));
    EXPECT_EQ(w->MonMcnLabel->text(), QStringLiteral("A"));
}

// The long command lands in grid2 row 2 because the reset first put the master-position preset
// into row 1.
TEST_F(Window, FirstFrameIntoNeverResetTablesLeavesThePresetsIntact) {
    startWithTheTablesNeverReset();
    feed(framed("071101020304050607"));
    EXPECT_EQ(row(*w->grid2, 1).mid(0, 5), (QStringList{"0", "1", "X", "A0", "80"}));
    EXPECT_EQ(w->grid2->cell(19, 1), QStringLiteral("Master Position"));
    EXPECT_EQ(row(*w->grid2, 2).mid(0, 5), (QStringList{"1", "0", "7", "11", "01"}));
}

// ---- Rows and counts -------------------------------------------------------------------------

TEST_F(Window, TenPlayFramesGiveOneRowCountingTen) {
    // Ten identical frames share one row. Frame 20 01 21 shows as nibbles 2 and 0, then 01, and
    // the name is padded with spaces.
    feed(hex("200121").repeated(10));
    EXPECT_EQ(row(*w->grid1, 1),
              (QStringList{"10", "2", "0", "01", "", "", "", "", "", "", "Play           "}));
    EXPECT_EQ(w->grid1->cell(1, 2), QString());
}

// Counts wrap at 100: the hundredth frame shows 0 and the next shows 1.
TEST_F(Window, CountsRunModuloAHundred) {
    feed(hex("200121").repeated(99));
    EXPECT_EQ(w->grid1->cell(0, 1), QStringLiteral("99"));
    feed(hex("200121"));
    EXPECT_EQ(w->grid1->cell(0, 1), QStringLiteral("0"));
    feed(hex("200121"));
    EXPECT_EQ(w->grid1->cell(0, 1), QStringLiteral("1"));
}

// Kinds 00 to 16 fill rows 1 to 23, each with checksum 0x20+k. grid1 has no row 24, so a new kind
// takes row 23 and carries on its count. Kind 16, having lost its row, takes row 23 back and
// counts 3, while row 22 keeps kind 15.
TEST_F(Window, TheTwentyFourthKindOverwritesTheLastRowAndContinuesItsCount) {
    QByteArray kinds;
    for (char k = 0; k < 23; ++k) kinds += QByteArray{"\x20"} + k + char(0x20 + k);
    feed(kinds);
    EXPECT_EQ(w->grid1->cell(3, 23), QStringLiteral("16"));
    EXPECT_EQ(w->grid1->cell(0, 23), QStringLiteral("1"));
    feed(framed("2017"));
    EXPECT_EQ(w->grid1->cell(3, 23), QStringLiteral("17"));
    EXPECT_EQ(w->grid1->cell(0, 23), QStringLiteral("2"));
    feed(framed("2016"));  // its row is gone: it overwrites the last row again
    EXPECT_EQ(w->grid1->cell(3, 23), QStringLiteral("16"));
    EXPECT_EQ(w->grid1->cell(0, 23), QStringLiteral("3"));
    EXPECT_EQ(w->grid1->cell(3, 22), QStringLiteral("15"));
}

// Kind 89 is told apart by the byte after it, and 8B by the byte after the machine. Key 00 sent to
// machines 1 and 2 therefore shares row 3, which shows the latest machine. Kind 85 goes by its
// kind alone, and row 5 stays empty.
TEST_F(Window, ExtendedCommandsAreToldApartByTheirOwnKeyByte) {
    feed(framed("02A08901"));    // row 1: Sony command 01 for the current machine
    feed(framed("02A08902"));    // row 2: another Sony command
    feed(framed("03A08B0100"));  // row 3: key command 00 to machine 1
    feed(framed("03A08B0200"));  // the same key command to machine 2: row 3 again
    feed(framed("02A08501"));    // row 4: kind 85
    feed(framed("02A08901"));    // row 1 again
    EXPECT_EQ(row(*w->grid1, 1).mid(0, 6), (QStringList{"2", "0", "2", "A0", "89", "01"}));
    EXPECT_EQ(w->grid1->cell(5, 2), QStringLiteral("02"));
    EXPECT_EQ(row(*w->grid1, 3).mid(0, 7), (QStringList{"2", "0", "3", "A0", "8B", "02", "00"}));
    EXPECT_EQ(row(*w->grid1, 4).mid(0, 5), (QStringList{"1", "0", "2", "A0", "85"}));
    EXPECT_EQ(w->grid1->cell(1, 5), QString());
}

// The status sense 61 20 22 sets the start byte to 2. The next master-position tally is then drawn
// two columns later, which leaves column 5 empty and repeats 80 in column 6.
TEST_F(Window, StatusSenseShiftsTheBytesOfTheMasterPositionRow) {
    feed(framed("612022"));        // status sense from byte 2
    feed(framed("14A080000100"));  // master position tally
    EXPECT_EQ(row(*w->grid2, 1).mid(0, 9),
              (QStringList{"1", "1", "4", "A0", "80", "", "80", "00", "01"}));
    EXPECT_EQ(w->grid2->cell(9, 1), QStringLiteral("00"));
}

// Start 15 pushes every byte after the kind past column 18, the last data column, so they are
// dropped. None spills into the name column.
TEST_F(Window, ShiftedBytesPastTheLastDataColumnAreNotShown) {
    feed(framed("6120F0"));  // start 15
    feed(framed("1FA080000102030405060708090A0B0C0D"));
    EXPECT_EQ(w->grid2->cell(0, 1), QStringLiteral("1"));
    EXPECT_EQ(row(*w->grid2, 1).mid(4, 15), (QStringList{"80"} << QStringList(14, QString())));
    EXPECT_NE(w->grid2->cell(19, 1), QStringLiteral("80"));
}

// Kind 11 in a long frame goes to grid2, and its name, Rq Type, is also set on the command label.
TEST_F(Window, LongCommandGoesToGrid2AndNamesTheCommandLabel) {
    feed(framed("071101020304050607"));
    EXPECT_EQ(row(*w->grid2, 2).mid(0, 11),
              (QStringList{"1", "0", "7", "11", "01", "02", "03", "04", "05", "06", "07"}));
    EXPECT_EQ(w->grid2->cell(19, 2), QStringLiteral("Rq Type"));
    EXPECT_EQ(w->command->text(), QStringLiteral("Rq Type"));
}

// ---- Machine replies -------------------------------------------------------------------------

// Which replies end the wait for a short command's reply shows only as the command trace's
// "no reply" lines: golden scenario replies-and-no-reply-lines and control_noreply.cpp.

TEST_F(Window, ReplyForAnotherMachineCountsOnlyInGrid4) {
    // A reply for machine 03 adds only to the S count on Grid4's row C. The mcngrid row for the
    // monitored machine A is left as it was.
    feed(hex("200121"));
    const QStringList before = row(*w->mcngrid, 1);
    feed(framed("1AA0810300000000000000"));
    EXPECT_EQ(row(*w->Grid4, 3), (QStringList{"C", "1", "0", "0"}));
    EXPECT_EQ(row(*w->mcngrid, 1), before);
}

// Two 81 replies and one 82 for machine A give S 2, O 1 and D 0 in Grid4. They also give count 2
// in mcngrid row 1 and count 1 in row 2.
TEST_F(Window, ReplyForTheMonitoredMachineFillsItsRow) {
    feed(hex("200121"));
    feed(framed("1AA0810100000000000000"));
    feed(framed("1AA0820100000000000000"));
    feed(framed("1AA0810100000000000000"));
    EXPECT_EQ(row(*w->Grid4, 1), (QStringList{"A", "2", "1", "0"}));
    EXPECT_EQ(row(*w->mcngrid, 1).mid(0, 6), (QStringList{"2", "1", "A", "A0", "81", "01"}));
    EXPECT_EQ(w->mcngrid->cell(0, 2), QStringLiteral("1"));
}

// Kinds 86 and 87 have no preset row, so they take the free rows 6 and 7 in arrival order. They
// are not counted in Grid4.
TEST_F(Window, RepliesOfKinds86And87TakeTheFreeRows) {
    feed(framed("13A0870100"));
    feed(framed("13A0860100"));
    EXPECT_EQ(w->mcngrid->cell(4, 6), QStringLiteral("87"));
    EXPECT_EQ(w->mcngrid->cell(4, 7), QStringLiteral("86"));
    EXPECT_EQ(row(*w->Grid4, 1), (QStringList{"A", "0", "0", "0"}));
}

// ---- Sony replies -------------------------------------------------------------------------------

TEST_F(Window, EditPresetTallyFillsTheReadyRowWithTheBytesItCarries) {
    // 74 30 carries four bit-map bytes into Ready cells 1 to 4.
    feed(framed("743001020304"));
    // Bit 0 leftmost.
    EXPECT_EQ(w->edpreset->cell(1, 2), QStringLiteral("1000 0000"));
    EXPECT_EQ(w->edpreset->cell(2, 2), QStringLiteral("0100 0000"));
    EXPECT_EQ(w->edpreset->cell(3, 2), QStringLiteral("1100 0000"));
    EXPECT_EQ(w->edpreset->cell(4, 2), QStringLiteral("0010 0000"));
    // The one-byte tally 35 (bits 0, 2, 4 and 5, shown as 1010 1100) fills cell 1 and empties
    // cells 2 to 4. Sony replies fill no row of grid1 or grid2.
    feed(framed("713035"));
    EXPECT_EQ(w->edpreset->cell(1, 2), QStringLiteral("1010 1100"));
    EXPECT_EQ(w->edpreset->cell(2, 2), QString());
    EXPECT_EQ(w->edpreset->cell(3, 2), QString());
    EXPECT_EQ(w->edpreset->cell(4, 2), QString());
    EXPECT_EQ(w->grid1->cell(1, 1), QString());
    EXPECT_EQ(w->grid2->cell(1, 2), QString());
}

// An ack after Play adds no second row to grid1 or grid2.
TEST_F(Window, AnAckFillsNoGridRow) {
    feed(hex("200121"));
    feed(hex("100111"));
    EXPECT_EQ(w->grid1->cell(1, 2), QString());
    EXPECT_EQ(w->grid2->cell(1, 2), QString());
}

// ---- Resets ----------------------------------------------------------------------------------

TEST_F(Window, CtrlLResetsTheGridsButKeepsTheRingAndTheErrorCount) {
    // 05 is dropped and counted in aciaerr, and the two 20 0F 2F frames count 2 in grid1 row 1.
    // The bytes 61 and 20 stay in the ring as the start of a status sense.
    feed(hex("05200F2F200F2F61"));  // one counted drop, two frames, a status sense begins
    feed(hex("20"));
    ASSERT_EQ(w->aciaerr->text(), QStringLiteral("1"));
    ASSERT_EQ(w->grid1->cell(0, 1), QStringLiteral("2"));
    // Ctrl+L empties the grid rows but leaves the error count and the bytes in the ring.
    QTest::keyClick(w.get(), Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(row(*w->grid1, 1), (QStringList{"0"} << QStringList(10, QString())));
    EXPECT_EQ(w->aciaerr->text(), QStringLiteral("1"));
    // 22 and the checksum A3 (61+20+22) complete the status sense, counted 1 in the fresh row 1.
    feed(hex("22A3"));  // the status sense completes from the bytes the ring kept
    EXPECT_EQ(row(*w->grid1, 1).mid(0, 5), (QStringList{"1", "6", "1", "20", "22"}));
}

TEST_F(Window, ClearMakesMachineATheMonitoredMachine) {
    // The user monitors machine C with a right click on its row of Grid4.
    StringGrid* grid = w->Grid4;
    // Scrolling to the top keeps the click positions, taken from the row and column positions, on
    // the intended row.
    grid->scrollToTop();
    QTest::mouseClick(
        grid->viewport(), Qt::RightButton, {},
        QPoint(grid->columnViewportPosition(0) + 5, grid->rowViewportPosition(2) + 5));
    ASSERT_EQ(w->MonMcnLabel->text(), QStringLiteral("C"));
    // Alt+L puts monitoring back on machine A and sets Grid4's current row to 1. The next reply
    // for machine 01 is then counted in mcngrid.
    QTest::keyClick(w.get(), Qt::Key_L, Qt::AltModifier);
    EXPECT_EQ(w->MonMcnLabel->text(), QStringLiteral("A"));
    EXPECT_EQ(w->Grid4->Row(), 1);
    feed(framed("1AA0810100000000000000"));
    EXPECT_EQ(w->mcngrid->cell(0, 1), QStringLiteral("1"));
}

}  // namespace
