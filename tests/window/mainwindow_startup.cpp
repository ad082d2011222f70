// Start-up of the main window: the port parameter, the port, AppDir, the help file, the reset
// of all tables, the DSR watch and the hint delay; and what a failure at each step leaves.
#include "app/Application.h"
#include "app/link/StringGrid.h"
#include "engine/LineEngine.h"
#include "serial/SerialDevice.h"
#include "tests/support/paramname.h"
#include "tests/support/wait.h"
#include "tests/window/mainwindow_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <cerrno>

namespace {

class StartUp : public MainWindowTest {
  protected:
    // Application::instance() outlives each test, so the hint delay and help file are put back
    // here; the failure tests below expect both still at their defaults, which a previous test's
    // full start-up (HintDelay 50, HelpFile set) would otherwise break.
    void SetUp() override {
        MainWindowTest::SetUp();
        Application::instance()->HintDelay = Application::DefaultHintDelay;
        Application::instance()->HelpFile.clear();
    }
};

// The first parameter picks the port: "3" gives exactly one open, of port 3, and the caption is
// "Com" followed by that number.
TEST_F(StartUp, ParameterThreeOpensPortThreeAndTheButtonShowsCom3) {
    start({QStringLiteral("3")});
    EXPECT_EQ(w->Button1->text(), QStringLiteral("Com3"));
    EXPECT_EQ(w->serial->ComNumber(), 3);
    EXPECT_EQ(portsOpened, std::vector<std::uint16_t>{3});
    EXPECT_TRUE(line->isOpen());
    EXPECT_TRUE(testsupport::errorBoxes().isEmpty());
}

// With no parameter, port 1 is opened at 38400 baud, odd parity, 8 data bits and 1 stop bit, with
// DTR left off.
TEST_F(StartUp, WithoutAParameterPortOneOpensAt38400OddParityAndDtrOff) {
    start();
    EXPECT_EQ(w->Button1->text(), QStringLiteral("Com1"));
    EXPECT_EQ(portsOpened, std::vector<std::uint16_t>{1});
    ASSERT_TRUE(line->isOpen());
    const LineSettings settings = line->settings();
    EXPECT_EQ(settings.baud, 38400);
    EXPECT_EQ(settings.parity, TParity::pOdd);
    EXPECT_EQ(settings.dataBits, 8);
    EXPECT_EQ(settings.stopBits, 1);
    EXPECT_FALSE(line->dtr());
}

// The second parameter "junk" is not parsed at all, so it raises no error box.
TEST_F(StartUp, OnlyTheFirstParameterCounts) {
    start({QStringLiteral("2"), QStringLiteral("junk")});
    EXPECT_EQ(w->Button1->text(), QStringLiteral("Com2"));
    EXPECT_TRUE(testsupport::errorBoxes().isEmpty());
}

// Each check marks one step of start-up: height 387, LastKey 0, AppDir with its trailing slash,
// the help file in AppDir, "Ct" from the table reset, the MonMcn caption and a hint delay of 50.
TEST_F(StartUp, CompletesEveryStep) {
    start();
    EXPECT_EQ(w->height(), 387);
    EXPECT_EQ(w->LastKey, 0);
    EXPECT_EQ(w->AppDir, dir.path() + QLatin1Char('/'));
    EXPECT_EQ(Application::instance()->HelpFile, dir.path() + QStringLiteral("/zr-8.hlp"));
    EXPECT_EQ(w->grid1->cell(0, 0), QStringLiteral("Ct"));  // the tables were reset
    EXPECT_EQ(w->MonMcnLabel->text(), QStringLiteral("A"));
    EXPECT_EQ(Application::instance()->HintDelay, 50);
}

TEST_F(StartUp, TheDsrWatchIsArmedAtStart) {
    start();
    ASSERT_TRUE(line->isOpen());
    // DSR comes on: the window asks for the time. No timer tick has opened the transmit gate
    // yet, so the request waits for the next decoded tally.
    line->setModemLines(0x20);
    // Waiting for one modem event makes sure the handler has run before the written bytes are
    // checked.
    ASSERT_TRUE(waitFor([&] { return w->serial->stats().modemEvents == 1; }));
    // Let any pending dispatch finish, so an empty write really means the request is held back.
    ASSERT_TRUE(waitForDispatchPasses(*w->serial));
    EXPECT_EQ(line->takeWritten(), QByteArray());
    // The request waits for the next decoded tally, so this frame is fed only as the trigger; it
    // releases the four bytes checked next.
    feedAndWait(*w->serial, *line, QByteArray::fromHex("11A09041"));
    // The time sense request, the same four bytes that the DSR watch tests expect.
    EXPECT_EQ(waitForWritten(*line, 4), QByteArray::fromHex("610C016E"));
}

// Each value is one that is not a plain decimal integer, to be refused at the port parameter step.
class NotDecimal : public StartUp, public ::testing::WithParamInterface<const char*> {};

// Start-up stops at the port parameter. Button1 keeps its design caption and no port is asked for.
// The height of 387 shows the earlier steps ran. MonMcn 0, an empty AppDir and the default hint
// delay show that the later steps did not.
TEST_P(NotDecimal, StopsAtThePortParameterWithThePortClosed) {
    const QString parameter = QString::fromLatin1(GetParam());
    start({parameter});
    EXPECT_EQ(testsupport::errorBoxes(),
              QStringList{QStringLiteral("'%1' is not a valid integer value.").arg(parameter)});
    EXPECT_EQ(w->Button1->text(), QStringLiteral("Button1"));
    EXPECT_FALSE(w->serial->Open());
    EXPECT_TRUE(portsOpened.empty());
    EXPECT_EQ(w->height(), 387);  // the steps before it were done
    EXPECT_EQ(w->Engine->MonMcn, 0);
    EXPECT_TRUE(w->AppDir.isEmpty());
    EXPECT_EQ(Application::instance()->HintDelay, Application::DefaultHintDelay);
}

// Hex written two ways, a decimal fraction and a port name must each be refused.
INSTANTIATE_TEST_SUITE_P(Parameters, NotDecimal,
                         ::testing::Values("abc", "0x3", "$3", "3.0", "COM3"),
                         paramname::ByValue());

// "x" stops start-up before the table reset, so every label still shows its design caption and
// grid1 lacks the "Ct" that the reset writes.
TEST_F(StartUp, BeforeTheResetTheLabelsShowTheirDesignCaptions) {
    start({QStringLiteral("x")});
    const std::pair<QLabel*, const char*> design[] = {{w->MonMcnLabel, "A"},
                                                      {w->mcnid, "ASCII"},
                                                      {w->SonyID, "SonyID"},
                                                      {w->tally, "tally"},
                                                      {w->Mcnpos, "---:---:---:---"},
                                                      {w->mcnoff, "---:---:---:---"},
                                                      {w->mcnsuboff, "---"},
                                                      {w->RecTrks, "---"},
                                                      {w->SyncError, "---"},
                                                      {w->Position, "---:---:---:---"},
                                                      {w->MastMcn, ""},
                                                      {w->CurrMcn, ""},
                                                      {w->command, ""},
                                                      {w->aciaerr, "0"}};
    for (const auto& [label, text] : design) {
        // The label's object name tells which of the fourteen labels differs.
        EXPECT_EQ(label->text(), QString::fromLatin1(text)) << label->objectName().toStdString();
    }
    EXPECT_TRUE(w->grid1->cell(0, 0).isEmpty());
}

// 65537 is 65536 + 1, so cut to 16 bits it would become port 1 and open silently; instead it is
// refused and no port is asked for.
TEST_F(StartUp, APortNumberThatWouldWrapRoundIsRefused) {
    start({QStringLiteral("65537")});
    EXPECT_EQ(testsupport::errorBoxes(),
              QStringList{QStringLiteral("'65537' is not a valid port number.")});
    EXPECT_TRUE(portsOpened.empty());
    EXPECT_EQ(w->Button1->text(), QStringLiteral("Button1"));
}

TEST_F(StartUp, APortThatCannotBeOpenedStopsStartUpThere) {
    // The scripted line fails its open with ENOENT, which the window reports as ie_BadId.
    line->failOpenWith = ENOENT;
    start();
    ASSERT_EQ(testsupport::errorBoxes().size(), 1);
    EXPECT_EQ(testsupport::errorBoxes().first(),
              QStringLiteral("ie_BadId - Specified comport doesn't exist."));
    // The caption already reads Com1 although the open failed. Every later step is skipped: no
    // MonMcn, AppDir, help file, table reset or hint delay.
    EXPECT_EQ(w->Button1->text(), QStringLiteral("Com1"));
    EXPECT_FALSE(w->serial->Open());
    EXPECT_EQ(w->Engine->MonMcn, 0);
    EXPECT_TRUE(w->AppDir.isEmpty());
    EXPECT_TRUE(Application::instance()->HelpFile.isEmpty());
    EXPECT_TRUE(w->grid1->cell(0, 0).isEmpty());  // the tables were not reset
    EXPECT_EQ(Application::instance()->HintDelay, Application::DefaultHintDelay);
}

// A start-up stopped by a bad parameter still leaves a window that shows at the compact size of
// 796 by 387.
TEST_F(StartUp, TheWindowComesUpAfterAFailure) {
    start({QStringLiteral("nine")});
    w->show();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->size(), QSize(796, 387));
}

// The port stays closed after the bad parameter. Parity toggles Odd, None, Odd with no error, and
// toggling never opens the port.
TEST_F(StartUp, ParityButtonTogglesOnAClosedPort) {
    start({QStringLiteral("x")});
    ASSERT_FALSE(w->serial->Open());
    // Drops the box from the bad parameter, so the last check sees only boxes raised by the
    // toggling.
    testsupport::errorBoxes().clear();
    EXPECT_EQ(w->Parity->text(), QStringLiteral("Odd"));
    EXPECT_EQ(w->serial->Parity(), TParity::pOdd);
    QTest::mouseClick(w->Parity, Qt::LeftButton);
    EXPECT_EQ(w->Parity->text(), QStringLiteral("None"));
    EXPECT_EQ(w->serial->Parity(), TParity::pNone);
    QTest::mouseClick(w->Parity, Qt::LeftButton);
    EXPECT_EQ(w->Parity->text(), QStringLiteral("Odd"));
    EXPECT_EQ(w->serial->Parity(), TParity::pOdd);
    EXPECT_TRUE(testsupport::errorBoxes().isEmpty());
    EXPECT_FALSE(w->serial->Open());
}

}  // namespace
