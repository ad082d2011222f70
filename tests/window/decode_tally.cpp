// Tally names, the logical record track grid and the frame held back until a tally.
#include "serial/AppError.h"
#include "tests/support/commandgate.h"
#include "tests/support/paramname.h"
#include "tests/window/decode_fixture.h"

#include <QTest>

#include <QPushButton>
#include <QStringList>

namespace {

using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::EndsWith;

// What each track cell of the Cmd, Ready and Record rows holds until a frame fills it.
constexpr const char* Placeholder = "xxxx xxxx";

// The 14 track cells of a row, in columns 1 to 14. Each covers eight tracks, 112 in all.
QStringList trackRow(const StringGrid& grid, int row) {
    QStringList cells;
    for (int c = 1; c <= 14; ++c) cells << grid.cell(c, row);
    return cells;
}

// Fourteen bytes fill the Ready row left to right, with bit 0 of each byte drawn leftmost. So 01
// is 1000 0000, 0D (bits 0, 2 and 3) is 1011 0000, and 80 sets track 112, the last. The trace ends
// with checksum 2B, the low byte of the frame's byte sum.
TEST_F(DecodeWindow, AFullReadyBitMapFillsTheReadyRow) {
    startCommandTrace();
    send("1F A0 91 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 80");
    const QStringList lines = stopCommandTrace();
    const QStringList row = trackRow(*w->edpreset, 2);
    EXPECT_EQ(row[0], QStringLiteral("1000 0000"));  // track 1 ready
    EXPECT_EQ(row[1], QStringLiteral("0100 0000"));
    EXPECT_EQ(row[2], QStringLiteral("1100 0000"));
    EXPECT_EQ(row[12], QStringLiteral("1011 0000"));
    EXPECT_EQ(row[13], QStringLiteral("0000 0001"));  // track 112
    EXPECT_EQ(w->edpreset->cell(1, 0), QStringLiteral("1 - 8"));
    EXPECT_EQ(w->grid2->cell(19, 2), QStringLiteral("Ready Bit Map"));
    ASSERT_EQ(lines.size(), 1) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_THAT(lines[0].toStdString(),
                EndsWith("---:---:---:--- Ready Bit Map  1F A0 91 01 02 03 04 05 "
                         "06 07 08 09 0A 0B 0C 0D 80 2B "));
}

// The command carries two bytes, 81 and 18, so only the first two Cmd cells change. The Ready row
// is left as placeholders.
TEST_F(DecodeWindow, TheRecordEnableCommandFillsTheCommandRow) {
    send("03 A0 84 81 18");
    const QStringList row = trackRow(*w->edpreset, 1);
    EXPECT_EQ(row[0], QStringLiteral("1000 0001"));
    EXPECT_EQ(row[1], QStringLiteral("0001 1000"));
    EXPECT_THAT(row.mid(2), Each(QString::fromLatin1(Placeholder)));
    EXPECT_EQ(w->command->text(), QStringLiteral("Logical Record Enable"));
    EXPECT_EQ(w->grid1->cell(10, 1), QStringLiteral("Logical Record Enable"));
    EXPECT_THAT(trackRow(*w->edpreset, 2), Each(QString::fromLatin1(Placeholder)));
}

// The Sony tally's two bytes fill cells 1 and 2 and empty cells 3 and 4. Cell 5 keeps 05 (bits 0
// and 2) from the full bit map.
TEST_F(DecodeWindow, AnEditPresetTallyFillsTheReadyRowItCarries) {
    send("1F A0 91 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 80");
    send("72 30 01 80");
    const QStringList row = trackRow(*w->edpreset, 2);
    EXPECT_EQ(row[0], QStringLiteral("1000 0000"));
    EXPECT_EQ(row[1], QStringLiteral("0000 0001"));
    EXPECT_EQ(row[2], QString());
    EXPECT_EQ(row[3], QString());
    EXPECT_EQ(row[4], QStringLiteral("1010 0000"));
}

// Ctrl+L redraws the headers and puts placeholders back in every track cell, wiping the bit map
// sent first.
TEST_F(DecodeWindow, TheTrackGridResetShowsHeadersAndPlaceholders) {
    send("1F A0 91 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 80");
    QTest::keyClick(w.get(), Qt::Key_L, Qt::ControlModifier);  // reset the tables
    EXPECT_THAT(trackRow(*w->edpreset, 0),
                ElementsAre("1 - 8", "9 - 16", "17 - 24", "25 - 32", "33 - 40", "41 - 48",
                            "49 - 56", "57 - 64", "65 - 72", "73 - 80", "81 - 88", "89 - 96",
                            "97 - 104", "105 - 112"));
    EXPECT_THAT(column(*w->edpreset, 0, 3), ElementsAre("Cmd", "Ready", "Record"));
    for (int row = 1; row <= 3; ++row) {
        EXPECT_THAT(trackRow(*w->edpreset, row), Each(QString::fromLatin1(Placeholder)));
    }
    EXPECT_EQ(w->edpreset->cell(0, 0), QString());
    EXPECT_EQ(w->edpreset->FixedRows(), 1);
    EXPECT_EQ(w->edpreset->FixedCols(), 1);
}

// ---- Tally names --------------------------------------------------------------------------

struct NameCase {
    // The frame as hex text. PrintTo prints it so that a failure names the frame.
    const char* body;
    int grid;  // 2: grid2, 3: mcngrid
    // The grid row where the name appears; names sit in column 19.
    int row;
    const char* name;
};
void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.body;
}

class TallyName : public DecodeWindow, public ::testing::WithParamInterface<NameCase> {};

// Each case sends one tally and expects its name in column 19 of the given row. Machine tallies 84
// and 85 use rows 4 and 5, and kinds without a name leave the cell empty.
TEST_P(TallyName, IsShownInItsGridRow) {
    send(GetParam().body);
    const StringGrid& grid = GetParam().grid == 2 ? *w->grid2 : *w->mcngrid;
    EXPECT_EQ(grid.cell(19, GetParam().row), QLatin1String(GetParam().name));
}

// Kinds 07, 7F, 98, 86 and 87 have no name. The test names are the frame's hex pairs.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TallyName,
    ::testing::Values(
        NameCase{"11 A0 00", 2, 2, "Sys Data Len"}, NameCase{"12 A0 02 01", 2, 2, "Mcn Status"},
        NameCase{"12 A0 03 01", 2, 2, "Mcn Details"}, NameCase{"11 A0 06", 2, 2, "Mcn Config Data"},
        NameCase{"11 A0 88", 2, 2, "Iface Config Data"},
        NameCase{"11 A0 90", 2, 2, "System Config Data"},
        NameCase{"11 A0 93", 2, 2, "Logical track Map"},
        NameCase{"11 A0 96", 2, 2, "M4Byte+MacroBit*3+M8Byte"},
        NameCase{"11 A0 97", 2, 2, "MacroMom*8+Tally*4"}, NameCase{"11 A0 07", 2, 2, ""},
        NameCase{"11 A0 7F", 2, 2, ""}, NameCase{"11 A0 98", 2, 2, ""},
        NameCase{"12 A0 84 01", 3, 4, "Mcn Ready Data"},
        NameCase{"12 A0 85 01", 3, 5, "Mcn Record Data"}, NameCase{"12 A0 86 01", 3, 6, ""},
        NameCase{"12 A0 87 01", 3, 6, ""}),
    paramname::from([](const NameCase& c) { return paramname::hexPairs(c.body); }));

// ---- The held frame ---------------------------------------------------------------------------

class HeldFrame : public DecodeWindow {
  protected:
    // A master-position tally stops sending; Play clicked then waits.
    void holdAFrame() {
        // Commands open after one tick, then a master-position tally with selection 01 arrives
        // before Play. The dispatching thread runs but writes nothing, so Play is held.
        openCommandsAfterOneTick(*w);
        send("19 A0 80 01 000000 00 01 00 00");
        control->Play->click();
        ASSERT_TRUE(waitForDispatchPasses(*w->serial));
        ASSERT_EQ(line->takeWritten(), QByteArray());
    }
    // Nothing reaches the line for a few passes of the component's dispatching thread.
    QByteArray writtenMeanwhile() {
        // Returns whatever reached the line during the passes. It is expected to be empty while
        // the frame stays held.
        waitForDispatchPasses(*w->serial);
        return line->takeWritten();
    }
};

// The held Play goes out after the next tally. A second tally finds nothing left to release.
TEST_F(HeldFrame, GoesOutRightAfterTheNextTallyAndOnlyOnce) {
    holdAFrame();
    send("11 A0 90");
    EXPECT_EQ(waitForWritten(*line, 5), PlayToCurrent);
    send("11 A0 90");
    EXPECT_EQ(writtenMeanwhile(), QByteArray()) << "nothing is left to release";
}

// A tally whose kind has no name, 86, still releases the frame.
TEST_F(HeldFrame, GoesOutAfterATallyWithoutAName) {
    holdAFrame();
    send("12 A0 86 01");
    EXPECT_EQ(waitForWritten(*line, 5), PlayToCurrent);
}

// A status reply for machine 03 is not a tally that releases the frame.
TEST_F(HeldFrame, StaysHeldAfterAnotherMachinesTally) {
    holdAFrame();
    send("1A A0 81 03 01 00 00 000000 00 00");
    EXPECT_EQ(writtenMeanwhile(), QByteArray());
    send("11 A0 90");
    EXPECT_EQ(waitForWritten(*line, 5), PlayToCurrent) << "still held for the next tally";
}

// A short command frame does not release the frame either.
TEST_F(HeldFrame, StaysHeldAfterACommand) {
    holdAFrame();
    send("01 A0 07");
    EXPECT_EQ(writtenMeanwhile(), QByteArray());
    send("11 A0 90");
    EXPECT_EQ(waitForWritten(*line, 5), PlayToCurrent) << "still held for the next tally";
}

// A far end that takes nothing: the output queue fills behind the write waiting in the device,
// so the release is refused with its box, and the frame waits for the next tally still.
TEST_F(HeldFrame, StaysHeldWhenThePortRefusesIt) {
    // Only writes that returned are counted: when WriteBytes throws AppError, queued is not
    // incremented, so it equals the bytes waiting. The bound 2 * queue ends the loop if the queue
    // never fills.
    holdAFrame();
    line->holdWrites(true);
    const int queue = w->serial->OutSize();
    int queued = 0;
    try {
        for (; queued <= 2 * queue; ++queued) w->serial->WriteBytes(QByteArray(1, '\x55'));
    } catch (const AppError&) {
    }
    ASSERT_GT(queued, 0);
    ASSERT_LE(queued, 2 * queue) << "the output queue never filled";
    // Boxes raised while filling are cleared, so only the refused release is counted.
    testsupport::errorBoxes().clear();
    send("11 A0 90");
    waitForDispatchPasses(*w->serial);
    EXPECT_EQ(testsupport::errorBoxes(),
              QStringList{QStringLiteral("Output buffer too small for block.")});
    testsupport::errorBoxes().clear();

    // Once writes pass, exactly the queued filler reaches the line, which shows the Play frame was
    // never queued.
    line->holdWrites(false);
    EXPECT_EQ(waitForWritten(*line, queued), QByteArray(queued, '\x55'))
        << "only the filler went out";
    send("11 A0 90");
    EXPECT_EQ(waitForWritten(*line, 5), PlayToCurrent) << "still held for the next tally";
}

}  // namespace
