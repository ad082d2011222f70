#pragma once
// A good frame as the receive ring hands it on: its bytes and when they came. Dispatch and every
// consumer after it (the sync chart's history, the timing model) take this one value.
#include "link/arrival.h"
#include "link/framebytes.h"
#include "link/wire.h"

#include <cstddef>
#include <cstdint>
#include <span>

struct ReceivedFrame {
    frame::Bytes bytes{};  // checksum included
    int length = 0;
    Arrival first;  // its first byte
    Arrival last;   // its last byte
    // The longest time between two of its bytes that came one after the other.
    std::int64_t longestGapUs = 0;
    Wire wire = Wire::Both;

    std::span<const std::uint8_t> span() const {
        return std::span<const std::uint8_t>(bytes).first(static_cast<std::size_t>(length));
    }
};
