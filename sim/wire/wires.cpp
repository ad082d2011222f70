/*
 * Keeps one receiver and one WriteTracker per wire and routes every call by wire index: add
 * records a frame's bytes, handOn places the chunk on the receiver and tells the tracker how to
 * time it, writeDue drains each receiver, and wrote turns what a reader got back into finished
 * frames.
 */
#include "sim/wire/wires.h"

#include <algorithm>

namespace sim {

Wires::Wires(int count, bool usb, int fifo) {
    // A count below 1 still gives one wire.
    for (int i = 0; i < std::max(count, 1); ++i) wires_.push_back({makeHandover(usb, fifo), {}});
}

std::size_t Wires::of(const Outgoing& frame) const {
    // With one wire both senders map to index 0.
    return frame.from == Sender::Controller ? 0 : wires_.size() - 1;
}

QString Wires::name(std::size_t wire) {
    return QChar(QLatin1Char(static_cast<char>('A' + wire)));
}

QString Wires::logLine(std::size_t wire, const QString& line) const {
    if (wires_.size() < 2) return line;
    return name(wire) + QLatin1Char(' ') + line;
}

void Wires::add(std::size_t wire, std::uint64_t id, const QString& tag, const QByteArray& bytes) {
    wires_[wire].tracker.add(id, tag, bytes);
}

Wires::Time Wires::handOn(std::size_t wire, const QByteArray& chunk, Time now, bool whole,
                          LinePause pause) {
    Wire& w = wires_[wire];
    const Time start = w.receiver->add(chunk, now, whole, pause);
    if (whole) {
        // A whole chunk's frames are timed later by the writes that carry them, the others from
        // the start the receiver chose.
        w.tracker.atOnce();
    } else {
        w.tracker.onWire(start, pause);
    }
    return start;
}

void Wires::writeDue(Time now, const Write& write) {
    // Each wire's due pieces all go before the next wire's; they are not interleaved by time.
    for (std::size_t i = 0; i < wires_.size(); ++i)
        wires_[i].receiver->writeDue(now, [&](const QByteArray& piece) { write(i, piece); });
}

std::vector<WriteTracker::Sent> Wires::wrote(std::size_t wire, qsizetype count, Time at) {
    return wires_[wire].tracker.wrote(count, at);
}

Wires::Time Wires::nextDue() const {
    Time next = Time::max();
    for (const Wire& w : wires_) next = std::min(next, w.receiver->nextDue());
    return next;
}

void Wires::clear() {
    for (Wire& w : wires_) {
        w.receiver->clear();
        w.tracker.clear();
    }
}

}  // namespace sim
