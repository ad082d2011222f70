// The port's data-available handler: bytes into the receive ring, frames out of it.
#include "decode/synctally.h"
#include "engine/LineEngine.h"
#include "link/ring.h"
#include "timing/model.h"

namespace engine {

// Every byte the component announces is read, however many piled up while this thread was held
// up: the ring cuts its complete frames before it takes a byte on a full ring, so a pile of any
// size goes through it without a good frame being dropped to make room. Each byte carries the
// moment the component read it off the line, so a hold-up here changes no time.
void LineEngine::serialTriggerAvail(TComPort* /*CP*/, std::uint16_t Count) {
    const ring::State rx = Rx.state();
    const auto dropped = [this](std::uint8_t byte, const Arrival& at) { takedropped(byte, at); };
    const auto good = [this](const ReceivedFrame& f) { dispatchframe(f); };
    for (int i = 0; i < Count; ++i) {
        const TComPort::ReceivedByte b = serial->ReadStamped();
        // The piece's last byte carries its size and the time of the read, before any frame
        // it ends is dispatched.
        if (b.pieceSize != 0) {
            if (Timing) Timing->takePiece(b.pieceSize, b.at);
            for (const auto& tap : PieceTaps) tap(b.pieceSize, b.at);
        }
        ring::store(rx, b.value, b.at, good, dropped);
    }
    ring::cut(rx, good, dropped);
    notelost();
}

// Line noise shows only in the count; idle 0x00 bytes are no error. Counted before it is traced,
// so that a failing trace file cannot lose the count; a dropped byte is a line of its own in the
// trace-all: two digits, unlike a frame's line.
void LineEngine::takedropped(std::uint8_t byte, const Arrival& at) {
    if (byte != 0x00) {
        ++Rx.errorCount;
        display.setText(Text::aciaerr, QString::number(Rx.errorCount));
    }
    if (Timing) Timing->takeDropped(at);
    recordDropped(byte, at);
    for (const auto& tap : DroppedTaps) tap(byte, at);
    if (traceAllOn()) traceLine(frame::hex2(byte));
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
    return NoPort ? ReplayLost : serial->BytesLost();
}

// The good frame the receive ring cut: dispatched (it is the frame in hand meanwhile), decoded
// once into typed values, then handed with them to everything that keeps something of it.
void LineEngine::dispatchframe(const ReceivedFrame& f) {
    Rx.hold(f);
    if (keeps_.decoding) parseinput();
    const decode::DecodedFrame decoded{Parsed.name, decode::syncTally(f.bytes, f.length)};
    feedTaps(f, decoded);
    if (FrameTaps.empty()) return;
    const Changes changed = display.takeChanges();
    const FrameSeen seen{f, decoded, changed};
    for (const auto& tap : FrameTaps) tap(seen);
}

void LineEngine::clearrx() {
    ring::discardAll(Rx.state(), [this](std::uint8_t byte, const Arrival& /*at*/) {
        if (traceAllOn()) traceLine(frame::hex2(byte));
    });
}

}  // namespace engine
