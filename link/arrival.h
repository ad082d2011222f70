#pragma once
// When bytes came off the line. The serial component's reading side stamps every piece it reads
// from the device (the moment the read returned); each byte's own moment is estimated from its
// piece: the bytes of a piece came over the wire one character time apart, the last one just
// before the read.
//
//   piece of n bytes read at t:   b0 ....... b(n-2)  b(n-1)
//                                 t-(n-1)c   t-c     t          c = one character time
#include <cstdint>

struct Arrival {
    std::int64_t monoUs = 0;  // steady clock (CLOCK_MONOTONIC), microseconds
    std::int64_t wallUs = 0;  // the same moment, microseconds since the epoch (UTC)

    constexpr Arrival earlierBy(std::int64_t us) const { return {monoUs - us, wallUs - us}; }
    friend constexpr bool operator==(const Arrival&, const Arrival&) = default;
};

namespace arrival {

// One character on the line: 11 bits (start, 8 data, parity, stop) at 38400 baud, 286.46 us.
inline constexpr std::int64_t CharacterNs = 11LL * 1'000'000'000 / 38400;

// The moment of byte `index` of a piece of `size` bytes read at `readAt`.
constexpr Arrival ofByte(const Arrival& readAt, std::int64_t index, std::int64_t size) {
    return readAt.earlierBy((size - 1 - index) * CharacterNs / 1000);
}

// The moment now, on both clocks.
Arrival now();

}  // namespace arrival
