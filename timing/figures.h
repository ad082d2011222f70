#pragma once
// The figures the timing model hands to its readers (the Timing window, the text output, the CSV
// files): plain values, copied out or read in place.
#include "link/framebytes.h"
#include "timing/rules.h"

#include <QString>

#include <array>
#include <cstdint>
#include <span>

namespace timing {

// Reply times by whole milliseconds: 0..1, 1..2, ..., 19..20 ms, and 20 ms and beyond.
inline constexpr int HistogramBins = 21;

// A broken rule, at the time of day of the frame that shows it: the command for the reply rules
// and the NAK rule, the frame itself for a gap. `command` is the command's name (a reply or tally
// by its hex); `machine` the machine it speaks of, or empty.
struct Violation {
    std::int64_t wallUs = 0;
    Rule rule = Rule::LateReply;
    QString command;
    QString machine;
    double measuredMs = 0;
    double limitMs = 0;  // NaN for a command the next one overtook before the limit
};

// The replies to one command. The four times are NaN while no reply has come.
struct CommandRow {
    QString name;
    std::uint64_t count = 0;  // commands sent
    std::uint64_t replies = 0;
    std::uint64_t late = 0;
    std::uint64_t noReply = 0;
    double minMs = 0;
    double medianMs = 0;
    double p99Ms = 0;
    double maxMs = 0;
};

// The machine-status tallies of one machine: how many, and the time between successive ones.
// The times are NaN before a second tally.
struct CadenceRow {
    QString machine;
    std::uint64_t count = 0;
    double medianMs = 0;
    double longestGapMs = 0;
};

using Histogram = std::array<std::uint64_t, HistogramBins>;

// One command of the log and its reply, as the bytes came. 56 bytes an entry.
struct LoggedCommand {
    std::int64_t wallUs = 0;    // the command's last byte, microseconds since the epoch (UTC)
    std::int64_t replyUs = -1;  // from its last byte to the reply's first; -1 none
    frame::Bytes command{};
    frame::Bytes reply{};
    std::uint8_t commandLength = 0;
    std::uint8_t replyLength = 0;  // 0 none
    std::uint16_t name = 0;        // index into the model's table of names

    std::span<const std::uint8_t> commandBytes() const {
        return std::span<const std::uint8_t>(command).first(commandLength);
    }
    std::span<const std::uint8_t> replyBytes() const {
        return std::span<const std::uint8_t>(reply).first(replyLength);
    }
};

static_assert(sizeof(LoggedCommand) == 56);

// How finely the arrival times can be told apart, from how the device hands the bytes over.
struct Resolution {
    std::int64_t grainUs = 0;  // 0 not measured yet
    QString words;
};

}  // namespace timing
