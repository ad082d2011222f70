#pragma once
// Stamps the bus's frames with their sender and timing, and makes the timing faults asked for:
// late answers of the machines named, a pause inside every GapEvery-th frame, and a refused
// command now and then. It counts frames rather than drawing chances, so that the faults fall on
// the same frames for the same seed whatever else is on.
#include "sim/model/outgoing.h"

#include <cstdint>
#include <span>
#include <vector>

namespace sim {

class TimingPlan {
  public:
    explicit TimingPlan(const TimingFaults& faults) : faults_(faults) {}

    Outgoing command(const QByteArray& bytes);
    // The synchroniser's own frames: tallies.
    Outgoing tally(const QByteArray& bytes);
    // The answers to one command, from machine `machine` (0: the synchroniser itself).
    std::vector<Outgoing> answers(std::vector<QByteArray> frames, int machine);
    // A command of the controller that machine `machine` answers: with nak-soon every
    // NakSoonEvery-th is refused, and then the NAK and the command sent again follow it.
    std::vector<Outgoing> refusal(const QByteArray& refused, int machine);

    const TimingFaults& faults() const { return faults_; }

  private:
    Outgoing stamp(Outgoing o);

    TimingFaults faults_;
    int frames_ = 0;
    int answered_ = 0;
};

// Who answers a command: the current selected machine for Sony commands, 0 (the synchroniser
// itself) for the extended ones, which carry the machine in their data.
int answeringMachine(int selected, std::span<const std::uint8_t> frame);

}  // namespace sim
