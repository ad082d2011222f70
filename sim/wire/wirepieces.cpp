#include "sim/wire/wirepieces.h"

#include <algorithm>

namespace sim {

void WirePieces::add(const QByteArray& chunk, Time now, bool whole, Pause pause) {
    if (chunk.isEmpty()) return;
    const Time start = pieces_.empty() ? now : std::max(now, pieces_.back().due);
    if (whole) {
        pieces_.push_back({chunk, start});
        return;
    }
    const bool paused = pause.length > Time(0) && pause.after > 0 && pause.after < chunk.size();
    if (fifo_ <= 0) {
        // Each part at once, the second once the pause is over.
        if (!paused) {
            pieces_.push_back({chunk, start});
            return;
        }
        pieces_.push_back({chunk.first(pause.after), start});
        pieces_.push_back({chunk.sliced(pause.after), start + pause.length});
        return;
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
}

WirePieces::Time WirePieces::firstLag(int bytes) const {
    return fifo_ <= 0 ? Time(0) : LinePacer::wireTime(std::min(bytes, fifo_));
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
