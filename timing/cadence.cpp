/*
 * Measures, for each machine, the time between consecutive status tallies. rows() turns that into
 * a count, a median interval and the longest gap, in machine-number order because the std::map is
 * ordered.
 */
#include "timing/cadence.h"

#include "timing/frameclass.h"

#include <limits>

namespace timing {

void CadenceMeter::take(int machine, std::int64_t monoUs) {
    // operator[] creates a machine on its first tally.
    Machine& m = machines_[machine];
    // The first tally only sets the time, because an interval needs two tallies. For example,
    // tallies at 0, 1000 and 3500 µs give a count of 3 and intervals of 1000 and 2500 µs.
    if (m.count > 0) m.intervals.add(monoUs - m.lastMonoUs);
    m.lastMonoUs = monoUs;
    ++m.count;
}

std::vector<CadenceRow> CadenceMeter::rows() const {
    constexpr double None = std::numeric_limits<double>::quiet_NaN();
    std::vector<CadenceRow> rows;
    rows.reserve(machines_.size());
    for (const auto& [number, m] : machines_) {
        // With fewer than two tallies there is no interval, so the longest gap is NaN, as the
        // median already is from the empty bins.
        const bool timed = m.intervals.total() > 0;
        rows.push_back({machineName(number), m.count, m.intervals.percentileMs(0.5),
                        timed ? static_cast<double>(m.intervals.maxUs()) / 1000.0 : None});
    }
    return rows;
}

}  // namespace timing
