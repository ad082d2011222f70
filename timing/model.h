#pragma once
// The timing of the line, without widgets: fed one good frame at a time (and the pieces and
// dropped bytes the receive path sees), it pairs commands with replies, judges the 9-pin time
// rules and keeps the figures the Timing window and the text output read. Everything it holds is
// bounded, whatever the length of the session.
//
// Pairing: a command waits for its reply until the next command or PairingHorizonUs (1 s). The
// first reply frame in that time is its reply (for a Sony command a plain reply: the extended
// tallies the synchroniser sends in between answer no Sony command); a command that gets none is
// "no reply", judged when the next command comes or when settle() finds the horizon passed. A reply
// with no command waiting (the synchroniser's cyclic tallies) is no one's reply and is left out of
// the figures.
#include "link/arrival.h"
#include "link/receivedframe.h"
#include "timing/cadence.h"
#include "timing/commandtable.h"
#include "timing/figures.h"
#include "timing/resolution.h"
#include "timing/rules.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace timing {

class Model {
  public:
    // An hour of a fully loaded line (about 440 commands a second): 1,600,000 entries of 56 bytes,
    // 90 MB at most.
    static constexpr std::size_t LogLimit = 1'600'000;
    static constexpr std::size_t ViolationLimit = 500;

    explicit Model(std::size_t logLimit = LogLimit);

    // A good frame off the line; `name` is the command's name as the command trace shows it
    // (padding aside), empty for unnamed commands, which are then named by their hex as replies
    // and tallies are.
    void take(const ReceivedFrame& f, const QString& name);
    // A byte the ring dropped: it ends nothing, but it is counted.
    void takeDropped(const Arrival& at);
    // Every piece the device handed over, for the resolution.
    void takePiece(std::size_t size, const Arrival& readAt);
    // A command waiting for its reply longer than the pairing horizon is judged "no reply".
    void settle(const Arrival& now);
    // Clears every figure.
    void reset();
    // Bumps on every change, so that a window repaints only when needed.
    std::uint64_t changes() const { return changes_; }

    // One a command name, sorted by name.
    std::vector<CommandRow> commandRows() const { return table_.rows(); }
    // Reply times of one command name in whole milliseconds; an empty name: of all commands.
    Histogram histogram(const QString& name) const { return table_.histogram(name); }
    // Newest first, at most ViolationLimit.
    const std::deque<Violation>& violations() const { return violations_; }
    // All of them since the last reset, including those the list no longer holds.
    std::uint64_t violationCount() const { return violationCount_; }
    // One row a machine that sent status tallies, by machine number.
    std::vector<CadenceRow> cadence() const { return cadence_.rows(); }
    // Oldest first, at most the limit given at construction; older commands leave the log but
    // stay counted in the rows.
    const std::deque<LoggedCommand>& log() const { return log_; }
    // The names LoggedCommand::name points to.
    const std::vector<QString>& names() const { return table_.names(); }
    Resolution resolution() const { return pieces_.resolution(); }
    std::uint64_t droppedBytes() const { return dropped_; }

  private:
    struct Waiting {
        std::uint16_t name = 0;
        QString machine;
        Arrival last;           // the command's last byte
        bool extended = false;  // an extended command, which an extended tally may answer
    };
    void takeCommand(const ReceivedFrame& f, const QString& name, const QString& machine);
    void takeReply(const ReceivedFrame& f);
    void unanswered(std::int64_t untilMonoUs);
    void violate(std::int64_t wallUs, Rule rule, const QString& command, const QString& machine,
                 std::int64_t measuredUs, std::int64_t limitUs);

    std::size_t logLimit_;
    CommandTable table_;
    CadenceMeter cadence_;
    PieceMeter pieces_;
    std::deque<Violation> violations_;
    std::uint64_t violationCount_ = 0;
    std::deque<LoggedCommand> log_;
    std::optional<Waiting> waiting_;
    std::optional<std::int64_t> nakMonoUs_;  // the last byte of a NAK no command has followed yet
    std::uint64_t dropped_ = 0;
    std::uint64_t changes_ = 0;
};

}  // namespace timing
