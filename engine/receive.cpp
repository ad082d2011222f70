// The ports' data-available handler: bytes into the receive ring of their wire, frames out of it.
// A line heard on one wire dispatches each frame as its ring cuts it; the two wires of a pair are
// merged by arrival time first (pair.cpp).
#include "decode/synctally.h"
#include "engine/LineEngine.h"
#include "link/ring.h"
#include "timing/model.h"

namespace engine {

void LineEngine::serialTriggerAvail(TComPort* CP, std::uint16_t Count) {
    if (CP == serial2) {
        receive(*serial2, RxMachine, Wire::Machine, Count);
    } else {
        receive(*serial, Rx, paired() ? Wire::Controller : Wire::Both, Count);
    }
    if (paired()) mergedue();
    notelost();
}

// Every byte the component announces is read, however many piled up while this thread was held
// up: the ring cuts its complete frames before it takes a byte on a full ring, so a pile of any
// size goes through it without a good frame being dropped to make room. Each byte carries the
// moment the component read it off the line, so a hold-up here changes no time.
void LineEngine::receive(TComPort& port, ring::Receiver& rx, Wire wire, std::uint16_t Count) {
    const ring::State state = rx.state();
    const auto dropped = [this, wire](std::uint8_t byte, const Arrival& at) {
        arrived(Arriving{{}, byte, at, wire, true});
    };
    const auto good = [this, wire](const ReceivedFrame& f) {
        ReceivedFrame onWire = f;
        onWire.wire = wire;
        arrived(Arriving{onWire, 0, f.last, wire, false});
    };
    for (int i = 0; i < Count; ++i) {
        const TComPort::ReceivedByte b = port.ReadStamped();
        // The piece's last byte carries its size and the time of the read, before any frame
        // it ends is dispatched.
        if (b.pieceSize != 0) {
            if (Timing) Timing->takePiece(b.pieceSize, b.at);
            for (const auto& tap : PieceTaps) tap(b.pieceSize, b.at);
        }
        ring::store(state, b.value, b.at, good, dropped);
    }
    ring::cut(state, good, dropped);
}

// A line on one wire goes on at once; a pair's wires wait to be merged.
void LineEngine::arrived(const Arriving& a) {
    if (paired()) {
        (a.wire == Wire::Machine ? waitingMachine_ : waitingController_).push_back(a);
    } else if (a.dropped) {
        takedropped(a.byte, a.at, a.wire);
    } else {
        dispatchframe(a.frame);
    }
}

// Line noise shows only in the count; idle 0x00 bytes are no error. Counted before it is traced,
// so that a failing trace file cannot lose the count; a dropped byte is a line of its own in the
// trace-all: two digits, unlike a frame's line.
void LineEngine::takedropped(std::uint8_t byte, const Arrival& at, Wire wire) {
    if (byte != 0x00) {
        ++Rx.errorCount;
        display.setText(Text::aciaerr, QString::number(Rx.errorCount));
    }
    if (Timing) Timing->takeDropped(at);
    recordDropped(byte, at, wire);
    for (const auto& tap : DroppedTaps) tap(byte, at);
    if (traceAllOn()) traceLine(marked(frame::hex2(byte), wire));
}

// Bytes the device overran with while this thread was held up for longer than the buffers hold
// cannot be framed or traced; they are counted on the error count's hint, so that a gap in the
// traffic is never silent.
void LineEngine::notelost() {
    const std::uint64_t lost = bytesLost();
    if (lost == 0) return;
    display.setText(Text::aciaerrHint,
                    QStringLiteral("%1 bytes lost before they could be read").arg(lost));
}

std::uint64_t LineEngine::bytesLost() const {
    if (NoPort) return ReplayLost;
    return serial->BytesLost() + (serial2 != nullptr ? serial2->BytesLost() : 0);
}

// The good frame the receive ring cut: dispatched (it is the frame in hand meanwhile), decoded
// once into typed values, then handed with them to everything that keeps something of it.
void LineEngine::dispatchframe(const ReceivedFrame& f) {
    Rx.hold(f);
    wireInHand_ = f.wire;
    if (keeps_.decoding) parseinput();
    const decode::DecodedFrame decoded{Parsed.name, decode::syncTally(f.bytes, f.length)};
    feedTaps(f, decoded);
    if (FrameTaps.empty()) return;
    const Changes changed = display.takeChanges();
    const FrameSeen seen{f, decoded, changed};
    for (const auto& tap : FrameTaps) tap(seen);
}

void LineEngine::clearrx() {
    const auto discard = [this](std::uint8_t byte, const Arrival& /*at*/) {
        if (traceAllOn()) traceLine(frame::hex2(byte));
    };
    ring::discardAll(Rx.state(), discard);
    ring::discardAll(RxMachine.state(), discard);
}

}  // namespace engine
