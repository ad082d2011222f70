/*
 * Models a USB serial adapter's output: add queues each chunk as timed arrivals, one per byte
 * unless whole, and writeDue drains them at latency-timer ticks into packets. nextDue and
 * lastPiece_ keep pieces at least Latency apart, so `now` should only advance between calls.
 */
#include "sim/wire/usbpieces.h"

#include <algorithm>

namespace sim {

namespace {
// The first tick of the latency timer at or after `t`.
UsbPieces::Time tickFrom(UsbPieces::Time t) {
    // Rounds up to a whole tick: with Latency 16 ms, t = 17 ms gives 2 ticks, so 32 ms, while t =
    // 16 ms stays at 16 ms.
    const auto ticks = (t + UsbPieces::Latency - UsbPieces::Time(1)) / UsbPieces::Latency;
    return ticks * UsbPieces::Latency;
}
}  // namespace

UsbPieces::Time UsbPieces::add(const QByteArray& chunk, Time now, bool whole, Pause pause) {
    if (chunk.isEmpty()) return now;
    // A chunk never starts before the last queued arrival, so the deque stays in time order.
    const Time start = arrivals_.empty() ? now : std::max(now, arrivals_.back().at);
    if (whole) {
        arrivals_.push_back({chunk, start});
        return start;
    }
    for (qsizetype at = 0; at < chunk.size(); ++at) {
        const Time held = at >= pause.after ? pause.length : Time(0);
        arrivals_.push_back(
            {chunk.mid(at, 1), start + LinePacer::wireTime(static_cast<int>(at + 1)) + held});
    }
    return start;
}

void UsbPieces::writeDue(Time now, const Write& write) {
    while (!arrivals_.empty() && nextDue() <= now) {
        const Time tick = nextDue();
        QByteArray piece;
        while (!arrivals_.empty() && arrivals_.front().at <= tick) {
            const QByteArray& next = arrivals_.front().bytes;
            // The check needs a non-empty piece, so a block larger than a packet still goes,
            // alone.
            if (!piece.isEmpty() && piece.size() + next.size() > PacketBytes) break;
            piece += next;
            arrivals_.pop_front();
        }
        lastPiece_ = tick;
        write(piece);
    }
}

UsbPieces::Time UsbPieces::nextDue() const {
    if (arrivals_.empty()) return Time::max();
    const Time due = tickFrom(arrivals_.front().at);
    return lastPiece_ ? std::max(due, *lastPiece_ + Latency) : due;
}

}  // namespace sim
