#pragma once
// The 8192-byte ring between the component's dispatching thread and the reader. Equal fill and
// read indices mean empty unless the full flag is set. Not locked itself: the component's
// receive lock guards it.
//
// Every byte keeps the moment it came, estimated from the piece it was read in (link/arrival.h),
// and the first byte of a piece keeps the piece's size, so that the reader can tell how the
// device hands bytes on. Both live beside the bytes: nothing is allocated per byte.
#include "link/arrival.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

class ReceiveBuffer {
  public:
    static constexpr std::size_t Size = 8192;

    std::size_t unread() const;
    std::size_t freeSpace() const { return Size - unread(); }
    bool full() const { return full_; }

    // One unread byte with when it came.
    struct Stamped {
        std::uint8_t value = 0;
        Arrival at;
        std::uint16_t pieceSize = 0;  // the size of the piece this byte ends, 0 inside a piece
    };

    // Appends as many of `bytes` as fit, a piece read at `readAt`; returns how many were taken.
    std::size_t append(std::span<const std::uint8_t> bytes, const Arrival& readAt);
    // The unread byte `offset` places after the read index (offset < unread()).
    std::uint8_t peek(std::size_t offset) const;
    Stamped peekStamped(std::size_t offset) const;
    // Advances the read index by `count` (at most unread()).
    void consume(std::size_t count);
    void clear();

  private:
    std::array<std::uint8_t, Size> bytes_{};
    std::array<Arrival, Size> times_{};
    std::array<std::uint16_t, Size> pieceSizes_{};
    Arrival lastStamp_{};  // the newest byte's time, kept when it is read
    std::size_t fill_ = 0;
    std::size_t read_ = 0;
    bool full_ = false;
};
