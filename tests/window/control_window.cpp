// The machine control window as the user meets it: its components, the Cmds button, Escape, the
// close box, the Tab order, and the machine picker of the main window.
#include "engine/LineEngine.h"
#include "tests/window/control_fixture.h"

#include "app/link/StringGrid.h"
#include "tests/support/paramname.h"

#include <QtTest/qtestspontaneevent.h>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Each test builds its own ControlRig as a member, so every test starts from fresh windows and a
// fresh line. Tests in this file reach the windows only through rig.w and rig.c.
class ControlWindow : public ::testing::Test {
  protected:
    // The window's close box: the window system's close request reaches the window as a
    // spontaneous close event.
    void closeBox(QWidget& window) {
        // A default-constructed QCloseEvent starts out accepted. Marking it spontaneous makes it
        // look as if it came from the window system, which lets the window tell it apart from a
        // call to close(), as used in ClosingByTheProgramIsNotRefused.
        QCloseEvent close;
        QSpontaneKeyEvent::setSpontaneous(&close);
        // notify delivers the event at once, without the event queue, so the effects can be
        // checked on the next line.
        QApplication::instance()->notify(&window, &close);
    }
    ControlRig rig;
};

TEST_F(ControlWindow, IsTheHiddenMachineControlWindowOnTop) {
    EXPECT_EQ(rig.c.windowTitle(), QStringLiteral("Machine Control"));
    EXPECT_TRUE(rig.c.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(rig.c.isWindow());
    EXPECT_FALSE(rig.c.isVisible());
}

// There are 14 fixed names plus rec1..rec24 and tal1..tal24, 62 widgets in all. Each one must be
// found by its objectName and must carry that same name as its accessible description. ASSERT_NE
// ends the test on a missing widget, because the next line would use the null pointer.
TEST_F(ControlWindow, EveryComponentCarriesItsName) {
    QStringList names{"Loc1", "Locate1", "Cyclic",  "Lcyclic", "Rwd",     "RvsPlay", "Stop",
                      "Play", "Fwd",     "Command", "SelectA", "SelectB", "SelectC", "SelectD"};
    for (int t = 1; t <= 24; ++t)
        names << QStringLiteral("rec%1").arg(t) << QStringLiteral("tal%1").arg(t);
    for (const QString& name : names) {
        auto* widget = rig.c.findChild<QWidget*>(name);
        ASSERT_NE(widget, nullptr) << name.toStdString();
        EXPECT_EQ(widget->accessibleDescription(), name);
    }
}

TEST_F(ControlWindow, ShowsItsFormDefaults) {
    EXPECT_EQ(rig.c.Loc1->text(), QStringLiteral("00:00:00:00"));
    // In a Qt input mask, 9 requires a digit and the part after ';' sets the blank character to
    // '_'.
    EXPECT_EQ(rig.c.Loc1->inputMask(), QStringLiteral("99:99:99:99;_"));
    EXPECT_EQ(rig.c.Locate1->text(), QStringLiteral("Locate"));
    EXPECT_EQ(rig.c.Cyclic->text(), QStringLiteral("Cyclic"));
    EXPECT_TRUE(rig.c.Lcyclic->isHidden());
    const std::array<QPushButton*, 5> transport{rig.c.Rwd, rig.c.RvsPlay, rig.c.Stop, rig.c.Play,
                                                rig.c.Fwd};
    const QStringList captions{"<<", "<", "Stop", ">", ">>"};
    for (std::size_t i = 0; i < transport.size(); ++i) {
        EXPECT_EQ(transport[i]->text(), captions[static_cast<int>(i)]);
    }
    EXPECT_EQ(rig.c.Command->title(), QStringLiteral("Command"));
    const QStringList items{"Sony P2", "Current Mcn", "Master Mcn", "Selected Mcn"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(rig.c.CommandItems[i]->text(), items[static_cast<int>(i)]);
    }
    // Index 2 is "Master Mcn", which is preselected. The checked radio button must agree with
    // CommandIndex().
    EXPECT_EQ(rig.c.CommandIndex(), 2);
    EXPECT_TRUE(rig.c.CommandItems[2]->isChecked());
    for (int k = 0; k < 4; ++k) {
        // QChar('A' + k) gives the captions A to D for k = 0..3.
        EXPECT_EQ(rig.c.Select[static_cast<std::size_t>(k)]->text(), QString(QChar('A' + k)));
        EXPECT_EQ(rig.c.Select[static_cast<std::size_t>(k)]->toolTip(),
                  QStringLiteral("Right Click to Modify Command"));
    }
    for (int t = 1; t <= 24; ++t) {
        EXPECT_EQ(rig.c.rec[static_cast<std::size_t>(t - 1)]->text(), QString::number(t));
        // Tally labels start hidden; arming a track shows its label, as
        // ArmedTracksAndCyclicDataSurviveHidingAndShowing checks for tal[4].
        EXPECT_TRUE(rig.c.tal[static_cast<std::size_t>(t - 1)]->isHidden());
    }
}

// The window must be active before key clicks go to focusWidget(). The loop presses Tab 40 times
// and records where focus lands.
TEST_F(ControlWindow, TabSkipsTheTransportLocateCyclicAndKeyButtons) {
    rig.c.show();
    ASSERT_TRUE(waitFor([&] { return rig.c.isActiveWindow(); }));
    rig.c.Loc1->setFocus();
    QSet<QString> reached;
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached.insert(QApplication::focusWidget()->objectName());
    }
    // The loop never records Loc1 at its start, so this check passes only if the Tab chain wraps
    // back round to Loc1 within 40 presses.
    EXPECT_TRUE(reached.contains(QStringLiteral("Loc1")));
    // Tab enters a radio group at just one of its buttons, so reaching any one of
    // Command0..Command3 is accepted.
    const bool commandReached = reached.contains(QStringLiteral("Command0")) ||
                                reached.contains(QStringLiteral("Command1")) ||
                                reached.contains(QStringLiteral("Command2")) ||
                                reached.contains(QStringLiteral("Command3"));
    EXPECT_TRUE(commandReached) << "the Command group";
    EXPECT_TRUE(reached.contains(QStringLiteral("rec1")));
    EXPECT_TRUE(reached.contains(QStringLiteral("rec24")));
    for (const char* skipped : {"Rwd", "RvsPlay", "Stop", "Play", "Fwd", "Locate1", "Cyclic",
                                "SelectA", "SelectB", "SelectC", "SelectD"}) {
        EXPECT_FALSE(reached.contains(QLatin1String(skipped))) << skipped;
        // ClickFocus keeps these buttons out of the Tab chain while they still take focus when
        // clicked.
        EXPECT_EQ(rig.c.findChild<QWidget*>(QLatin1String(skipped))->focusPolicy(), Qt::ClickFocus);
    }
}

TEST_F(ControlWindow, CmdsShowsTheWindowWithDtrAndLedAndStartsTheTimer) {
    // Timer1 is checked before any click, so it must not be running after construction.
    EXPECT_FALSE(rig.w.Timer1->isActive()) << "off until commands are first enabled";
    QTest::mouseClick(rig.w.cmds, Qt::LeftButton);
    EXPECT_TRUE(rig.c.isVisible());
    EXPECT_FALSE(rig.w.ledCmds->isHidden());
    // DTR is polled with waitFor rather than read at once, because the line side sees the change
    // only after the serial component has passed it on.
    EXPECT_TRUE(waitFor([&] { return rig.line->dtr(); }));
    EXPECT_TRUE(rig.w.Timer1->isActive());
    // The tick period is 40 ms.
    EXPECT_EQ(rig.w.Timer1->interval(), 40);

    QTest::mouseClick(rig.w.cmds, Qt::LeftButton);
    EXPECT_FALSE(rig.c.isVisible());
    EXPECT_TRUE(rig.w.ledCmds->isHidden());
    EXPECT_TRUE(waitFor([&] { return !rig.line->dtr(); }));
    // Hiding through Cmds drops DTR and the LED, but the timer keeps running.
    EXPECT_TRUE(rig.w.Timer1->isActive()) << "the timer runs on";
}

// Escape differs from the close box in what it leaves behind: the LED and DTR stay on, so one call
// to cmdsClick shows the window again.
TEST_F(ControlWindow, EscapeHidesOnlyTheWindow) {
    rig.w.cmdenab();
    ASSERT_TRUE(waitFor([&] { return rig.line->dtr(); }));
    rig.c.Loc1->setFocus();
    QTest::keyClick(rig.c.Loc1, Qt::Key_Escape);
    EXPECT_FALSE(rig.c.isVisible());
    EXPECT_FALSE(rig.w.ledCmds->isHidden());
    EXPECT_TRUE(rig.w.serial->DTR());
    rig.w.cmdsClick();
    EXPECT_TRUE(rig.c.isVisible()) << "one press of Cmds shows it again";
    EXPECT_TRUE(rig.w.serial->DTR());
    EXPECT_TRUE(rig.line->dtr());
}

TEST_F(ControlWindow, CloseBoxHidesTheWindowAndDropsDtrAndTheLed) {
    rig.w.cmdenab();
    rig.c.Cyclic->click();
    ASSERT_TRUE(waitFor([&] { return rig.line->dtr(); }));
    // The close box hides the window, as Escape does, but it also drops the LED and DTR. Cyclic
    // data and the timer carry on.
    closeBox(rig.c);
    EXPECT_FALSE(rig.c.isVisible());
    EXPECT_TRUE(rig.w.ledCmds->isHidden());
    EXPECT_TRUE(waitFor([&] { return !rig.line->dtr(); }));
    EXPECT_TRUE(rig.w.Timer1->isActive());
    EXPECT_FALSE(rig.c.Lcyclic->isHidden()) << "cyclic data stays on";
    rig.w.cmdenab();
    EXPECT_TRUE(rig.c.isVisible());
}

TEST_F(ControlWindow, ClosingByTheProgramIsNotRefused) {
    // The application's end closes every window; the control window must not hold it up.
    rig.w.cmdenab();
    // close() returns true only if the close event was accepted.
    EXPECT_TRUE(rig.c.close());
    EXPECT_FALSE(rig.c.isVisible());
}

TEST_F(ControlWindow, ArmedTracksAndCyclicDataSurviveHidingAndShowing) {
    rig.w.cmdenab();
    // With the timer stopped, one tick is given by hand through Timer1Timer, so no timer tick can
    // come in between during the test.
    rig.w.Timer1->stop();
    rig.w.Timer1Timer();
    // Arming rec[4], which is track 5, sets bit 4 of the first mask byte, 1 << 4 = 0x10, as
    // checked below.
    rig.c.rec[4]->click();
    rig.c.CommandItems[0]->click();
    // The two calls to cmdenab hide the window and then show it again. The armed track, its tally
    // and the chosen command item must survive the round trip.
    rig.w.cmdenab();
    rig.w.cmdenab();
    EXPECT_FALSE(rig.c.tal[4]->isHidden());
    EXPECT_EQ(rig.c.ArmMask, (commandframes::ArmBits{0x10, 0, 0}));
    EXPECT_EQ(rig.c.CommandIndex(), 0);
}

// Each case gives the Grid4 row to right-click, and the MonMcn value, the label letter and the
// mcngrid cell (19, 0) text expected for that row.
struct PickCase {
    int row;
    int machine;
    const char* letter;
    const char* header;
};

class MachinePick : public ControlWindow, public ::testing::WithParamInterface<PickCase> {};

TEST_P(MachinePick, RowChoosesTheMonitoredMachine) {
    rig.w.Grid4MouseUp(Qt::RightButton, 0, GetParam().row);
    EXPECT_EQ(rig.w.Engine->MonMcn, GetParam().machine);
    EXPECT_EQ(rig.w.MonMcnLabel->text(), QString::fromUtf8(GetParam().letter));
    EXPECT_EQ(rig.w.mcngrid->cell(19, 0), QString::fromUtf8(GetParam().header));
}

// Rows 1 to 6 map to the machine of the same number, with letter 'A' + row - 1. Row 0 gives
// machine 0 and the character before 'A', '@'. Row 7 gives 255, "G" and "Gen Tally". Row -1 gives
// -1 and '?'.
INSTANTIATE_TEST_SUITE_P(
    Rows, MachinePick,
    ::testing::Values(PickCase{7, 255, "G", "Gen Tally"}, PickCase{3, 3, "C", "Mcn C Tally"},
                      PickCase{1, 1, "A", "Mcn A Tally"}, PickCase{6, 6, "F", "Mcn F Tally"},
                      PickCase{0, 0, "@", "Mcn @ Tally"}, PickCase{-1, -1, "?", "Mcn ? Tally"}),
    paramname::from([](const PickCase& c) { return paramname::join("Row", c.row); }));

TEST_F(ControlWindow, PickingAMachineResetsTheMachineStatusPanel) {
    rig.w.Mcnpos->setText(QStringLiteral("01:00:00:00"));
    // A left button pick also changes the monitored machine, here to B from row 2. It also resets
    // Mcnpos to its dashed form.
    rig.w.Grid4MouseUp(Qt::LeftButton, 0, 2);
    EXPECT_EQ(rig.w.Mcnpos->text(), QStringLiteral("---:---:---:---"));
    EXPECT_EQ(rig.w.MonMcnLabel->text(), QStringLiteral("B"));
}

TEST_F(ControlWindow, AClickOnGrid4PassesTheRowUnderThePointer) {
    StringGrid* grid = rig.w.Grid4;
    // Scrolling to the top keeps rowViewportPosition(2) inside the viewport, so the click lands on
    // that row. The +5 offsets move the click off the cell borders.
    grid->scrollToTop();
    const QPoint rowC(grid->columnViewportPosition(0) + 5, grid->rowViewportPosition(2) + 5);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rowC);
    EXPECT_EQ(rig.w.Engine->MonMcn, 3);
    EXPECT_EQ(rig.w.MonMcnLabel->text(), QStringLiteral("C"));
}

}  // namespace
