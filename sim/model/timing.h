#pragma once
// When the bus's frames go on the line relative to each other, and the timing faults the
// simulator can make: machines that answer late, a pause inside a frame now and then, and a NAK
// for a bad checksum that the controller follows with its next command at once.
#include "sim/model/machinesetup.h"

#include <array>
#include <chrono>

namespace sim {

using Delay = std::chrono::nanoseconds;
using namespace std::chrono_literals;

// A machine answers this long after the last byte of the command: well inside the 9 ms a Sony
// device is allowed.
inline constexpr Delay UsualReplyDelay = 2ms;
// The controller gives up waiting for an answer after this long and goes on with its next
// command.
inline constexpr Delay ControllerTimeout = 20ms;
// With a gap: every this many-th frame the bus makes pauses after its second byte.
inline constexpr int GapEvery = 50;
inline constexpr int GapAfterBytes = 2;
// With nak-soon: every this many-th command of the controller that a machine answers is
// refused for a bad checksum, and the controller sends it again this soon after the NAK.
inline constexpr int NakSoonEvery = 20;
inline constexpr Delay NakSoonFollow = 3ms;

struct TimingFaults {
    // Per machine A to F: its answers start this long after the command instead of the usual
    // delay; 0 for the usual.
    std::array<Delay, MaxMachines> late{};
    Delay gap{0};  // 0: no pauses inside frames
    bool nakSoon = false;

    bool any() const {
        for (const Delay d : late)
            if (d > Delay(0)) return true;
        return gap > Delay(0) || nakSoon;
    }
};

}  // namespace sim
