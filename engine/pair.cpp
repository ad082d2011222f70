// The two wires of a point-to-point link, heard through a Y-cable and two receivers: the
// controller's wire on the engine's port, the machine's on a second one. Each wire's ring cuts its
// own frames; they are merged by arrival time (the last byte's) into one line. A frame goes on
// only once the other wire cannot bring an earlier one any more: its port holds no byte read
// before it, and no byte dated before it can still come off the device.
#include "engine/LineEngine.h"
#include "serial/FailureEdge.h"

#include <QTimer>

#include <algorithm>

namespace engine {

namespace {
// The bytes of a piece are dated back from the moment it was read, one character apart: a piece
// read a little after a frame of the other wire may still hold bytes that came before it.
// Generous against the 56-byte pieces of an adapter that hands on every 16 ms.
constexpr std::int64_t SettleUs = 50'000;
}  // namespace

void LineEngine::pairWith(std::uint16_t machinePort) {
    if (serial2 == nullptr) {
        serial2 = new TComPort(this);
        serial2->setObjectName(QStringLiteral("serial2"));
        if (devices_) serial2->setDeviceFactory(devices_);
        serial2->setBaud(serial->Baud());
        serial2->setDTR(false);
        serial2->setAutoOpen(false);
        serial2->OnTriggerAvail = [this](TComPort* cp, std::uint16_t count) {
            serialTriggerAvail(cp, count);
        };
        mergeTimer_ = new QTimer(this);
        mergeTimer_->setSingleShot(true);
        edge::connect(mergeTimer_, &QTimer::timeout, this, [this] {
            mergedue();
            if (onLateMerge) onLateMerge();
        });
    }
    serial2->setParity(serial->Parity());
    serial2->setComNumber(machinePort);
}

bool LineEngine::paired() const {
    return serial2 != nullptr && (serial2->Open() || NoPort);
}

// How far a wire's frames are known: up to its oldest byte the handler has not read, and no closer
// to now than a piece can reach back; while its device holds bytes not read off it yet (the
// reading thread held up), only up to the last read.
Arrival LineEngine::wireSeenUpTo(const TComPort& port) const {
    Arrival upTo = arrival::now().earlierBy(SettleUs);
    const auto earlier = [&upTo](const std::optional<Arrival>& a) {
        if (a && a->monoUs < upTo.monoUs) upTo = *a;
    };
    earlier(port.OldestUnread());
    // A device that holds bytes before its first read knows nothing of the line yet.
    if (port.BytesInDevice()) earlier(port.LastRead().value_or(Arrival{}));
    return upTo;
}

void LineEngine::mergedue() {
    for (;;) {
        const bool controllerFirst =
            !waitingController_.empty() &&
            (waitingMachine_.empty() ||
             waitingController_.front().at.monoUs <= waitingMachine_.front().at.monoUs);
        std::deque<Arriving>& from = controllerFirst ? waitingController_ : waitingMachine_;
        if (from.empty()) return;
        const std::deque<Arriving>& other = controllerFirst ? waitingMachine_ : waitingController_;
        // A frame waiting on the other wire is later; a wire with none waiting may still bring
        // an earlier one.
        if (other.empty()) {
            const TComPort& otherPort = controllerFirst ? *serial2 : *serial;
            const Arrival seen = wireSeenUpTo(otherPort);
            if (from.front().at.monoUs > seen.monoUs) {
                const auto waitMs = (from.front().at.monoUs - seen.monoUs) / 1000 + 1;
                mergeTimer_->start(
                    static_cast<int>(std::min<std::int64_t>(waitMs, SettleUs / 1000)));
                return;
            }
        }
        const Arriving next = from.front();
        from.pop_front();
        if (next.dropped) {
            takedropped(next.byte, next.at, next.wire);
        } else {
            dispatchframe(next.frame);
        }
    }
}

}  // namespace engine
