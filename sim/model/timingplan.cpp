/*
 * Turns raw frames into Outgoing records. Every frame goes through stamp, which counts it and
 * gives every GapEvery-th one the configured gap, so gaps fall by position in the whole stream:
 * commands, answers and tallies alike. answers sets the reply delay on a reply's first frame.
 * refusal counts machine-answered commands and turns every NakSoonEvery-th into a NAK plus a
 * resent command.
 */
#include "sim/model/timingplan.h"

#include "sim/model/sonyreplies.h"

#include "link/codes.h"
#include "link/frame.h"

namespace sim {

Outgoing TimingPlan::stamp(Outgoing o) {
    ++frames_;
    if (faults_.gap > Delay(0) && frames_ % GapEvery == 0) o.gap = faults_.gap;
    return o;
}

Outgoing TimingPlan::command(const QByteArray& bytes) {
    return stamp(Outgoing{.bytes = bytes, .from = Sender::Controller});
}

Outgoing TimingPlan::tally(const QByteArray& bytes) {
    return stamp(Outgoing{.bytes = bytes, .from = Sender::Synchroniser});
}

std::vector<Outgoing> TimingPlan::answers(std::vector<QByteArray> frames, int machine) {
    // A machine outside 1 to MaxMachines, including 0 for the synchroniser, gets no late delay and
    // so the usual one.
    const Delay late = machine >= 1 && machine <= MaxMachines
                           ? faults_.late[static_cast<std::size_t>(machine - 1)]
                           : Delay(0);
    std::vector<Outgoing> out;
    for (QByteArray& f : frames) {
        Outgoing o{.bytes = std::move(f),
                   .from = machine != 0 ? Sender::Machine : Sender::Synchroniser,
                   .machine = machine,
                   .answer = true};
        // Only the first waits after the command; the rest of the answer follows it.
        if (out.empty()) o.pause = late > Delay(0) ? late : UsualReplyDelay;
        o.late = late > Delay(0);
        out.push_back(stamp(std::move(o)));
    }
    return out;
}

std::vector<Outgoing> TimingPlan::refusal(const QByteArray& refused, int machine) {
    if (machine == 0) return {};
    ++answered_;
    if (!faults_.nakSoon || answered_ % NakSoonEvery != 0) return {};
    // The NAK goes through answers, so it is stamped and takes the machine's late delay. The
    // resent command then follows it by NakSoonFollow instead of a normal pause.
    std::vector<Outgoing> out = answers({sony::nak(sony::ChecksumError)}, machine);
    out.front().nak = true;
    Outgoing again = command(refused);
    again.pause = NakSoonFollow;
    again.soon = true;
    out.push_back(std::move(again));
    return out;
}

int answeringMachine(int selected, std::span<const std::uint8_t> f) {
    if (f.size() < 3 || frame::isReply(f[0])) return 0;
    if (frame::group(f[0]) == proto::group::System && f[1] == proto::Extended) return 0;
    return selected;
}

}  // namespace sim
