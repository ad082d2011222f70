// The component's three threads: TComThread (readLoop) waits for line events and reads the bytes,
// TDispThread (dispatchLoop) watches the modem lines and the line's faults and raises the
// events, TOutThread (transmitLoop) puts queued bytes on the line.
#include "serial/ComErrors.h"
#include "serial/TComPortImpl.h"
#include "serial/ThreadName.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <vector>

namespace {
constexpr auto kQuietPass = std::chrono::milliseconds(50);

// Counts a thread in while it runs, so that opening can wait for it to start and closing for it
// to end.
class RunningMark {
  public:
    RunningMark(std::mutex& m, std::condition_variable& cv, int& running)
        : m_(m), cv_(cv), running_(running) {
        {
            const std::lock_guard lock(m_);
            ++running_;
        }
        cv_.notify_all();
    }
    ~RunningMark() {
        {
            const std::lock_guard lock(m_);
            --running_;
        }
        cv_.notify_all();
    }
    RunningMark(const RunningMark&) = delete;
    RunningMark& operator=(const RunningMark&) = delete;

  private:
    std::mutex& m_;
    std::condition_variable& cv_;
    int& running_;
};
}  // namespace

void TComPort::Impl::wakeForStop() {
    // Taking the lock first means a thread between testing its condition and sleeping cannot
    // miss the request.
    { const std::lock_guard lock(handoffMutex); }
    toReader.notify_all();
    toDispatcher.notify_all();
}

void TComPort::Impl::readLoop(std::stop_token stop) {
    nameThisThread("TComThread");
    const RunningMark mark(handoffMutex, toCloser, runningThreads);
    const std::stop_callback wake(stop, [this] { wakeForStop(); });
    while (!stop.stop_requested()) {
        if (deviceLost) {
            // Stop reading a device that has gone, rather than spin on its hang-up.
            std::unique_lock lock(handoffMutex);
            toReader.wait(lock, [&stop] { return stop.stop_requested(); });
            return;
        }
        bool wantData = true;
        {
            const std::lock_guard lock(rxMutex);
            wantData = !rx.full();
        }
        unsigned events = 0;
        try {
            events = dev->waitEvent(wantData);
        } catch (const AppError& e) {
            markLost(e);
            continue;
        }
        if (events == 0) continue;
        ++readerWakeups;
        // Read here, as the bytes come: their times are then the moments they came even while
        // the dispatching side waits for a handler on the user-interface thread.
        std::size_t took = 0;
        if ((events & lineevent::RxChar) != 0 && (events & lineevent::Hangup) == 0) {
            try {
                took = takeBytes();
            } catch (const AppError& e) {
                markLost(e);
                continue;
            }
        }
        const unsigned others = events & ~lineevent::RxChar;
        std::unique_lock lock(handoffMutex);
        // Only the first bytes since the dispatching side last looked wake it, and only when it
        // would not look anyway: while a handler runs it looks when that returns, and until the
        // pacer lets the next data event go it sleeps until then.
        const bool news =
            took > 0 && !bytesWaiting && inFlight == 0 && pacer.due(EventPacer::Clock::now());
        if (took > 0) bytesWaiting = true;
        if (others == 0) {
            lock.unlock();
            if (news) toDispatcher.notify_one();
            continue;
        }
        batch |= others;
        batchPending = true;
        lock.unlock();
        toDispatcher.notify_one();
        // Bytes are taken in; any other event stays up until the dispatching side has seen to it.
        lock.lock();
        toReader.wait(lock, [this, &stop] { return !batchPending || stop.stop_requested(); });
    }
}

bool TComPort::Impl::awaitPass(const std::stop_token& stop, unsigned& events, bool& dataDue) {
    using Clock = EventPacer::Clock;
    std::unique_lock lock(handoffMutex);
    const Clock::time_point quietEnd = Clock::now() + kQuietPass;
    for (;;) {
        if (stop.stop_requested()) return false;
        if (batchPending) break;
        const Clock::time_point now = Clock::now();
        if (now >= quietEnd) break;
        // Woken at the due time whether or not bytes came yet: the reading thread does not wake
        // this one for bytes that come before it.
        const Clock::time_point due = pacer.dueAt(now);
        if (bytesWaiting && due == now) break;
        toDispatcher.wait_until(lock, due > now ? std::min(quietEnd, due) : quietEnd);
    }
    events = batchPending ? batch : 0;
    batch = 0;
    dataDue = pacer.due(Clock::now());
    if (dataDue) bytesWaiting = false;
    return true;
}

void TComPort::Impl::dispatchLoop(std::stop_token stop) {
    nameThisThread("TDispThread");
    const RunningMark mark(handoffMutex, toCloser, runningThreads);
    const std::stop_callback wake(stop, [this] { wakeForStop(); });
    unsigned events = 0;
    bool dataDue = false;
    while (awaitPass(stop, events, dataDue)) {
        ++passes;
        if (!deviceLost) serviceDevice(events);
        {
            const std::lock_guard lock(handoffMutex);
            batchPending = false;
        }
        toReader.notify_one();
        checkWatches(stop);
        // Bytes not yet due wait for a later pass; awaitPass wakes for them in time.
        if (dataDue) checkData(stop);
        checkGone(stop);
    }
}

void TComPort::Impl::serviceDevice(unsigned events) {
    try {
        if ((events & lineevent::Hangup) != 0) throw comerr::deviceLost(dev->name(), EIO);
        if ((events & (lineevent::Break | lineevent::LineError)) != 0) {
            const std::lock_guard lock(statusMutex);
            lineErrors |= dev->takeLineErrors();
        }
        // Every pass, not only on an event: some drivers cannot tell of line changes, and none
        // tells when its receive buffer overflows.
        countLostBytes();
        const std::lock_guard lock(statusMutex);
        refreshLinesLocked();
    } catch (const AppError& e) {
        markLost(e);
    }
}

void TComPort::Impl::countLostBytes() {
    const std::uint64_t sinceOpen = dev->lostBytes();
    const std::lock_guard lock(statusMutex);
    if (sinceOpen <= deviceLostSeen) return;
    bytesLost += sinceOpen - deviceLostSeen;
    deviceLostSeen = sinceOpen;
}

std::size_t TComPort::Impl::takeBytes() {
    std::array<std::uint8_t, 1024> chunk{};
    std::size_t took = 0;
    for (;;) {
        std::size_t room = 0;
        {
            const std::lock_guard lock(rxMutex);
            room = rx.freeSpace();
        }
        if (room == 0) return took;  // the rest waits in the system's queue
        const std::size_t want = std::min(room, chunk.size());
        const std::size_t n = dev->readAvailable(std::span(chunk).first(want));
        if (n == 0) return took;
        // Stamped here, where the bytes arrive, so that a held-up user-interface thread changes
        // no time.
        const Arrival readAt = dev->lastReadTime();
        {
            const std::lock_guard lock(rxMutex);
            rx.append(std::span(chunk).first(n), readAt);
            received += n;
            lastRead = readAt;
        }
        took += n;
        // A short read took all there was: the next bytes are the next wait's, which saves a read
        // that would only find none.
        if (n < want) return took;
    }
}

void TComPort::Impl::checkWatches(std::stop_token stop) {
    int fired = 0;
    {
        const std::lock_guard lock(statusMutex);
        fired = watches.check(static_cast<std::uint8_t>(modemStatus & 0xF0));
    }
    for (int i = 0; i < fired && !stop.stop_requested(); ++i) deliver(modemEvent(), stop);
    if (fired > 0) {
        const std::lock_guard lock(statusMutex);
        watches.clearFired();
    }
}

void TComPort::Impl::checkData(std::stop_token stop) {
    {
        const std::lock_guard lock(handoffMutex);
        if (inFlight != 0) return;  // never two events outstanding
    }
    std::uint16_t count = 0;
    std::uint64_t announcedNow = 0;
    {
        const std::lock_guard lock(rxMutex);
        if (rx.unread() == 0 || received == announced) return;
        announced = received;
        announcedNow = announced;
        count = static_cast<std::uint16_t>(rx.unread());
    }
    {
        const std::lock_guard lock(handoffMutex);
        pacer.raised(EventPacer::Clock::now());
    }
    deliver(dataEvent(count, announcedNow), stop);
}

void TComPort::Impl::transmitLoop(std::stop_token stop) {
    nameThisThread("TOutThread");
    const RunningMark mark(handoffMutex, toCloser, runningThreads);
    std::vector<std::uint8_t> run;
    run.reserve(outSize);
    while (!stop.stop_requested()) {
        {
            std::unique_lock lock(txMutex);
            txCv.wait(lock, stop, [this] { return !tx.empty(); });
            if (stop.stop_requested()) return;
            const auto front = tx.frontRun();
            run.assign(front.begin(), front.end());
        }
        if (!deviceLost) {
            try {
                dev->write(run);
            } catch (const AppError& e) {
                markLost(e);
            }
        }
        const std::lock_guard lock(txMutex);
        if (deviceLost) {
            tx.clear();
        } else {
            tx.pop(run.size());
        }
    }
}

void TComPort::Impl::refreshLinesLocked() {
    if (lost) return;
    try {
        modemStatus = modemstatus::update(modemStatus, dev->modemLines());
    } catch (const AppError& e) {
        markLostLocked(e);
    }
}

void TComPort::Impl::markLostLocked(const AppError& why) {
    if (!lost) lost = why;
    deviceLost = true;
}

void TComPort::Impl::markLost(const AppError& why) {
    const std::lock_guard lock(statusMutex);
    markLostLocked(why);
}

bool TComPort::Impl::deviceUsable() {
    const std::lock_guard lock(statusMutex);
    if (!lost) return true;
    if (lostReported) return false;
    lostReported = true;
    throw *lost;
}

void TComPort::Impl::roomMade(bool wasFull) {
    if (wasFull && dev) dev->wake();
}
