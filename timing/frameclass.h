#pragma once
// What the timing rules need to know of a frame: command or reply, the machine it speaks of, a NAK
// and its reason, and a name by its hex for the frames nobody named.
#include "link/receivedframe.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace timing {

// Groups 0, 2, 4 and 6, the extended commands (group 0, CMD2 0xA0) among them.
bool isCommand(const ReceivedFrame& f);
// Groups 1 and 7, the extended tallies among them.
bool isReply(const ReceivedFrame& f);

// True for the extended frames (CMD2 0xA0): extended commands and tallies.
bool isExtended(const ReceivedFrame& f);

// The reason byte of a NAK (11 12 rr cs); nothing for any other frame.
std::optional<std::uint8_t> nakReason(const ReceivedFrame& f);

// The machine number a frame speaks of: the target of an extended command to one numbered
// machine (0N A0 8B mm ..), the machine of a machine tally (1N A0 81..87 mm ..).
std::optional<int> machineOf(const ReceivedFrame& f);
// True for a machine-status tally (1N A0 81 mm ..).
bool isMachineStatus(const ReceivedFrame& f);

// As the tally grids name the machines: "A" to "F" for 1 to 6, "Gen" for 7 (its row in the
// cyclic tally grid) and for 255 (the generator as a monitored machine); any other number as its
// machine letter, the character number + 64.
QString machineName(int number);

// CMD1 and CMD2 as the trace shows them, "21 0F", with the kind for an extended frame,
// "02 A0 89".
QString hexName(const ReceivedFrame& f);

}  // namespace timing
