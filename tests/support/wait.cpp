/*
 * Waits in tests for the serial component's threads. waitFor polls a condition while processing
 * events. The feed and dispatch waits take a target from the port's counters before acting and
 * then wait to reach it.
 */
#include "tests/support/wait.h"

#include "serial/TComPort.h"
#include "tests/support/ScriptedDevice.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <gtest/gtest.h>

bool waitFor(const std::function<bool()>& cond, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!cond()) {
        // Once the deadline has passed, the condition gets one last look.
        if (deadline.hasExpired()) return cond();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // The condition is often met by another thread, not an event: look again shortly.
        QThread::msleep(1);
    }
    return true;
}

namespace {

// Feeds with `put` and waits until the data handler has had every byte of it.
void putAndWait(TComPort& port, ScriptedLine& line, qsizetype size,
                const std::function<void()>& put) {
    // The target is taken before feeding, so bytes counted earlier cannot meet it. Example: with
    // 100 received, feeding 5 waits for 105 received and handled equal to received.
    const std::uint64_t target = port.stats().received + static_cast<std::uint64_t>(size);
    put();
    const bool done = waitFor([&] {
        const TComPort::Stats s = port.stats();
        // handled == received means the data handler has returned for every byte received so far.
        return line.pendingInput() == 0 && s.received >= target && s.handled == s.received;
    });
    EXPECT_TRUE(done) << "the component did not hand all " << size << " bytes to its data handler";
}

}  // namespace

void feedAndWait(TComPort& port, ScriptedLine& line, const QByteArray& bytes) {
    putAndWait(port, line, bytes.size(), [&] { line.feed(bytes); });
}

void feedAtAndWait(TComPort& port, ScriptedLine& line, const QByteArray& bytes,
                   const Arrival& readAt) {
    putAndWait(port, line, bytes.size(), [&] { line.feedAt(bytes, readAt); });
}

bool waitForDispatchPasses(TComPort& port, int passes) {
    const std::uint64_t target = port.stats().dispatchPasses + static_cast<std::uint64_t>(passes);
    return waitFor([&] { return port.stats().dispatchPasses >= target; });
}

QByteArray waitForWritten(ScriptedLine& line, int size, int timeoutMs) {
    QByteArray out;
    waitFor(
        [&] {
            // The bytes from each poll are added to out. The result may hold more than size, or
            // less when time runs out.
            out += line.takeWritten();
            return out.size() >= size;
        },
        timeoutMs);
    return out;
}
