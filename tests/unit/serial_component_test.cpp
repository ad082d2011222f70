// The serial component on a scripted line: settings, the data event, reading and discarding,
// writing, the modem-status watches and the failures a caller sees.
#include "serial/TComPort.h"
#include "tests/support/ScriptedDevice.h"
#include "tests/support/testmain.h"
#include "tests/support/wait.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

// Each test gets its own port opened onto a scripted line, with error boxes cleared so a test sees
// only the boxes it raised; port number 1 is set so that opening does not call on the port
// chooser.
class ScriptedPort : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::errorBoxes().clear();
        port.setDeviceFactory(scriptedFactory(line));
        port.setComNumber(1);
    }

    // The line is shared with the device factory, so the test can feed it and read its modem lines
    // after the port has opened it.
    std::shared_ptr<ScriptedLine> line = std::make_shared<ScriptedLine>();
    TComPort port;
};

TEST_F(ScriptedPort, DefaultsAreThoseOfTheComponent) {
    // A separate port, since the fixture's port already has port number 1 and a scripted factory.
    TComPort fresh;
    EXPECT_EQ(fresh.ComNumber(), 0);
    EXPECT_EQ(fresh.Baud(), 19200);
    EXPECT_EQ(fresh.Parity(), TParity::pNone);
    EXPECT_EQ(fresh.DataBits(), 8);
    EXPECT_EQ(fresh.StopBits(), 1);
    EXPECT_EQ(fresh.InSize(), 4096);
    EXPECT_EQ(fresh.OutSize(), 4096);
    EXPECT_TRUE(fresh.DTR());
    EXPECT_TRUE(fresh.RTS());
    EXPECT_TRUE(fresh.AutoOpen());
    EXPECT_TRUE(fresh.PromptForPort());
    EXPECT_FALSE(fresh.Open());
}

TEST_F(ScriptedPort, BytesArriveInOneEventWhoseCountMatches) {
    std::vector<std::uint16_t> counts;
    QByteArray got;
    port.OnTriggerAvail = [&](TComPort* cp, std::uint16_t count) {
        counts.push_back(count);
        for (int i = 0; i < count; ++i) got.append(static_cast<char>(cp->ReadByte()));
    };
    port.setOpen(true);
    // Three bytes fed together must arrive as a single event whose count is 3, and the handler
    // reads exactly that many.
    feedAndWait(port, *line, QByteArray::fromHex("200121"));
    ASSERT_EQ(counts.size(), 1u);
    EXPECT_EQ(counts[0], 3);
    EXPECT_EQ(got, QByteArray::fromHex("200121"));
}

// The moment a byte came is taken where it is read off the device, not when the user-interface
// thread gets to it: a handler held up for a while still reads the time the bytes came, each one
// character time (286 us) after the one before it, the last at the read.
TEST_F(ScriptedPort, BytesKeepTheTimeTheyWereReadHoweverLateTheHandlerRuns) {
    std::vector<TComPort::ReceivedByte> got;
    port.OnTriggerAvail = [&](TComPort* cp, std::uint16_t count) {
        for (int i = 0; i < count; ++i) got.push_back(cp->ReadStamped());
    };
    port.setOpen(true);
    const Arrival before = arrival::now();
    line->feed(QByteArray::fromHex("200121"));
    // No events are processed here, so the handler cannot run while the reading side takes
    // the bytes in.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(HangGuardMs);
    // Only stats are polled here, bounded by HangGuardMs, so the reading side takes the bytes in
    // while the handler has not yet run.
    while (port.stats().received < 3 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const Arrival read = arrival::now();
    // If the stamp were taken in the handler, the last byte would be dated after read and the next
    // check would fail.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the hold-up
    ASSERT_TRUE(waitFor([&] { return got.size() == 3; }));
    const Arrival last = got[2].at;
    EXPECT_GE(last.monoUs, before.monoUs);
    EXPECT_LE(last.monoUs, read.monoUs) << "stamped after the hold-up";
    // The wall-minus-monotonic offset of the stamp must match that of a fresh reading to within 50
    // ms.
    EXPECT_LE(std::abs((last.wallUs - last.monoUs) - (read.wallUs - read.monoUs)), 50'000)
        << "both clocks name the same moment";
    // Three bytes read together: the last is dated at the read, the one before it 286 us earlier
    // and the first 572 us earlier; only the last carries the piece size, 3.
    EXPECT_EQ(got[1].at, last.earlierBy(286));
    EXPECT_EQ(got[0].at, last.earlierBy(572));
    EXPECT_EQ(got[0].pieceSize, 0);
    EXPECT_EQ(got[1].pieceSize, 0);
    EXPECT_EQ(got[2].pieceSize, 3);
}

TEST_F(ScriptedPort, AFailingDataHandlerIsShownAndTheNextArrivalStillComes) {
    std::vector<std::uint16_t> counts;
    port.OnTriggerAvail = [&](TComPort* cp, std::uint16_t count) {
        counts.push_back(count);
        // The first call takes AA and then throws, leaving BB and CC unread, so with DD the second
        // event counts 3.
        cp->ReadByte();
        if (counts.size() == 1) throw AppError(1, QStringLiteral("Handler failed"));
    };
    port.setOpen(true);
    feedAndWait(port, *line, QByteArray::fromHex("AABBCC"));
    EXPECT_EQ(testsupport::errorBoxes(), QStringList{QStringLiteral("Handler failed.")});
    feedAndWait(port, *line, QByteArray::fromHex("DD"));
    EXPECT_EQ(counts, (std::vector<std::uint16_t>{3, 3}))
        << "the byte read before the failure is gone";
}

TEST_F(ScriptedPort, AFailingModemHandlerIsShownAndTheComponentGoesOn) {
    int calls = 0;
    port.OnTriggerModemStatus = [&](TComPort* cp) {
        ++calls;
        // The watch is armed again inside the handler before it throws; the second change, to
        // 0x00, must still reach the handler.
        cp->ArmModemWatch(1, 0x20, true);
        throw AppError(1, QStringLiteral("Modem handler failed"));
    };
    port.setOpen(true);
    ASSERT_EQ(port.AddModemWatch(), 1);
    port.ArmModemWatch(1, 0x20, true);
    line->setModemLines(0x20);
    ASSERT_TRUE(waitFor([&] { return calls == 1; }));
    line->setModemLines(0x00);
    ASSERT_TRUE(waitFor([&] { return calls == 2; }));
    EXPECT_EQ(testsupport::errorBoxes().size(), 2);
    EXPECT_EQ(testsupport::errorBoxes().front(), QStringLiteral("Modem handler failed."));
}

TEST_F(ScriptedPort, HandlersNeverOverlapEvenWhenBytesArriveDuringOne) {
    int depth = 0;
    int deepest = 0;
    std::vector<std::uint16_t> counts;
    port.OnTriggerAvail = [&](TComPort* cp, std::uint16_t count) {
        ++depth;
        deepest = std::max(deepest, depth);
        counts.push_back(count);
        for (int i = 0; i < count; ++i) cp->ReadByte();
        if (counts.size() == 1) {
            // While the first handler still runs, two more bytes come and events are processed
            // until all five bytes are received; the event for them must wait until this handler
            // returns.
            line->feed(QByteArray::fromHex("0102"));
            // Events are processed here (as in a modal box) while the new bytes come in.
            waitFor([&] { return cp->stats().received == 5; });
        }
        --depth;
    };
    port.setOpen(true);
    line->feed(QByteArray::fromHex("200121"));
    ASSERT_TRUE(waitFor([&] { return counts.size() == 2 && depth == 0; }));
    EXPECT_EQ(deepest, 1);
    // A deepest nesting of 1 and counts of {3, 2} show the second event ran only after the first
    // handler returned.
    EXPECT_EQ(counts, (std::vector<std::uint16_t>{3, 2}));
}

TEST_F(ScriptedPort, ClosingFromInsideTheHandlerNeitherHangsNorRaisesAnotherEvent) {
    int calls = 0;
    port.OnTriggerAvail = [&](TComPort* cp, std::uint16_t) {
        ++calls;
        // The bytes stay unread; closing drops them, and no further event may follow for them.
        cp->setOpen(false);
    };
    port.setOpen(true);
    line->feed(QByteArray::fromHex("200121"));
    ASSERT_TRUE(waitFor([&] { return calls == 1; }));
    EXPECT_FALSE(port.Open());
    EXPECT_FALSE(line->isOpen());
    port.OnTriggerAvail = [&](TComPort* cp, std::uint16_t count) {
        ++calls;
        for (int i = 0; i < count; ++i) cp->ReadByte();
    };
    // Reopening with a fresh handler shows the port still works; calls reaches exactly 2, so the
    // close raised no extra event.
    port.setOpen(true);
    feedAndWait(port, *line, QByteArray::fromHex("6102"));
    EXPECT_EQ(calls, 2);
}

TEST_F(ScriptedPort, ClosingWhileAnEventIsOutstandingRunsItsHandlerAndNoEventFollows) {
    std::vector<std::uint16_t> counts;
    port.OnTriggerAvail = [&](TComPort*, std::uint16_t count) { counts.push_back(count); };
    port.setOpen(true);
    line->feed(QByteArray::fromHex("200121"));
    // Without running the event loop: the event stays outstanding on this thread.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // No events are processed while waiting, so the event stays queued on this thread.
    while (!port.stats().eventInFlight && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    ASSERT_TRUE(port.stats().eventInFlight);
    port.setOpen(false);
    // Closing runs the outstanding handler at once, before the event loop is entered, and
    // processing events afterwards must not call it again.
    EXPECT_EQ(counts, std::vector<std::uint16_t>{3});
    QCoreApplication::processEvents();
    EXPECT_EQ(counts, std::vector<std::uint16_t>{3});
}

TEST_F(ScriptedPort, AFullReceiveBufferLeavesTheRestOnTheLineUntilTheReaderMakesRoom) {
    std::vector<std::uint16_t> counts;
    port.OnTriggerAvail = [&](TComPort*, std::uint16_t count) { counts.push_back(count); };
    port.setOpen(true);
    line->feed(QByteArray(9000, 'x'));
    // 9000 bytes on a line, and handled reaches 8192; the remaining 9000 - 8192 = 808 stay on the
    // line.
    ASSERT_TRUE(waitFor([&] { return port.stats().handled == 8192; }));
    ASSERT_TRUE(waitForDispatchPasses(port));
    EXPECT_EQ(line->pendingInput(), 808u);
    EXPECT_EQ(counts, std::vector<std::uint16_t>{8192});
    // Reading 100 bytes outside any handler frees 100 places; received rises to 8292 and the line
    // keeps 708.
    for (int i = 0; i < 100; ++i) port.ReadByte();
    ASSERT_TRUE(waitFor([&] {
        const TComPort::Stats s = port.stats();
        return s.received == 8292 && s.handled == s.received;
    }));
    EXPECT_EQ(line->pendingInput(), 708u);
    // The handler never reads, so the refilled ring raises one more event, again for 8192 unread
    // bytes.
    EXPECT_EQ(counts.back(), 8192) << "the ring filled up again";
}

TEST_F(ScriptedPort, ModemLineChangesShowInTheStatusByteAndReadingDsrClearsItsFlag) {
    port.setOpen(true);
    line->setModemLines(0x20);
    ASSERT_TRUE(waitFor([&] { return (port.ModemStatusByte() & 0x20) != 0; }));
    EXPECT_EQ(port.ModemStatusByte(), 0x22);
    EXPECT_TRUE(port.DsrChanged());
    EXPECT_FALSE(port.DsrChanged());
    EXPECT_TRUE(port.DsrOn());
    EXPECT_EQ(port.ModemStatusByte(), 0x20);
}

// With port number 0 and prompting off, opening throws code 2011 without asking the chooser; with
// prompting on, the chooser is asked once and its number 3 is kept.
TEST_F(ScriptedPort, WithoutPromptingAPortNumberOfZeroIsNotSet) {
    int asked = 0;
    port.setPortChooser([&] {
        ++asked;
        return std::uint16_t{3};
    });
    port.setComNumber(0);
    port.setPromptForPort(false);
    try {
        port.setOpen(true);
        ADD_FAILURE() << "opened without a port number";
    } catch (const AppError& e) {
        EXPECT_EQ(e.code(), 2011);
    }
    EXPECT_EQ(asked, 0);
    port.setPromptForPort(true);
    port.setOpen(true);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(port.ComNumber(), 3);
}

// The chosen number 9 survives an open that fails with ENOENT, and the port stays closed.
TEST_F(ScriptedPort, APortChosenButFailingToOpenKeepsItsNumber) {
    port.setPortChooser([] { return std::uint16_t{9}; });
    port.setComNumber(0);
    line->failOpenWith = ENOENT;
    EXPECT_THROW(port.setOpen(true), AppError);
    EXPECT_FALSE(port.Open());
    EXPECT_EQ(port.ComNumber(), 9);
}

// DTR set false before opening is applied to the line at open, RTS keeps its default of true, and
// setDTR on an open port changes the line at once.
TEST_F(ScriptedPort, RtsAndDtrAreAppliedAtOpen) {
    port.setDTR(false);
    port.setOpen(true);
    EXPECT_FALSE(line->dtr());
    EXPECT_TRUE(line->rts());
    port.setDTR(true);
    EXPECT_TRUE(line->dtr());
}

}  // namespace
