#pragma once
// Which wire of a point-to-point link a frame was heard on. A controller wired straight to one
// machine has a wire each way; heard through a Y-cable and two receivers, the analyser merges them
// into one line and keeps each frame's wire. A bus heard through one receiver has both directions
// on one wire.
#include <cstdint>

enum class Wire : std::uint8_t {
    Both,        // one receiver hears the whole line
    Controller,  // what the controller sends: its commands
    Machine,     // what the machine sends back: its replies and tallies
};
