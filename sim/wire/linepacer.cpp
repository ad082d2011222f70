/*
 * Turns byte counts into line time at 38400 baud, 11 bits a byte, and tracks when the line
 * (stretched by the load) and the bare wire are next free.
 */
#include "sim/wire/linepacer.h"

#include <algorithm>

namespace sim {

namespace {
constexpr double BitsPerByte = 11;
constexpr double Baud = 38400;
}  // namespace

// The load is clamped to 1 to 100. At 50 the stretch is 2, so 10 bytes take about 2.86 ms on the
// wire and hold the line about 5.73 ms.
LinePacer::LinePacer(double loadPercent) : stretch_(100.0 / std::clamp(loadPercent, 1.0, 100.0)) {}

LinePacer::Time LinePacer::wireTime(int bytes) {
    return Time(static_cast<Time::rep>(bytes * BitsPerByte / Baud * 1e9 + 0.5));
}

LinePacer::Time LinePacer::occupancy(int bytes) const {
    return Time(static_cast<Time::rep>(bytes * BitsPerByte / Baud * 1e9 * stretch_ + 0.5));
}

void LinePacer::sent(int bytes, Time now, Time held) {
    nextFree_ = std::max(now, nextFree_) + occupancy(bytes) + held;
    wireFree_ = std::max(now, wireFree_) + wireTime(bytes) + held;
}

}  // namespace sim
