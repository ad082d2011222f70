/*
 * Keeps the newest 64 pieces the device handed over in a ring and judges from them how finely
 * arrival times can be told apart. take() adds a piece, frameEnded() marks the piece read at a
 * frame's last byte, and resolution() reads the ring newest first. It looks first for a steady
 * batch period, then for whole frames. Failing both, it takes the median size of the pieces cut
 * inside frames and turns it into line time.
 */
#include "timing/resolution.h"

#include "link/arrival.h"
#include "timing/texts.h"

#include <algorithm>

namespace timing {

namespace {

constexpr std::int64_t FlowingUs = 100'000;  // pieces closer than this: bytes are flowing
constexpr std::int64_t BatchMinUs = 8'000;
constexpr std::int64_t BatchMaxUs = 40'000;
constexpr std::int64_t BatchSlackUs = 2'000;  // scheduling jitter around the period
constexpr std::size_t BatchEvidence = 8;      // spacings needed before calling it batched
constexpr std::size_t FrameLookBack = 8;      // a frame ends in one of the newest pieces

}  // namespace

const PieceMeter::Piece& PieceMeter::fromNewest(std::size_t back) const {
    // Adding Window before subtracting keeps the unsigned index from going below zero: with next_
    // 0 and back 0 it reads slot 63.
    return pieces_[(next_ + Window - 1 - back) % Window];
}

void PieceMeter::take(std::size_t size, std::int64_t readMonoUs) {
    if (size == 0) return;  // a read that found nothing tells nothing
    pieces_[next_] = Piece{readMonoUs, static_cast<std::uint32_t>(size), false};
    next_ = (next_ + 1) % Window;
    count_ = std::min(count_ + 1, Window);
}

void PieceMeter::frameEnded(std::int64_t lastMonoUs) {
    for (std::size_t back = 0; back < std::min(count_, FrameLookBack); ++back) {
        Piece& p = pieces_[(next_ + Window - 1 - back) % Window];
        if (p.monoUs == lastMonoUs) {
            p.endsFrame = true;
            return;
        }
    }
}

Resolution PieceMeter::resolution() const {
    if (count_ == 0) return {0, QStringLiteral("not measured yet")};

    // Spacings while bytes flow; a USB adapter never hands over sooner than its timer.
    std::array<std::int64_t, Window> spacings{};
    std::size_t flowing = 0;
    for (std::size_t back = 0; back + 1 < count_; ++back) {
        const std::int64_t s = fromNewest(back).monoUs - fromNewest(back + 1).monoUs;
        // Negative spacings and pauses of 100 ms or more are left out, so the gaps between bursts
        // don't hide the period.
        if (s >= 0 && s < FlowingUs) spacings[flowing++] = s;
    }
    if (flowing >= BatchEvidence) {
        const std::int64_t period = *std::min_element(spacings.begin(), spacings.begin() + flowing);
        if (period >= BatchMinUs && period <= BatchMaxUs) {
            const auto onBeat = std::count_if(
                spacings.begin(), spacings.begin() + flowing, [period](std::int64_t s) {
                    const std::int64_t off = s % period;
                    // A spacing is on the beat when it lies within 2 ms of a multiple of the
                    // period: with a period of 16000 us, a spacing of 33000 us leaves 1000, which
                    // qualifies.
                    return std::min(off, period - off) <= BatchSlackUs;
                });
            if (static_cast<std::size_t>(onBeat) * 4 >= flowing * 3) {
                // Rounded to the nearest millisecond, so a period of 16400 us reads as 16 ms.
                const std::int64_t ms = (period + 500) / 1000;
                return {ms * 1000, QStringLiteral("pieces every %1 ms (a USB adapter's latency "
                                                  "timer): times good to about %1 ms")
                                       .arg(ms)};
            }
        }
    }

    std::array<std::uint32_t, Window> cut{};
    std::size_t cuts = 0;
    for (std::size_t back = 0; back < count_; ++back)
        if (!fromNewest(back).endsFrame) cut[cuts++] = fromNewest(back).size;
    // With 64 pieces, 16 or fewer cuts still count as whole frames.
    if (cuts * 4 <= count_) {
        return {1000, QStringLiteral("whole frames as they come: times good to within 1 ms")};
    }
    const auto middle = cut.begin() + static_cast<std::ptrdiff_t>(cuts / 2);
    // For an even count, the element placed at middle is the upper of the two middle sizes.
    std::nth_element(cut.begin(), middle, cut.begin() + static_cast<std::ptrdiff_t>(cuts));
    const std::int64_t bytes = *middle;
    const std::int64_t grain = std::max<std::int64_t>(1000, bytes * arrival::CharacterNs / 1000);
    return {grain, QStringLiteral("pieces of about %1 %2 (a UART's receive FIFO): times good "
                                  "to about %3 ms")
                       .arg(bytes)
                       .arg(bytes == 1 ? QStringLiteral("byte") : QStringLiteral("bytes"))
                       .arg(msText(static_cast<double>(grain) / 1000.0))};
}

void PieceMeter::reset() {
    *this = PieceMeter{};
}

}  // namespace timing
