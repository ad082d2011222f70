#include "serial/ReceiveBuffer.h"

#include <algorithm>

std::size_t ReceiveBuffer::unread() const {
    if (full_) return Size;
    return (fill_ + Size - read_) % Size;
}

std::size_t ReceiveBuffer::append(std::span<const std::uint8_t> bytes, const Arrival& readAt) {
    const std::size_t taken = std::min(bytes.size(), freeSpace());
    const auto size = static_cast<std::int64_t>(taken);
    for (std::size_t i = 0; i < taken; ++i) {
        // A line carries a byte no sooner than one character time after the one before it: a
        // piece that came faster (a pseudo-terminal, a read held up) is dated no earlier than
        // that, and never after its read.
        Arrival at = arrival::ofByte(readAt, static_cast<std::int64_t>(i), size);
        const Arrival soonest = lastStamp_.earlierBy(-arrival::CharacterNs / 1000);
        if (at.monoUs < soonest.monoUs) at = soonest.monoUs <= readAt.monoUs ? soonest : readAt;
        lastStamp_ = at;
        bytes_[fill_] = bytes[i];
        times_[fill_] = at;
        pieceSizes_[fill_] = i + 1 == taken ? static_cast<std::uint16_t>(taken) : 0;
        fill_ = (fill_ + 1) % Size;
    }
    if (taken > 0 && fill_ == read_) full_ = true;
    return taken;
}

std::uint8_t ReceiveBuffer::peek(std::size_t offset) const {
    return bytes_[(read_ + offset) % Size];
}

ReceiveBuffer::Stamped ReceiveBuffer::peekStamped(std::size_t offset) const {
    const std::size_t at = (read_ + offset) % Size;
    return {bytes_[at], times_[at], pieceSizes_[at]};
}

void ReceiveBuffer::consume(std::size_t count) {
    count = std::min(count, unread());
    if (count == 0) return;
    read_ = (read_ + count) % Size;
    full_ = false;
}

void ReceiveBuffer::clear() {
    fill_ = 0;
    read_ = 0;
    full_ = false;
}
