// The main window's DSR watch: the time sense request when DSR comes on, and re-arming.
#include "engine/LineEngine.h"
#include "tests/support/commandgate.h"
#include "tests/window/port_fixture.h"

namespace {

// Every test here starts with the port open and the gate open after one tick, so the time sense
// request is sent as soon as DSR comes on. The start-up test sees the other case, where the
// request waits for a decoded tally.
class DsrWatch : public PortWindow {
  protected:
    void SetUp() override {
        PortWindow::SetUp();
        ASSERT_TRUE(w->serial->Open());
        // The control window open and one tick gone: the gate is open, as the timer leaves it
        // between master-position tallies.
        openCommandsAfterOneTick(*w);
    }
};

TEST_F(DsrWatch, IsArmedOnDsrAtStartUp) {
    // The watch handle is expected to be non-zero and armed right after start-up.
    EXPECT_NE(w->Engine->ModemWatch, 0);
    EXPECT_TRUE(w->serial->ModemWatchArmed(w->Engine->ModemWatch));
}

TEST_F(DsrWatch, DsrComingOnSendsTheTimeSenseRequestAndReArms) {
    setLinesAndWait(0x20);
    EXPECT_EQ(waitForWritten(*line, 4), QByteArray::fromHex("610C016E"));
    // After firing, the watch is armed again, ready for the next DSR change.
    EXPECT_TRUE(w->serial->ModemWatchArmed(w->Engine->ModemWatch));
    EXPECT_TRUE(testsupport::errorBoxes().isEmpty());
}

// DSR going off runs the handler, which re-arms the watch but writes nothing. DSR coming on again
// then fires it.
TEST_F(DsrWatch, DsrGoingOffReArmsWithoutSending) {
    setLinesAndWait(0x20);
    ASSERT_EQ(waitForWritten(*line, 4).size(), 4);
    setLinesAndWait(0x00);
    EXPECT_TRUE(w->serial->ModemWatchArmed(w->Engine->ModemWatch));
    ASSERT_TRUE(waitForDispatchPasses(*w->serial));
    EXPECT_EQ(line->takeWritten(), QByteArray());
    setLinesAndWait(0x20);
    EXPECT_EQ(waitForWritten(*line, 4), QByteArray::fromHex("610C016E"))
        << "the re-armed watch fires";
}

TEST_F(DsrWatch, OtherLinesDoNotFireIt) {
    setLinesAndWait(0x20);
    ASSERT_EQ(waitForWritten(*line, 4).size(), 4);
    // DSR stays on while 0x10 and 0x80 are added. The modem event count stays at 1 and nothing is
    // written.
    line->setModemLines(0x20 | 0x10 | 0x80);
    ASSERT_TRUE(waitForDispatchPasses(*w->serial));
    EXPECT_EQ(w->serial->stats().modemEvents, 1u);
    EXPECT_EQ(line->takeWritten(), QByteArray());
}

// The DSR watch is left unarmed and a second watch is armed on 0x10. Setting 0x10 raises the event
// through that watch. The handler finds DSR unchanged and returns without re-arming, so turning
// DSR on next (0x30 = 0x20 | 0x10) sends nothing.
TEST_F(DsrWatch, TheHandlerReturnsWithoutReArmingWhenDsrDidNotChange) {
    w->serial->ArmModemWatch(w->Engine->ModemWatch, 0x20, false);
    const std::uint16_t cts = w->serial->AddModemWatch();
    w->serial->ArmModemWatch(cts, 0x10, true);
    setLinesAndWait(0x10);  // the CTS watch raises the event; DSR has not changed
    EXPECT_FALSE(w->serial->ModemWatchArmed(w->Engine->ModemWatch));
    line->setModemLines(0x30);
    ASSERT_TRUE(waitForDispatchPasses(*w->serial));
    EXPECT_EQ(line->takeWritten(), QByteArray()) << "a watch left unarmed does not fire";
}

TEST_F(DsrWatch, ArmingAnUnregisteredHandleIsBadTriggerHandle) {
    // A handle 100 past the registered one must throw AppError with code 5003; if nothing is
    // thrown, ADD_FAILURE records it.
    try {
        w->serial->ArmModemWatch(static_cast<std::uint16_t>(w->Engine->ModemWatch + 100), 0x20,
                                 true);
        ADD_FAILURE() << "the handle was taken";
    } catch (const AppError& e) {
        EXPECT_EQ(e.code(), 5003);
        EXPECT_EQ(e.text(), QStringLiteral("Bad trigger handle"));
    }
}

// Closing and reopening the port keeps the watch registered and armed, so DSR still fires it.
TEST_F(DsrWatch, SurvivesClosingAndReopeningThePort) {
    w->serial->setOpen(false);
    w->serial->setOpen(true);
    setLinesAndWait(0x20);
    EXPECT_EQ(waitForWritten(*line, 4), QByteArray::fromHex("610C016E"));
}

}  // namespace
