#pragma once
// Follows each frame's bytes through the pieces the pseudo-terminal is handed, so that the run
// knows when a frame's first and last byte went out: what the time log writes and what an
// answer's pause counts from.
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
    // `count` bytes went to the pseudo-terminal at `at`: the frames they complete.
    std::vector<Sent> wrote(qsizetype count, Time at);
    void clear() { pending_.clear(); }

  private:
    struct Pending {
        std::uint64_t id;
        QString tag;
        QByteArray bytes;
        qsizetype left;
        std::optional<Time> first;
    };
    std::deque<Pending> pending_;
};

// A line of the time log: "<first µs> <last µs> <tag> <hex>", the hex as upper-case pairs
// with one blank between them.
QString timesLine(std::int64_t firstUs, std::int64_t lastUs, const QString& tag,
                  const QByteArray& bytes);

}  // namespace sim
