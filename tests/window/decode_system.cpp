// The system panel, the error field and the monitored machine's offset and details.
#include "tests/support/commandgate.h"
#include "tests/window/decode_fixture.h"

#include <QTest>

#include <QPalette>
#include <QPushButton>

namespace {

using ::testing::ElementsAre;
using ::testing::EndsWith;

// Master position: mm position ss cc ee xx.
constexpr const char* MasterA = "19 A0 80 01 000000 00 02 00 00";
// MasterALater differs from MasterA only in the position: 0x015F90 is 90000 frames, which is 3600
// s at the EBU 25 fps rate shown in the status grid, drawn as 01:00:00:00.
constexpr const char* MasterALater = "19 A0 80 01 015F90 00 02 00 00";

// The error field's fill colour, read from the Window role that a label with auto-fill paints its
// background with.
QColor background(const QLabel& label) {
    return label.palette().color(QPalette::Window);
}
// The Button role's colour. The cleared error field is checked against it rather than against a
// fixed colour.
QColor buttonFace(const QLabel& label) {
    return label.palette().color(QPalette::Button);
}

// A first master-position frame fills the panel. It shows the position, master 01 as A, selection
// 02 as B, and the status column drawn from system status byte 00. It also writes exactly one
// trace line.
TEST_F(DecodeWindow, AMasterPositionTallyFillsTheSystemPanel) {
    startCommandTrace();
    send("19 A0 80 01 015F90 00 02 00 00");
    const QStringList lines = stopCommandTrace();
    EXPECT_EQ(w->Position->text(), QStringLiteral("01:00:00:00"));
    EXPECT_EQ(w->MastMcn->text(), QStringLiteral("A:Master"));
    EXPECT_EQ(w->CurrMcn->text(), QStringLiteral("B:Select"));
    EXPECT_THAT(column(*w->SysStatSGrid, 1, 7),
                ElementsAre("EBU 25fps", "", "Remote", "", "", "Sys Lock", ""));
    EXPECT_EQ(w->grid2->cell(19, 1), QStringLiteral("Master Poz"));
    ASSERT_EQ(lines.size(), 1) << lines.join(QLatin1Char('\n')).toStdString();
    // The traced bytes show the position split into pairs, then a final 2C. That is the low byte
    // of the sum of all the frame's bytes: 19+A0+80+01+01+5F+90+02 = 0x22C.
    EXPECT_THAT(lines[0].toStdString(),
                EndsWith("  01:00:00:00 Master Poz  19 A0 80 01 01 5F 90 00 02 00 00 2C "));
}

// Whether an unchanged panel is drawn again cannot be seen: the missing trace line shows that
// the frame was judged unchanged.
TEST_F(DecodeWindow, ARepeatedMasterPositionMovesOnlyThePositionAndIsNotTraced) {
    // MasterA goes out before the trace starts, so the later frame is compared against a panel
    // already drawn from the same master, status and selection.
    send(MasterA);
    startCommandTrace();
    send(MasterALater);
    const QStringList lines = stopCommandTrace();
    // Only the position differs, and it is drawn even though the frame counts as unchanged.
    EXPECT_EQ(w->Position->text(), QStringLiteral("01:00:00:00"));
    EXPECT_EQ(w->SysStatSGrid->cell(1, 1), QStringLiteral("EBU 25fps"));
    EXPECT_TRUE(lines.isEmpty()) << lines.join('\n').toStdString();
}

// Changing only the master byte, from 01 to 03, is enough for the frame to count as changed. The
// panel is redrawn and one trace line is written.
TEST_F(DecodeWindow, AChangeOfMasterAloneIsShownAndTraced) {
    send(MasterA);
    startCommandTrace();
    send("19 A0 80 03 000000 00 02 00 00");
    const QStringList lines = stopCommandTrace();
    EXPECT_EQ(w->MastMcn->text(), QStringLiteral("C:Master"));
    EXPECT_EQ(w->SysStatSGrid->cell(1, 1), QStringLiteral("EBU 25fps"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_THAT(lines[0].toStdString(), EndsWith(traceTail(QStringLiteral("Master Poz"),
                                                           "19 A0 80 03 000000 00 02 00 00")));
}

// Error byte 03 gives "3:System Not Locked!" on red. A later error 00 empties the text and puts
// back the button face, so the red does not outlast the error.
TEST_F(DecodeWindow, TheErrorFieldTurnsRedForAnErrorAndBackForNone) {
    send("19 A0 80 01 000000 00 02 03 00");
    EXPECT_EQ(w->ErrorMsg->text(), QStringLiteral("3:System Not Locked!"));
    EXPECT_EQ(background(*w->ErrorMsg), QColor(Qt::red));
    // A QLabel without auto-fill does not paint its Window colour, so the red would not show.
    EXPECT_TRUE(w->ErrorMsg->autoFillBackground());
    send("19 A0 80 01 000000 00 02 00 00");
    EXPECT_EQ(w->ErrorMsg->text(), QString());
    EXPECT_EQ(background(*w->ErrorMsg), buttonFace(*w->ErrorMsg));
    EXPECT_NE(background(*w->ErrorMsg), QColor(Qt::red));
}

// Error byte 0x2A is 42 in decimal and has no text of its own. The field shows the decimal code
// followed by ": Unknown error", still on red.
TEST_F(DecodeWindow, AnErrorCodePastTheTableShowsItsNumberOnRed) {
    send("19 A0 80 01 000000 00 02 2A 00");
    EXPECT_EQ(w->ErrorMsg->text(), QStringLiteral("42: Unknown error"));
    EXPECT_EQ(background(*w->ErrorMsg), QColor(Qt::red));
}

// Error byte 0x19 is 25 in decimal. Ctrl+L resets the tables, but the error field's text and red
// both survive it.
TEST_F(DecodeWindow, TheErrorFieldKeepsItsTextThroughAReset) {
    send("19 A0 80 01 000000 00 02 19 00");
    QTest::keyClick(w.get(), Qt::Key_L, Qt::ControlModifier);  // reset the tables
    EXPECT_EQ(w->ErrorMsg->text(), QStringLiteral("25: System in Local"));
    EXPECT_EQ(background(*w->ErrorMsg), QColor(Qt::red));
}

// Play goes out at once while no tally has come. After a master-position tally, the next Play is
// held, and several dispatch passes still leave the line empty.
TEST_F(DecodeWindow, AMasterPositionTallyHoldsBackTheNextFrameToSend) {
    openCommandsAfterOneTick(*w);
    control->Play->click();
    // Five bytes are awaited, the length of PlayToCurrent.
    ASSERT_EQ(waitForWritten(*line, 5), PlayToCurrent) << "before the tally it goes out at once";
    send(MasterA);
    control->Play->click();
    ASSERT_TRUE(waitForDispatchPasses(*w->serial));
    EXPECT_EQ(line->takeWritten(), QByteArray());
}

// The reset empties the master label and the status grid. A repeat of the very frame drawn before
// must therefore count as changed; compared against values from before the reset, the panel would
// stay blank.
TEST_F(DecodeWindow, AfterAResetTheSameMasterPositionRedrawsThePanel) {
    send(MasterA);
    QTest::keyClick(w.get(), Qt::Key_L, Qt::ControlModifier);  // reset the tables
    ASSERT_EQ(w->MastMcn->text(), QString());
    ASSERT_EQ(w->SysStatSGrid->cell(1, 1), QString());
    send(MasterA);
    EXPECT_EQ(w->MastMcn->text(), QStringLiteral("A:Master"));
    EXPECT_EQ(w->CurrMcn->text(), QStringLiteral("B:Select"));
    EXPECT_EQ(w->SysStatSGrid->cell(1, 1), QStringLiteral("EBU 25fps"));
}

// An all-zero first frame could look like the zeroed state it starts from, yet it is drawn.
// Machine 0 shows as '@', the character before A.
TEST_F(DecodeWindow, AFirstMasterPositionOfMachineZeroWithZeroStatusIsDrawn) {
    send("19 A0 80 00 000000 00 00 00 00");
    EXPECT_EQ(w->SysStatSGrid->cell(1, 3), QStringLiteral("Remote"));
    EXPECT_EQ(w->MastMcn->text(), QStringLiteral("@:Master"));
}

// sysstatinit puts back the dashed position, empty names and the status grid's headers. Bits 0 and
// 1 share the first row, then bits 2 to 7 get one row each.
TEST_F(DecodeWindow, TheSystemResetEmptiesThePanel) {
    send(MasterA);
    w->sysstatinit();
    EXPECT_EQ(w->Position->text(), QStringLiteral("---:---:---:---"));
    EXPECT_EQ(w->MastMcn->text(), QString());
    EXPECT_EQ(w->CurrMcn->text(), QString());
    EXPECT_THAT(column(*w->SysStatSGrid, 0, 7), ElementsAre("0,1", "2", "3", "4", "5", "6", "7"));
    EXPECT_THAT(column(*w->SysStatSGrid, 1, 7), ElementsAre("", "", "", "", "", "", ""));
    EXPECT_EQ(w->SysStatSGrid->cell(0, 0), QStringLiteral("Bit"));
    EXPECT_EQ(w->SysStatSGrid->cell(1, 0), QStringLiteral("Status S"));
    EXPECT_EQ(w->SysStatSGrid->FixedRows(), 1);
    EXPECT_EQ(w->SysStatSGrid->FixedCols(), 1);
}

// Status byte 08 sets bit 3, so row 3 shows Local instead of Remote. Error 05 gives "5:Out Before
// In!".
TEST_F(DecodeWindow, AShortMasterPositionShowsOnlyTheFieldsItCarries) {
    send("19 A0 80 01 000000 08 02 05 00");
    // Master and position only: the system status, selection and error stay as shown.
    send("15 A0 80 03 015F90");
    // The short frame still moves the position to 01:00:00:00 and the master to C.
    EXPECT_EQ(w->Position->text(), QStringLiteral("01:00:00:00"));
    EXPECT_EQ(w->MastMcn->text(), QStringLiteral("C:Master"));
    EXPECT_EQ(w->SysStatSGrid->cell(1, 3), QStringLiteral("Local"));
    EXPECT_EQ(w->CurrMcn->text(), QStringLiteral("B:Select"));
    EXPECT_EQ(w->ErrorMsg->text(), QStringLiteral("5:Out Before In!"));
}

// ---- Offset and details ----------------------------------------------------------------------

TEST_F(DecodeWindow, AnOffsetTallyShowsTheOffsetAndSubFrames) {
    // Offset 0x0005DC is 1500 frames, one minute at 25 fps. The last byte, 0x28, is 40 sub-frames.
    send("16 A0 82 01 0005DC 28");
    EXPECT_EQ(w->mcnoff->text(), QStringLiteral("00:01:00:00"));
    EXPECT_EQ(w->mcnsuboff->text(), QStringLiteral("40"));
    EXPECT_EQ(w->mcngrid->cell(19, 2), QStringLiteral("Mcn Offset"));
}

TEST_F(DecodeWindow, AShortOffsetTallyLeavesTheSubFrames) {
    send("16 A0 82 01 0005DC 28");
    // This frame ends after the offset. 0x19 is 25 frames, one second, and the sub-frame field
    // keeps the 40 from before.
    send("15 A0 82 01 000019");
    EXPECT_EQ(w->mcnoff->text(), QStringLiteral("00:00:01:00"));
    EXPECT_EQ(w->mcnsuboff->text(), QStringLiteral("40"));
}

TEST_F(DecodeWindow, ADetailsTallyShowsIdentityTracksModesAndName) {
    // The identity 2024 is shown with a $ prefix, and the name bytes are shown as text after the
    // machine letter A.
    send("1C A0 83 01 2024 0B 8E 565452203031");
    EXPECT_EQ(w->SonyID->text(), QStringLiteral("$2024"));
    EXPECT_EQ(w->RecTrks->text(), QStringLiteral("16"));
    EXPECT_EQ(w->mcnid->text(), QStringLiteral("A:VTR 01"));
    EXPECT_THAT(column(*w->statgrid, 4),
                ElementsAre("A1,A2,V", "", "SMPTE Drop", "", "", "", "", "Record Enab"));
    EXPECT_EQ(w->mcngrid->cell(19, 3), QStringLiteral("Mcn Details"));
}

// Master and selection are both machine 01, so details for 01 replace both short forms with the
// machine's name.
TEST_F(DecodeWindow, DetailsOfTheMasterAndSelectedMachineNameThemInTheSystemPanel) {
    send("19 A0 80 01 000000 00 01 00 00");
    send("1C A0 83 01 2024 03 00 565452203031");
    EXPECT_EQ(w->MastMcn->text(), QStringLiteral("A:VTR 01"));
    EXPECT_EQ(w->CurrMcn->text(), QStringLiteral("A:VTR 01"));
}

// With A monitored and B selected, details for machine 02 change only the selection name. The
// monitored panel keeps A's identity, name and modes, and Grid4's D column on port B counts the
// one details reply.
TEST_F(DecodeWindow, DetailsOfAMachineNotMonitoredNameTheSelectedMachine) {
    send("19 A0 80 01 000000 00 02 00 00");
    send("1C A0 83 01 2024 03 00 565452203031");  // the monitored machine's own details first
    ASSERT_EQ(w->mcnid->text(), QStringLiteral("A:VTR 01"));
    ASSERT_EQ(w->SonyID->text(), QStringLiteral("$2024"));
    ASSERT_EQ(w->statgrid->cell(4, 1), QStringLiteral("A+V Off"));
    send("1C A0 83 02 2025 03 01 4445434B2042");  // another identity and edit mode
    EXPECT_EQ(w->CurrMcn->text(), QStringLiteral("B:DECK B"));
    EXPECT_EQ(w->MastMcn->text(), QStringLiteral("A:VTR 01"));
    // Nothing of the monitored machine's panel changes.
    EXPECT_EQ(w->mcnid->text(), QStringLiteral("A:VTR 01"));
    EXPECT_EQ(w->SonyID->text(), QStringLiteral("$2024"));
    EXPECT_EQ(w->statgrid->cell(4, 1), QStringLiteral("A+V Off"));
    EXPECT_EQ(w->Grid4->cell(3, 2), QStringLiteral("1"));
}

// The long name lasts only until the selection changes. Selection 03 brings back the short form
// C:Select.
TEST_F(DecodeWindow, ALaterChangeOfSelectionPutsTheShortFormBack) {
    send("19 A0 80 01 000000 00 02 00 00");
    send("1C A0 83 02 2024 03 00 4445434B2042");
    send("19 A0 80 01 000000 00 03 00 00");
    EXPECT_EQ(w->CurrMcn->text(), QStringLiteral("C:Select"));
}

// The third frame's count of 9 leaves room for only three name bytes, so both names are kept. The
// tracks and modes from the same frame are still applied.
TEST_F(DecodeWindow, ADetailsTallyWithoutTheWholeNameLeavesTheNames) {
    send("19 A0 80 01 000000 00 01 00 00");
    send("1C A0 83 01 2024 03 00 565452203031");
    send("19 A0 83 01 2024 04 01 414243");
    EXPECT_EQ(w->mcnid->text(), QStringLiteral("A:VTR 01"));
    EXPECT_EQ(w->MastMcn->text(), QStringLiteral("A:VTR 01"));
    EXPECT_EQ(w->RecTrks->text(), QStringLiteral("24"));
    EXPECT_EQ(w->statgrid->cell(4, 1), QStringLiteral("A1,A2"));
}

// ---- Sony time data ---------------------------------------------------------------------------

TEST_F(DecodeWindow, SonyTimeDataShowsInTheMasterPosition) {
    // Time bytes come frames first. 12 34 45 01 reads as frames 12, seconds 34, minutes 45, hours
    // 01 and shows as 01:45:34:12; 00 00 00 10 gives hours 10.
    send("74 00 00000010");
    EXPECT_EQ(w->Position->text(), QStringLiteral("10:00:00:00"));
    send("74 04 12344501");
    EXPECT_EQ(w->Position->text(), QStringLiteral("01:45:34:12"));
}

TEST_F(DecodeWindow, OtherSonyRepliesAndShortTimeDataLeaveTheMasterPosition) {
    send("74 00 00000010");
    // Reply kind 05 is not time data, and 72 04 carries only two time bytes. Neither moves the
    // position.
    send("74 05 11223344");
    EXPECT_EQ(w->Position->text(), QStringLiteral("10:00:00:00"));
    send("72 04 2211");
    EXPECT_EQ(w->Position->text(), QStringLiteral("10:00:00:00"));
}

}  // namespace
