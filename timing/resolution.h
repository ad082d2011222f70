#pragma once
// How finely arrival times can be told apart, judged from the pieces the device hands over. A
// byte's time is estimated from the moment its piece was read (link/arrival.h), so the times are
// as good as the pieces are small and prompt:
//   - pieces that end where frames end: whole frames as they came (a pseudo-terminal, a
//     low-latency adapter), times good to within 1 ms;
//   - pieces that come only at multiples of one period of 8 to 40 ms while bytes flow: a USB
//     adapter's latency timer, times good to about that period;
//   - pieces cut inside frames: a UART's receive FIFO, times good to about the time the piece's
//     bytes take on the line.
// Only the latest pieces count, so a change of device shows within a second of traffic. A line
// that carries nothing but single frames at one steady period of 8 to 40 ms reads as batched.
#include "timing/figures.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace timing {

class PieceMeter {
  public:
    void take(std::size_t size, std::int64_t readMonoUs);
    // A good frame whose last byte came at this moment: the piece read then ends a frame.
    void frameEnded(std::int64_t lastMonoUs);
    Resolution resolution() const;
    void reset();

  private:
    struct Piece {
        std::int64_t monoUs = 0;
        std::uint32_t size = 0;
        bool endsFrame = false;
    };
    static constexpr std::size_t Window = 64;
    // The piece `back` places before the newest (0 the newest).
    const Piece& fromNewest(std::size_t back) const;

    std::array<Piece, Window> pieces_{};
    std::size_t next_ = 0;
    std::size_t count_ = 0;
};

}  // namespace timing
