#pragma once
// Durations counted in fixed bins, so that a median or a percentile needs no list of every
// value: Count bins of BinUs each from 0, and one bin for everything beyond. The smallest and the
// largest value are kept exactly.
//
// A percentile reads as the middle of the bin it falls in, held within the smallest and the
// largest value: good to half a bin. One beyond the last bin reads as the largest value.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace timing {

template <std::int64_t BinUs, std::size_t Count>
class Bins {
  public:
    void add(std::int64_t us) {
        const std::int64_t clamped = std::max<std::int64_t>(us, 0);
        const auto bin = static_cast<std::size_t>(
            std::min<std::int64_t>(clamped / BinUs, static_cast<std::int64_t>(Count)));
        ++counts_[bin];
        if (total_ == 0 || us < minUs_) minUs_ = us;
        if (total_ == 0 || us > maxUs_) maxUs_ = us;
        ++total_;
    }

    std::uint64_t total() const { return total_; }
    std::int64_t minUs() const { return minUs_; }
    std::int64_t maxUs() const { return maxUs_; }
    // How many values fell in [from, to) microseconds; `to` past the last bin takes in the rest.
    // Both on bin edges.
    std::uint64_t countBetween(std::int64_t fromUs, std::int64_t toUs) const {
        std::uint64_t n = 0;
        const auto last =
            std::min<std::int64_t>(toUs / BinUs, static_cast<std::int64_t>(Count) + 1);
        for (std::int64_t b = fromUs / BinUs; b < last; ++b)
            n += counts_[static_cast<std::size_t>(b)];
        return n;
    }

    // The value at or below which `fraction` of the values lie (nearest rank), in milliseconds;
    // NaN when empty.
    double percentileMs(double fraction) const {
        if (total_ == 0) return std::numeric_limits<double>::quiet_NaN();
        const auto rank = std::max<std::uint64_t>(
            1, static_cast<std::uint64_t>(std::ceil(fraction * static_cast<double>(total_))));
        std::uint64_t seen = 0;
        std::size_t bin = 0;
        for (; bin < counts_.size(); ++bin) {
            seen += counts_[bin];
            if (seen >= rank) break;
        }
        if (bin >= Count) return static_cast<double>(maxUs_) / 1000.0;
        const double middleUs = (static_cast<double>(bin) + 0.5) * static_cast<double>(BinUs);
        return std::clamp(middleUs, static_cast<double>(minUs_), static_cast<double>(maxUs_)) /
               1000.0;
    }

  private:
    std::array<std::uint64_t, Count + 1> counts_{};
    std::uint64_t total_ = 0;
    std::int64_t minUs_ = 0;
    std::int64_t maxUs_ = 0;
};

}  // namespace timing
