#pragma once
// A frame the bus puts on the line, with who sends it and how it is timed against the frames
// around it. The line keeps the bus's order except where a late answer lets others go first.
#include "sim/model/timing.h"

#include <QByteArray>
#include <QString>

namespace sim {

enum class Sender : std::uint8_t { Controller, Machine, Synchroniser };

struct Outgoing {
    QByteArray bytes;
    Sender from = Sender::Synchroniser;
    int machine = 0;  // 1 to 6 when a machine answers
    // An answer: the first one starts `pause` after the last byte of the command before it, the
    // others of the same command straight after it.
    bool answer = false;
    // A controller's command: starts no sooner than `pause` after its previous command was
    // answered (or the controller gave up waiting).
    Delay pause{0};
    Delay gap{0};       // the line pauses this long after the frame's second byte
    bool late = false;  // an answer later than the usual delay
    bool nak = false;   // a NAK for a bad checksum the controller follows at once
    bool soon = false;  // the controller's command straight after such a NAK

    // Who sent it: ctl, A to F or sync, then +late, +gap, +nak, +soon as they apply.
    QString tag() const;
};

}  // namespace sim
