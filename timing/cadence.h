#pragma once
// The rhythm of each machine's status tallies (1N A0 81 mm ..): how many came, and the time
// between successive ones in 1 ms bins up to 2 s (the median good to 0.5 ms; beyond 2 s it reads
// as the longest gap, which is exact). At most 256 machines of 16 kB each.
#include "timing/bins.h"
#include "timing/figures.h"

#include <cstdint>
#include <map>
#include <vector>

namespace timing {

class CadenceMeter {
  public:
    void take(int machine, std::int64_t monoUs);
    // One row a machine, by machine number.
    std::vector<CadenceRow> rows() const;
    void reset() { machines_.clear(); }

  private:
    struct Machine {
        std::uint64_t count = 0;
        std::int64_t lastMonoUs = 0;
        Bins<1000, 2000> intervals;
    };
    std::map<int, Machine> machines_;
};

}  // namespace timing
