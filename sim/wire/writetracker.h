#pragma once
// Follows each frame's bytes through the pieces the pseudo-terminal is handed, so that the run
// knows when a frame's first and last byte came off the wire: what the time log writes and what
// an answer's pause counts from. A frame the line carried byte by byte is timed on the wire
// (one character time a byte from when its chunk started, and any pause inside it), whatever
// piece the receiver later hands it on in; a block meant to arrive at once (a stall, a replay)
// by the writes that carried it.
#include "sim/wire/handover.h"
#include "sim/wire/linepacer.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace sim {

class WriteTracker {
  public:
    using Time = LinePacer::Time;

    struct Sent {
        std::uint64_t id;  // 0: bytes that belong to no frame of the bus (garbage, a replay)
        QString tag;
        QByteArray bytes;
        Time first;
        Time last;
    };

    // Bytes handed to the line next, in the order they are handed on.
    void add(std::uint64_t id, const QString& tag, const QByteArray& bytes);
    // The bytes added since the last call went on the wire as one chunk from `start`, the line
    // falling quiet as `pause` says.
    void onWire(Time start, LinePause pause);
    // The bytes added since the last call arrive at once: their writes time them.
    void atOnce() { unplaced_ = 0; }
    // `count` bytes went to the pseudo-terminal at `at`: the frames they complete.
    std::vector<Sent> wrote(qsizetype count, Time at);
    void clear() {
        pending_.clear();
        unplaced_ = 0;
    }

  private:
    struct Pending {
        std::uint64_t id;
        QString tag;
        QByteArray bytes;
        qsizetype left;
        std::optional<Time> first;
        std::optional<Time> wireFirst;  // when its first and last byte came off the wire
        std::optional<Time> wireLast;
    };
    std::deque<Pending> pending_;
    std::size_t unplaced_ = 0;  // the newest entries, not yet given their wire times
};

// A line of the time log: "<first µs> <last µs> <tag> <hex>", the hex as upper-case pairs
// with one blank between them.
QString timesLine(std::int64_t firstUs, std::int64_t lastUs, const QString& tag,
                  const QByteArray& bytes);

}  // namespace sim
