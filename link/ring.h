#pragma once
// The 32-byte receive ring and the cutting of frames out of it.
//
//   ring  [ . . . . C1 C2 D0 .. CS . . . ]     indices run 0..31 and wrap
//                   ^tail          ^head       unread = (head - tail) & 0x1F
//
// The byte at the read index is always taken as a CMD1. A frame is judged only once all the
// bytes its CMD1 announces are unread; a bad checksum drops exactly that one byte and the next
// one is tried. Equal indices mean an empty ring, so at most 31 bytes are unread. An event may
// bring any number of bytes on top of 17 of a partial frame: when a byte arrives on a full ring,
// the frames already complete are cut first (31 unread bytes always hold a whole frame to judge),
// so unread bytes are never overwritten and a good frame is never thrown away to make room.
//
// The main window owns a `Receiver`; these functions work on references to its parts so that the
// window, the tests and the fuzzers share one frame cutter. Every byte in the ring keeps the
// moment it came, and a good frame is handed on as one value with its bytes and times.
#include "link/arrival.h"
#include "link/frame.h"
#include "link/receivedframe.h"

#include <array>
#include <cstdint>
#include <utility>

namespace ring {

inline constexpr int Size = 32;
inline constexpr int Mask = Size - 1;
inline constexpr int MaxUnread = Size - 1;

using Bytes = std::array<std::uint8_t, Size>;
using Times = std::array<Arrival, Size>;

constexpr int advance(int index, int by = 1) {
    return (index + by) & Mask;
}
constexpr int unread(int head, int tail) {
    return (head - tail) & Mask;
}

struct State {
    Bytes& ring;
    Times& times;
    int& head;
    int& tail;
    // The frame at the read index as last judged: its bytes (checksum included) and length; for
    // a good frame also its times. Bytes past its length are those of earlier judgements.
    ReceivedFrame& judged;
};

// The receive state of the main window: the ring and its times, its indices, the frame last
// judged, the frame being dispatched (`frame`/`length`, valid while it is dispatched, and when its
// last byte came), and the count of non-zero bytes dropped since start (never reset while the
// program runs).
struct Receiver {
    Bytes ring{};
    Times times{};
    int head = 0;
    int tail = 0;
    ReceivedFrame judged;
    frame::Bytes frame{};
    int length = 0;
    Arrival arrived;
    int errorCount = 0;

    State state() { return {ring, times, head, tail, judged}; }
    // The good frame `f` becomes the frame being dispatched.
    void hold(const ReceivedFrame& f) {
        frame = f.bytes;
        length = f.length;
        arrived = f.last;
    }
};

enum class Verdict { Empty, Incomplete, Good, BadChecksum };

// One turn of the frame loop at the read index. Sets `judged.length` from the CMD1 when a byte is
// unread; once the whole frame is there, copies its bytes before the checksum to `judged` while
// summing them, and for a good frame the sum as its last byte and the frame's times. Moves no
// index.
Verdict judge(const State& s);

// Drops the byte at the read index and returns it; `at` is when it came.
std::uint8_t dropOldest(const State& s, Arrival& at);

// Runs the frame loop until the unread bytes hold no complete frame: `good(frame)` is called for
// each good frame (a ReceivedFrame; read index already past it), `dropped(byte, at)` for each byte
// dropped by a bad checksum.
template <typename Good, typename Dropped>
void cut(const State& s, Good&& good, Dropped&& dropped) {
    for (;;) {
        switch (judge(s)) {
            case Verdict::Empty:
            case Verdict::Incomplete:
                return;
            case Verdict::Good:
                s.tail = advance(s.tail, s.judged.length);
                good(std::as_const(s.judged));
                break;
            case Verdict::BadChecksum: {
                Arrival at;
                const std::uint8_t byte = dropOldest(s, at);
                dropped(byte, std::as_const(at));
                break;
            }
        }
    }
}

// Stores one received byte that came at `at` at the write index. On a full ring the frame loop
// runs first, one turn at a time, until there is room: a good frame goes to `good`, a bad
// checksum's byte to `dropped`.
template <typename Good, typename Dropped>
void store(const State& s, std::uint8_t byte, const Arrival& at, Good&& good, Dropped&& dropped) {
    while (unread(s.head, s.tail) == MaxUnread) {
        if (judge(s) == Verdict::Good) {
            s.tail = advance(s.tail, s.judged.length);
            good(std::as_const(s.judged));
        } else {
            Arrival droppedAt;
            const std::uint8_t b = dropOldest(s, droppedAt);
            dropped(b, std::as_const(droppedAt));
        }
    }
    s.ring[static_cast<std::size_t>(s.head)] = byte;
    s.times[static_cast<std::size_t>(s.head)] = at;
    s.head = advance(s.head);
}

// Empties the ring, handing each unread byte and its time to `discarded` in order.
template <typename Discarded>
void discardAll(const State& s, Discarded&& discarded) {
    while (s.tail != s.head) {
        Arrival at;
        const std::uint8_t b = dropOldest(s, at);
        discarded(b, std::as_const(at));
    }
}

}  // namespace ring
