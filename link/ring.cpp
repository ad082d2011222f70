/*
 * Judges the frame at the ring's read index and drops single bytes, for the cut, store and discard
 * loops of link/ring.h. judge fills the shared judged frame but moves no index, so its callers
 * advance the tail afterwards.
 */
#include "link/ring.h"

#include <algorithm>

namespace ring {

namespace {
// The first and last byte's times of the whole frame at the read index, and the longest time
// between two of its bytes.
void timeFrame(const State& s) {
    // Runs only after judge found all length bytes unread, so every index read here belongs to
    // this frame.
    ReceivedFrame& f = s.judged;
    f.first = s.times[static_cast<std::size_t>(s.tail)];
    f.longestGapUs = 0;
    std::int64_t before = f.first.monoUs;
    for (int i = 1; i < f.length; ++i) {
        // Times 100, 150 and 400 µs give gaps 50 and 250, so longestGapUs is 250.
        const std::int64_t at = s.times[static_cast<std::size_t>(advance(s.tail, i))].monoUs;
        f.longestGapUs = std::max(f.longestGapUs, at - before);
        before = at;
    }
    f.last = s.times[static_cast<std::size_t>(advance(s.tail, f.length - 1))];
}
}  // namespace

Verdict judge(const State& s) {
    const int avail = unread(s.head, s.tail);
    if (avail == 0) return Verdict::Empty;
    ReceivedFrame& f = s.judged;
    // The length is stored even when the frame turns out incomplete.
    f.length = frame::length(s.ring[static_cast<std::size_t>(s.tail)]);
    if (avail < f.length) return Verdict::Incomplete;
    std::uint8_t sum = 0;
    // The checksum is the 8-bit wrapping sum of every byte before it: 0x80 plus 0x90 gives 0x10.
    for (int i = 0; i < f.length - 1; ++i) {
        const std::uint8_t b = s.ring[static_cast<std::size_t>(advance(s.tail, i))];
        f.bytes[static_cast<std::size_t>(i)] = b;
        sum = static_cast<std::uint8_t>(sum + b);
    }
    const std::uint8_t check = s.ring[static_cast<std::size_t>(advance(s.tail, f.length - 1))];
    if (sum != check) return Verdict::BadChecksum;
    // On a bad checksum this slot keeps an earlier judgement's byte.
    f.bytes[static_cast<std::size_t>(f.length - 1)] = sum;
    timeFrame(s);
    return Verdict::Good;
}

std::uint8_t dropOldest(const State& s, Arrival& at) {
    const std::uint8_t b = s.ring[static_cast<std::size_t>(s.tail)];
    at = s.times[static_cast<std::size_t>(s.tail)];
    s.tail = advance(s.tail);
    return b;
}

}  // namespace ring
