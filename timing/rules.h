#pragma once
// The time limits of the 9-pin line that the timing model judges against, and the names of the
// rules a frame can break.
#include <QString>

#include <cstdint>

namespace timing {

inline constexpr std::int64_t ReplyLimitUs = 9000;     // a reply within 9 ms
inline constexpr std::int64_t NoReplyAfterUs = 10000;  // the limit a missing reply is shown against
inline constexpr std::int64_t FrameGapLimitUs = 10000;  // between two bytes of one frame
inline constexpr std::int64_t AfterNakLimitUs = 10000;  // before the next command after a NAK
// How long a command waits for its reply. A frame later than this is no longer taken as its
// reply, and settle() judges a command still waiting this long as unanswered. Far beyond any
// limit above, so a slow reply is still measured (and marked late) rather than lost.
inline constexpr std::int64_t PairingHorizonUs = 1'000'000;

// WrongWire: of a pair heard through a Y-cable, a command on the machine's wire or a reply on the
// controller's: crossed wires, which the analyser reveals rather than hides.
enum class Rule { LateReply, NoReply, GapInFrame, TooSoonAfterNak, WrongWire };

// "reply late", "no reply", "gap in frame", "command too soon after NAK", "frame on the wrong
// wire".
QString ruleText(Rule rule);

}  // namespace timing
