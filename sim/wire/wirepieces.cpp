#include "sim/wire/wirepieces.h"

#include <algorithm>

namespace sim {

WirePieces::Time WirePieces::add(const QByteArray& chunk, Time now, bool whole, Pause pause) {
    if (chunk.isEmpty()) return now;
    const Time start = pieces_.empty() ? now : std::max(now, pieces_.back().due);
    if (whole) {
        pieces_.push_back({chunk, start});
        return start;
    }
    const bool paused = pause.length > Time(0) && pause.after > 0 && pause.after < chunk.size();
    const auto offWire = [start](qsizetype bytes) {
        return start + LinePacer::wireTime(static_cast<int>(bytes));
    };
    if (fifo_ <= 0) {
        // Each part once its last byte is off the wire, as a receiver that hands on at once
        // would: a pseudo-terminal takes the whole write at the moment it is made.
        if (!paused) {
            pieces_.push_back({chunk, offWire(chunk.size())});
            return start;
        }
        pieces_.push_back({chunk.first(pause.after), offWire(pause.after)});
        pieces_.push_back({chunk.sliced(pause.after), offWire(chunk.size()) + pause.length});
        return start;
    }
    // A piece never spans the pause: the FIFO hands on what it holds when the line falls quiet.
    qsizetype at = 0;
    while (at < chunk.size()) {
        qsizetype end = std::min(chunk.size(), at + fifo_);
        if (paused && at < pause.after && end > pause.after) end = pause.after;
        const Time held = paused && end > pause.after ? pause.length : Time(0);
        pieces_.push_back(
            {chunk.mid(at, end - at), start + LinePacer::wireTime(static_cast<int>(end)) + held});
        at = end;
    }
    return start;
}

void WirePieces::writeDue(Time now, const Write& write) {
    while (!pieces_.empty() && pieces_.front().due <= now) {
        write(pieces_.front().bytes);
        pieces_.pop_front();
    }
}

WirePieces::Time WirePieces::nextDue() const {
    return pieces_.empty() ? Time::max() : pieces_.front().due;
}

}  // namespace sim
