#pragma once
// The wires the bus is heard on. One wire carries the whole bus, as a receiver on a shared line
// hears it. Two are the wiring of a controller cabled straight to its machine, heard through a
// Y-cable: wire A carries what the controller sends, wire B what the machine side sends (answers,
// tallies). Each wire has its own receiver handing its bytes on and its own times, and the logs
// say which wire a line belongs to.
#include "sim/model/outgoing.h"
#include "sim/wire/handover.h"
#include "sim/wire/writetracker.h"

#include <functional>
#include <memory>
#include <vector>

namespace sim {

class Wires {
  public:
    using Time = LinePacer::Time;
    using Write = std::function<void(std::size_t wire, const QByteArray& piece)>;

    // `count` 1 or 2; `usb` and `fifo` the receiver of each, as makeHandover takes them.
    Wires(int count, bool usb, int fifo);

    std::size_t size() const { return wires_.size(); }
    // The wire a frame goes on: the controller's on the first, the others on the last.
    std::size_t of(const Outgoing& frame) const;
    // "A" or "B".
    static QString name(std::size_t wire);
    // A line of a log, as the line of that wire: itself on one wire, after the wire's name and a
    // blank on two.
    QString logLine(std::size_t wire, const QString& line) const;

    // Bytes handed to the wire next (WriteTracker::add).
    void add(std::size_t wire, std::uint64_t id, const QString& tag, const QByteArray& bytes);
    // The chunk made of them, to the wire's receiver (Handover::add); its frames are timed by
    // it. Returns when it starts on the wire.
    Time handOn(std::size_t wire, const QByteArray& chunk, Time now, bool whole, LinePause pause);
    // Every piece due by `now`, wire by wire, in order.
    void writeDue(Time now, const Write& write);
    // `count` bytes of the wire went to its reader at `at`: the frames they complete.
    std::vector<WriteTracker::Sent> wrote(std::size_t wire, qsizetype count, Time at);
    // When the next piece of any wire is due; Time::max() when none waits.
    Time nextDue() const;
    // Forgets what has not gone yet on any wire.
    void clear();

  private:
    struct Wire {
        std::unique_ptr<Handover> receiver;
        WriteTracker tracker;
    };
    std::vector<Wire> wires_;
};

}  // namespace sim
