/*
 * Queues frames in the order their bytes are handed on, stamps the newest with wire times once
 * their chunk is placed, and in wrote consumes byte counts from the front to report the frames
 * they finish. Each chunk's add calls must come before its onWire or atOnce.
 */
#include "sim/wire/writetracker.h"

#include <algorithm>

namespace sim {

void WriteTracker::add(std::uint64_t id, const QString& tag, const QByteArray& bytes) {
    if (bytes.isEmpty()) return;
    pending_.push_back({id, tag, bytes, bytes.size(), std::nullopt, std::nullopt, std::nullopt});
    ++unplaced_;
}

void WriteTracker::onWire(Time start, LinePause pause) {
    // A byte is off the wire one character time after it started, later by the pause if that
    // came before it.
    const auto offWire = [&](qsizetype byteCount) {
        return start + LinePacer::wireTime(static_cast<int>(byteCount)) +
               (pause.after > 0 && byteCount > pause.after ? pause.length : Time(0));
    };
    qsizetype offset = 0;
    // Only the last unplaced_ entries belong to this chunk; the min keeps the start index from
    // wrapping below zero.
    for (std::size_t i = pending_.size() - std::min(unplaced_, pending_.size());
         i < pending_.size(); ++i) {
        Pending& p = pending_[i];
        // E.g. a 3-byte frame at offset 0 gets its first byte one character time after start and
        // its last three.
        p.wireFirst = offWire(offset + 1);
        p.wireLast = offWire(offset + p.bytes.size());
        offset += p.bytes.size();
    }
    unplaced_ = 0;
}

std::vector<WriteTracker::Sent> WriteTracker::wrote(qsizetype count, Time at) {
    std::vector<Sent> done;
    while (count > 0 && !pending_.empty()) {
        Pending& p = pending_.front();
        if (!p.first) p.first = at;
        const qsizetype n = std::min(count, p.left);
        p.left -= n;
        count -= n;
        // An unfinished frame stays at the front with its first write time and ends the loop.
        if (p.left > 0) break;
        done.push_back(
            {p.id, p.tag, p.bytes, p.wireFirst.value_or(*p.first), p.wireLast.value_or(at)});
        pending_.pop_front();
    }
    return done;
}

QString timesLine(std::int64_t firstUs, std::int64_t lastUs, const QString& tag,
                  const QByteArray& bytes) {
    QString line = QStringLiteral("%1 %2 %3").arg(firstUs).arg(lastUs).arg(tag);
    for (const char b : bytes)
        line +=
            QStringLiteral(" %1")
                .arg(static_cast<unsigned>(static_cast<unsigned char>(b)), 2, 16, QLatin1Char('0'))
                .toUpper();
    return line;
}

}  // namespace sim
