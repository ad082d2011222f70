/*
 * Builds each 40 ms period of the simulated bus. The controller's commands come first, each
 * followed by any refusal frames and then its answers, all stamped by the timing plan. Then, while
 * cyclic data is on, come the master-position tally and a rota of machine tallies paid for from a
 * byte credit. The synchroniser is ticked once per period, after the commands and before the
 * tallies. rotaTally walks the machines' statuses and gives one turn in each round to extraTally,
 * whose own cursor cycles the rest. Frames from the far side go through answersTo, which shares
 * the same timing plan, so its frame and answer counters run on across both paths.
 */
#include "sim/model/bus.h"

#include "sim/model/commands.h"
#include "sim/model/tallies.h"

#include <algorithm>

namespace sim {

namespace {
// The loop below keeps adding tallies while at least this much credit is left.
constexpr double StatusTallyBytes = 13;

// Views the array's bytes as unsigned without copying; the span is only good while the array lives
// unchanged.
std::span<const std::uint8_t> bytesOf(const QByteArray& f) {
    return {reinterpret_cast<const std::uint8_t*>(f.constData()),
            static_cast<std::size_t>(f.size())};
}
}  // namespace

Bus::Bus(const BusSettings& s)
    : sync_(s.machines, s.seed, s.troubled),
      plan_(s.timing),
      budget_(LineBytesPerPeriod * std::clamp(s.loadPercent, 1.0, 100.0) / 100.0) {
    // The controller draws from its own stream, so that turning it off leaves the
    // synchroniser's own chances (sync error, spontaneous errors) as they were.
    if (s.controller) controller_.emplace(s.machines, s.seed ^ 0x9E3779B97F4A7C15ULL);
}

std::vector<QByteArray> Bus::nextPeriod(qsizetype backlog) {
    std::vector<QByteArray> out;
    for (Outgoing& f : nextFrames(backlog)) out.push_back(std::move(f.bytes));
    return out;
}

std::vector<Outgoing> Bus::nextFrames(qsizetype backlog) {
    std::vector<Outgoing> out;
    if (controller_) {
        for (const QByteArray& c : controller_->period(n_, sync_)) {
            // The answering machine is taken before answer() runs, so it is the one selected when
            // the command came in.
            const int machine = answeringMachine(sync_.selected(), bytesOf(c));
            out.push_back(plan_.command(c));
            for (Outgoing& r : plan_.refusal(c, machine)) out.push_back(std::move(r));
            for (Outgoing& a : plan_.answers(answer(sync_, bytesOf(c)), machine))
                out.push_back(std::move(a));
        }
    }
    sync_.tick();
    ++n_;
    // With cyclic data off no tallies go out and the credit is dropped, so nothing saved up spills
    // out when tallies restart.
    if (!sync_.cyclic()) {
        credit_ = 0;
        return out;
    }
    // Credit grows by one budget a period but is capped at two budgets, and a deficit carries
    // over. At 50 %, from 0, if the commands, answers, master tally and backlog come to 60 bytes,
    // 9.8 is left, below 13, so only the one required machine tally goes out.
    credit_ = std::min(credit_ + budget_, 2 * budget_);
    out.push_back(plan_.tally(tally::masterPosition(sync_.view())));
    for (const Outgoing& f : out) credit_ -= static_cast<double>(f.bytes.size());
    credit_ -= static_cast<double>(backlog);
    // At least one machine tally, then more while the budget has room for a status tally.
    do {
        Outgoing t = plan_.tally(rotaTally());
        credit_ -= static_cast<double>(t.bytes.size());
        out.push_back(std::move(t));
    } while (credit_ >= StatusTallyBytes);
    return out;
}

std::vector<QByteArray> Bus::received(std::span<const std::uint8_t> frame) {
    std::vector<QByteArray> out;
    for (Outgoing& f : answersTo(frame)) out.push_back(std::move(f.bytes));
    return out;
}

std::vector<Outgoing> Bus::answersTo(std::span<const std::uint8_t> frame) {
    const int machine = answeringMachine(sync_.selected(), frame);
    return plan_.answers(answer(sync_, frame), machine);
}

// statusCursor_ runs from 0 to n and is pre-incremented, so machines are numbered from 1. With 6
// machines the sequence is statuses 1 to 6, then one extra tally, then statuses 1 to 6 again.
QByteArray Bus::rotaTally() {
    const int n = sync_.machineCount();
    if (statusCursor_ >= n) {
        statusCursor_ = 0;
        return extraTally();
    }
    return tally::machineStatus(*sync_.machine(++statusCursor_));
}

// Cycles through 2n+4 slots. The first 2n alternate offset and details per machine (slot 5 gives
// machine 3's details), then come both bit maps, then trackMachine_'s ready and record tracks.
// trackMachine_ steps on only after the record tracks, so both track tallies of a pass name the
// same machine; with n=6 it goes 1, 2, …, 6, 1.
QByteArray Bus::extraTally() {
    const int n = sync_.machineCount();
    const int slotCount = 2 * n + 4;
    const int slot = extraCursor_;
    extraCursor_ = (extraCursor_ + 1) % slotCount;
    if (slot < 2 * n) {
        const Machine& m = *sync_.machine(slot / 2 + 1);
        return slot % 2 == 0 ? tally::machineOffset(m) : tally::machineDetails(m);
    }
    switch (slot - 2 * n) {
        case 0:
            return tally::trackBitMap(tally::ReadyBitMap, sync_.readyMap());
        case 1:
            return tally::trackBitMap(tally::RecordBitMap, sync_.recordMap());
        case 2:
            return tally::machineTracks(tally::MachineReady, trackMachine_,
                                        sync_.machineReady(trackMachine_));
        default: {
            const int m = trackMachine_;
            trackMachine_ = trackMachine_ % n + 1;
            return tally::machineTracks(tally::MachineRecord, m, sync_.machineRecord(m));
        }
    }
}

}  // namespace sim
