#pragma once
// The frames waiting for the line, and which of them may go now. The bus's order holds, with
// these exceptions, as on a real line:
//   - an answer starts its pause (usual or late) after the last byte of its command went out,
//     and the rest of an answer follows its first frame;
//   - the controller sends its next command only once the last one is answered (and, after a
//     NAK for a bad checksum, the short pause it keeps), or once it has waited ControllerTimeout;
//   - while a late answer waits, the frames behind it that do not wait for it go ahead, so that
//     nothing waits behind a late answer longer than the line itself needs.
// It knows no clock: times are passed in, so that tests can play the line in their own time.
#include "sim/model/outgoing.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace sim {

class LineQueue {
  public:
    using Time = std::chrono::nanoseconds;  // since the start of the run

    struct Item {
        Outgoing out;
        std::uint64_t id = 0;
        std::uint64_t after = 0;     // the frame this one waits for (0: none)
        std::uint64_t exchange = 0;  // the controller command it answers (0: none)
        std::optional<Time> due;     // known once the frame it waits for has gone
    };

    // `lag`: how long after a chunk of n bytes starts its first byte reaches the far side, so
    // that an answer's first byte is there when its pause is over.
    explicit LineQueue(std::function<Time(int)> lag = {});

    // The bus's frames in line order: answers belong to the command before them.
    void push(std::vector<Outgoing> frames);
    // Answers to a command the far side sent, heard at `heard`: ahead of everything waiting.
    void pushAnswers(std::vector<Outgoing> frames, Time heard);

    // The frames that may go at `now`, in line order, as indexes into items().
    std::vector<std::size_t> writable(Time now) const;
    // Takes the first `count` of `chosen` (as writable gave them) off the queue, in order.
    std::vector<Item> take(const std::vector<std::size_t>& chosen, std::size_t count);
    // The frame's last byte went out at `at`.
    void written(std::uint64_t id, Time at);
    // When a frame that waits may be able to go next; Time::max() when none waits for a time.
    // Only times after `now` count.
    Time nextDue(Time now) const;

    // Answers and the command sent again after a NAK go as soon as the line is off the wire,
    // whatever the load.
    static bool prompt(const Item& item) { return item.out.answer || item.out.soon; }

    const std::deque<Item>& items() const { return items_; }
    bool empty() const { return items_.empty(); }
    qsizetype bytes() const;
    // Drops the oldest frame with those that wait for it; returns how many went.
    int dropOldest();
    void clear();

  private:
    bool ready(const Item& item, Time now) const;
    bool commandMayGo(const Item& item, Time now) const;
    Time lag(const Item& item) const;

    std::function<Time(int)> lag_;
    std::deque<Item> items_;
    std::map<std::uint64_t, std::uint64_t> inFlight_;  // taken, last byte not out: its exchange
    std::uint64_t nextId_ = 1;
    // The controller's last command and how its answer stands.
    std::uint64_t exchange_ = 0;
    bool exchangeSent_ = true;
    int pending_ = 0;  // its answers not gone yet
    bool exchangeLate_ = false;
    Time exchangeEnd_{0};
    Time giveUp_ = Time::max();
};

}  // namespace sim
