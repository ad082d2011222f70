#include "timing/model.h"

#include "link/codes.h"
#include "timing/frameclass.h"

#include <algorithm>
#include <cmath>

namespace timing {

namespace {
constexpr std::int64_t NoLimit = -1;

double ms(std::int64_t us) {
    return static_cast<double>(us) / 1000.0;
}
}  // namespace

Model::Model(std::size_t logLimit) : logLimit_(std::max<std::size_t>(logLimit, 1)) {}

void Model::take(const ReceivedFrame& f, const QString& name) {
    if (f.length <= 0) return;
    ++changes_;
    pieces_.frameEnded(f.last.monoUs);
    const std::optional<int> number = machineOf(f);
    const bool command = isCommand(f);
    // The texts only where they are kept: the tallies that fill the line cost no string.
    const auto machine = [&number] { return number ? machineName(*number) : QString(); };
    // The grids pad a name to the trace's column; the table wants the name alone.
    const auto label = [&] { return command && !name.isEmpty() ? name.trimmed() : hexName(f); };
    if (command) {
        takeCommand(f, label(), machine());
    } else if (isReply(f)) {
        takeReply(f);
        if (number && isMachineStatus(f)) cadence_.take(*number, f.first.monoUs);
    }
    // Shown and counted, then taken as what it is: crossed wires are the wiring's fault, the
    // conversation goes on.
    if ((command && f.wire == Wire::Machine) || (!command && f.wire == Wire::Controller))
        violate(f.last.wallUs, Rule::WrongWire, label(), machine(), NoLimit, NoLimit);
    // Judged at the frame's last byte, so after what its first byte decided.
    if (f.longestGapUs > FrameGapLimitUs)
        violate(f.last.wallUs, Rule::GapInFrame, label(), machine(), f.longestGapUs,
                FrameGapLimitUs);
}

void Model::takeCommand(const ReceivedFrame& f, const QString& name, const QString& machine) {
    if (waiting_) unanswered(f.first.monoUs);
    if (nakMonoUs_) {
        const std::int64_t after = f.first.monoUs - *nakMonoUs_;
        if (after < AfterNakLimitUs)
            violate(f.last.wallUs, Rule::TooSoonAfterNak, name, machine, after, AfterNakLimitUs);
        nakMonoUs_.reset();
    }
    const std::uint16_t index = table_.index(name);
    table_.sent(index);
    LoggedCommand entry;
    entry.wallUs = f.last.wallUs;
    entry.command = f.bytes;
    entry.commandLength = static_cast<std::uint8_t>(f.length);
    entry.name = index;
    log_.push_back(entry);
    while (log_.size() > logLimit_) log_.pop_front();
    waiting_ = Waiting{index, machine, f.last, isExtended(f)};
}

void Model::takeReply(const ReceivedFrame& f) {
    if (waiting_ && (waiting_->extended || !isExtended(f))) {
        const std::int64_t us = f.first.monoUs - waiting_->last.monoUs;
        if (us > PairingHorizonUs) {
            unanswered(f.first.monoUs);
        } else {
            const bool late = us > ReplyLimitUs;
            table_.replied(waiting_->name, us, late);
            if (late)
                violate(waiting_->last.wallUs, Rule::LateReply, table_.names()[waiting_->name],
                        waiting_->machine, us, ReplyLimitUs);
            // The command waiting is always the newest in the log.
            LoggedCommand& entry = log_.back();
            entry.reply = f.bytes;
            entry.replyLength = static_cast<std::uint8_t>(f.length);
            entry.replyUs = us;
            waiting_.reset();
        }
    }
    const std::optional<std::uint8_t> reason = nakReason(f);
    if (reason && *reason != proto::nak::UnknownCommand) nakMonoUs_ = f.last.monoUs;
}

void Model::unanswered(std::int64_t untilMonoUs) {
    table_.unanswered(waiting_->name);
    // Measured: how long it waited. The 10 ms limit is shown only when it waited that long; a
    // command overtaken sooner broke the rule by the next command coming first.
    const std::int64_t waited = untilMonoUs - waiting_->last.monoUs;
    violate(waiting_->last.wallUs, Rule::NoReply, table_.names()[waiting_->name], waiting_->machine,
            waited, waited >= NoReplyAfterUs ? NoReplyAfterUs : NoLimit);
    waiting_.reset();
}

void Model::violate(std::int64_t wallUs, Rule rule, const QString& command, const QString& machine,
                    std::int64_t measuredUs, std::int64_t limitUs) {
    const auto value = [](std::int64_t us) { return us == NoLimit ? std::nan("") : ms(us); };
    violations_.push_front({wallUs, rule, command, machine, value(measuredUs), value(limitUs)});
    if (violations_.size() > ViolationLimit) violations_.pop_back();
    ++violationCount_;
}

void Model::takeDropped(const Arrival&) {
    ++dropped_;
    ++changes_;
}

void Model::takePiece(std::size_t size, const Arrival& readAt) {
    pieces_.take(size, readAt.monoUs);
    ++changes_;
}

void Model::settle(const Arrival& now) {
    if (!waiting_ || now.monoUs - waiting_->last.monoUs <= PairingHorizonUs) return;
    unanswered(now.monoUs);
    ++changes_;
}

void Model::reset() {
    table_.reset();
    cadence_.reset();
    pieces_.reset();
    violations_.clear();
    violationCount_ = 0;
    log_.clear();
    waiting_.reset();
    nakMonoUs_.reset();
    dropped_ = 0;
    ++changes_;
}

}  // namespace timing
