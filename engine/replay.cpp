// Playing a capture instead of a port: every record in order through the same dispatch and
// dropped-byte path as the live line. A frame keeps the capture's times on both clocks (a file has
// only the wall clock), so the differences the timing model and the sync history measure are
// those the live run measured.
#include "engine/LineEngine.h"
#include "timing/model.h"

#include <algorithm>

namespace engine {

namespace {

ReceivedFrame toFrame(const capture::Record& r) {
    ReceivedFrame f;
    const auto n = std::min<qsizetype>(r.bytes.size(), static_cast<qsizetype>(f.bytes.size()));
    std::copy_n(r.bytes.constData(), n, reinterpret_cast<char*>(f.bytes.data()));
    f.length = static_cast<int>(n);
    f.first = r.first;
    f.last = r.last;
    f.longestGapUs = r.longestGapUs;
    f.wire = r.wire;
    return f;
}

// The bytes of one read are dated one character apart back from the moment of the read
// (link/arrival.h): a record whose first byte comes exactly one character after the one before
// came in the same read. The capture keeps no reads, so this is how the timing model's
// resolution sees the pieces the live run saw.
bool sameRead(const capture::Record& before, const capture::Record& next) {
    const std::int64_t apart = next.first.monoUs - before.last.monoUs;
    return apart == arrival::CharacterNs / 1000 || apart == arrival::CharacterNs / 1000 + 1;
}

}  // namespace

void LineEngine::startPlay() {
    recorder_ = nullptr;
    serial->setOpen(false);
    if (serial2 != nullptr) serial2->setOpen(false);
    NoPort = true;
    ReplayLost = 0;
    heldRecord_.reset();
    pieceBytes_ = 0;
}

// One record is held back until the next shows whether the device's piece ended with it.
void LineEngine::play(const capture::Record& r) {
    if (heldRecord_) {
        playHeld(!sameRead(*heldRecord_, r));
        *heldRecord_ = r;
        return;
    }
    // The sync history's times count from the capture's first record, as live from start-up.
    SyncStart = r.first;
    heldRecord_ = std::make_unique<capture::Record>(r);
}

void LineEngine::endPlay() {
    if (!heldRecord_) return;
    playHeld(true);
    heldRecord_.reset();
}

void LineEngine::playHeld(bool endsPiece) {
    const capture::Record& r = *heldRecord_;
    ReplayLost += r.driverLostBefore;
    ReplayEnd = r.last;
    pieceBytes_ += static_cast<std::size_t>(r.bytes.size());
    if (endsPiece) {
        const auto size = static_cast<std::uint16_t>(pieceBytes_);
        if (Timing) Timing->takePiece(size, r.last);
        for (const auto& tap : PieceTaps) tap(size, r.last);
        pieceBytes_ = 0;
    }
    if (r.kind == capture::Kind::Dropped) {
        if (!r.bytes.isEmpty()) takedropped(static_cast<std::uint8_t>(r.bytes[0]), r.last, r.wire);
    } else {
        dispatchframe(toFrame(r));
    }
    notelost();
}

}  // namespace engine
