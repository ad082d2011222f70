/*
 * Implements a scripted serial line and a SerialDevice that works on it. Both share one
 * ScriptedLine and guard it with its mutex `m`. The test's calls (feed, setModemLines, hangUp,
 * holdWrites) change that state and notify `changed`, which wakes the device's waits in waitEvent
 * and write. The device takes bytes from `input`, appends to `written` and counts overruns per
 * open. Pieces fed with a time bound each read, so each piece keeps its own arrival time. Every
 * device the factory makes shares the same line, so a second open while one is open fails with
 * EBUSY.
 */
#include "tests/support/ScriptedDevice.h"

#include "serial/ComErrors.h"
#include "serial/SerialDevice.h"

#include <algorithm>
#include <cerrno>

void ScriptedLine::feed(const QByteArray& bytes) {
    {
        const std::lock_guard lock(m);
        // With no limit the whole piece fits; otherwise the room is what is left under the limit,
        // and it is negative once the limit has been lowered below what is already queued.
        // Example: limit 8, 6 queued, 5 fed gives room 2, 2 bytes taken and 3 counted as overruns.
        const qsizetype room =
            queueLimit == 0 ? bytes.size() : static_cast<qsizetype>(queueLimit) - input.size();
        // Clamping keeps the bytes taken between 0 and the piece's size: a negative room takes
        // nothing and counts the whole piece as lost.
        const qsizetype taken = std::clamp<qsizetype>(room, 0, bytes.size());
        // A copy of its own: a shared buffer would be let go by the test's thread inside Qt, where
        // a thread checker cannot see the hand-over.
        input.append(bytes.constData(), taken);
        // The total is never reset; lostBytes subtracts the count seen at open, so each device
        // reports only what was lost since it opened.
        overruns += static_cast<std::uint64_t>(bytes.size() - taken);
    }
    changed.notify_all();
}

// Unlike feed, this ignores queueLimit and never counts an overrun.
void ScriptedLine::feedAt(const QByteArray& bytes, const Arrival& readAt) {
    {
        const std::lock_guard lock(m);
        input.append(bytes.constData(), bytes.size());
        // The offset is taken after the append, so it marks where this piece ends in `input`;
        // readAvailable moves every offset down by what it reads.
        stampedPieces.emplace_back(input.size(), readAt);
    }
    changed.notify_all();
}

QByteArray ScriptedLine::takeWritten() {
    const std::lock_guard lock(m);
    QByteArray out;
    // Swapping under the lock hands over everything written since the last call and leaves
    // `written` empty.
    out.swap(written);
    return out;
}

void ScriptedLine::setModemLines(std::uint8_t states) {
    {
        const std::lock_guard lock(m);
        // Bits outside modemline::All are dropped.
        lines = states & modemline::All;
        // The flag stays set until waitEvent reports it and clears it.
        modemEvent = true;
    }
    changed.notify_all();
}

void ScriptedLine::limitQueue(std::size_t bytes) {
    const std::lock_guard lock(m);
    queueLimit = bytes;
}

bool ScriptedLine::dtr() const {
    const std::lock_guard lock(m);
    return dtrOn;
}

bool ScriptedLine::rts() const {
    const std::lock_guard lock(m);
    return rtsOn;
}

std::size_t ScriptedLine::pendingInput() const {
    const std::lock_guard lock(m);
    return static_cast<std::size_t>(input.size());
}

void ScriptedLine::holdWrites(bool held) {
    {
        const std::lock_guard lock(m);
        writesHeld = held;
    }
    changed.notify_all();
}

void ScriptedLine::hangUp() {
    {
        const std::lock_guard lock(m);
        hungUp = true;
        // Unplugging as well makes the next open fail with ENOENT until plugBack.
        plugged = false;
    }
    changed.notify_all();
}

void ScriptedLine::plugBack() {
    const std::lock_guard lock(m);
    // Neither clears hungUp nor notifies: only the next successful open clears the hang-up.
    plugged = true;
}

bool ScriptedLine::isOpen() const {
    const std::lock_guard lock(m);
    return open;
}

int ScriptedLine::openCount() const {
    const std::lock_guard lock(m);
    return opens;
}

LineSettings ScriptedLine::settings() const {
    const std::lock_guard lock(m);
    return line;
}

namespace {
class ScriptedDevice : public SerialDevice {
  public:
    ScriptedDevice(std::shared_ptr<ScriptedLine> line, std::uint16_t comNumber)
        : line_(std::move(line)), name_(QStringLiteral("scripted:COM%1").arg(comNumber)) {}
    // close does nothing unless this device opened the line, so destroying one that never opened
    // leaves another device's open line alone.
    ~ScriptedDevice() override { ScriptedDevice::close(); }

    QString name() const override { return name_; }

    void open() override {
        const std::lock_guard lock(line_->m);
        // An injected failure is checked first and is used once: it is reset before the throw, so
        // the next open goes on to the plugged and busy checks.
        if (line_->failOpenWith != 0) {
            const int e = line_->failOpenWith;
            line_->failOpenWith = 0;
            throw comerr::openFailure(e, name_);
        }
        if (!line_->plugged) throw comerr::openFailure(ENOENT, name_);
        if (line_->open) throw comerr::openFailure(EBUSY, name_);
        line_->open = true;
        // A successful open ends an earlier hang-up, so waits, reads and writes work again.
        line_->hungUp = false;
        ++line_->opens;
        // Snapshot of the line's overrun total, against which lostBytes counts.
        overrunsAtOpen_ = line_->overruns;
        owner_ = true;
    }

    void close() override {
        {
            const std::lock_guard lock(line_->m);
            // Only the device that opened the line may mark it closed.
            if (!owner_) return;
            owner_ = false;
            line_->open = false;
        }
        line_->changed.notify_all();
    }

    // Queue sizes have no effect on the scripted line.
    void setQueueSizes(std::uint16_t, std::uint16_t) override {}

    void setLine(const LineSettings& settings) override {
        const std::lock_guard lock(line_->m);
        failIfGone();
        line_->line = settings;
    }
    void setDtr(bool on) override {
        const std::lock_guard lock(line_->m);
        failIfGone();
        line_->dtrOn = on;
    }
    void setRts(bool on) override {
        const std::lock_guard lock(line_->m);
        failIfGone();
        line_->rtsOn = on;
    }
    std::uint8_t modemLines() override {
        const std::lock_guard lock(line_->m);
        failIfGone();
        return line_->lines;
    }

    unsigned waitEvent(bool wantData) override {
        std::unique_lock lock(line_->m);
        // cancelled_ is never cleared, so after cancel every wait returns 0 at once. woken_ ends
        // one wait only.
        line_->changed.wait(lock, [&] {
            return cancelled_ || woken_ || line_->hungUp || line_->modemEvent ||
                   (wantData && !line_->input.isEmpty());
        });
        if (cancelled_) return 0;
        if (woken_) {
            woken_ = false;
            return 0;
        }
        // A hang-up wins over modem and data events and leaves modemEvent set for a later wait.
        if (line_->hungUp) return lineevent::Hangup;
        unsigned events = 0;
        if (line_->modemEvent) events |= lineevent::ModemChange;
        line_->modemEvent = false;
        // Data is reported only when the caller asked for it; otherwise waiting input does not end
        // the wait.
        if (wantData && !line_->input.isEmpty()) events |= lineevent::RxChar;
        return events;
    }

    void wake() override {
        {
            const std::lock_guard lock(line_->m);
            woken_ = true;
        }
        line_->changed.notify_all();
    }
    void cancel() override {
        {
            const std::lock_guard lock(line_->m);
            cancelled_ = true;
        }
        line_->changed.notify_all();
    }

    // Example: 10 bytes queued with stamped pieces ending at 4 and 10, and room for 16: n is cut
    // to 4 and the first piece's time is kept; the offsets become 0 and 6 and the first is popped,
    // so the next read returns 6 bytes with the second time. Bytes fed unstamped ahead of a
    // stamped piece come out with that piece and its time.
    std::size_t readAvailable(std::span<std::uint8_t> into) override {
        const std::lock_guard lock(line_->m);
        failIfGone();
        auto& pieces = line_->stampedPieces;
        std::size_t n = std::min(into.size(), static_cast<std::size_t>(line_->input.size()));
        // Cleared first, so a read with no stamped piece leaves lastReadTime falling back to the
        // clock.
        line_->lastRead.reset();
        if (!pieces.empty()) {
            // A stamped piece is handed on whole and alone, with its own time.
            n = std::min(n, static_cast<std::size_t>(pieces.front().first));
            line_->lastRead = pieces.front().second;
        }
        std::copy_n(line_->input.constData(), n, reinterpret_cast<char*>(into.data()));
        line_->input.remove(0, static_cast<qsizetype>(n));
        for (auto& piece : pieces) piece.first -= static_cast<qsizetype>(n);
        while (!pieces.empty() && pieces.front().first <= 0) pieces.pop_front();
        return n;
    }

    Arrival lastReadTime() override {
        const std::lock_guard lock(line_->m);
        return line_->lastRead.value_or(arrival::now());
    }

    // No lock here: pendingInput takes `m` itself.
    std::size_t waitingInDevice() override { return line_->pendingInput(); }

    void write(std::span<const std::uint8_t> bytes) override {
        {
            std::unique_lock lock(line_->m);
            // While writes are held the write waits. A cancel or hang-up ends the wait; after a
            // hang-up failIfGone throws and nothing is written.
            line_->changed.wait(lock,
                                [&] { return !line_->writesHeld || cancelled_ || line_->hungUp; });
            failIfGone();
            line_->written.append(reinterpret_cast<const char*>(bytes.data()),
                                  static_cast<qsizetype>(bytes.size()));
        }
        line_->changed.notify_all();
    }

    void discardInput() override {
        const std::lock_guard lock(line_->m);
        // Stamped pieces go with the input, or their offsets would point past the emptied buffer.
        line_->input.clear();
        line_->stampedPieces.clear();
    }

    // The scripted line never reports line errors.
    unsigned takeLineErrors() override { return 0; }

    std::uint64_t lostBytes() override {
        const std::lock_guard lock(line_->m);
        return line_->overruns - overrunsAtOpen_;
    }

  private:
    // The caller holds the line's lock.
    void failIfGone() const {
        // A hung-up line makes every guarded call throw a device-lost error with EIO.
        if (line_->hungUp) throw comerr::deviceLost(name_, EIO);
    }

    std::shared_ptr<ScriptedLine> line_;
    QString name_;
    bool owner_ = false;
    bool woken_ = false;
    bool cancelled_ = false;
    std::uint64_t overrunsAtOpen_ = 0;
};
}  // namespace

// The line is captured by shared pointer, so all devices made by the factory work on the one line;
// the port number only goes into the device's name.
TComPort::DeviceFactory scriptedFactory(std::shared_ptr<ScriptedLine> line) {
    return [line](std::uint16_t comNumber) -> std::unique_ptr<SerialDevice> {
        return std::make_unique<ScriptedDevice>(line, comNumber);
    };
}
