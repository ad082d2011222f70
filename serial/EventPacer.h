#pragma once
// When the serial component may raise its next data event. While bytes flow, a data event goes
// Spacing after the handler of the one before returned and carries all that came meanwhile, so
// the user-interface thread is woken about as often as the main window repaints (at most every
// 20 ms), not once for every frame. Counted from the handler's return, the next event comes when
// a repaint may follow it at once, never in between two. Bytes after a quiet spell go at once.
// While the port sends, every arrival goes at once: a frame the analyser holds for the gap
// behind a tally must follow that tally closely. No byte's time depends on any of this: bytes are
// stamped where they are read. Not locked itself: the component's hand-over lock guards it.
#include <algorithm>
#include <chrono>
#include <optional>

class EventPacer {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds Spacing{20};
    // How long after bytes were last handed over for sending the port counts as sending.
    static constexpr std::chrono::milliseconds SendingSpan{1000};

    // The handler of a data event returned.
    void answered(Clock::time_point at) { lastAnswered_ = at; }
    // Bytes were handed over for sending.
    void sent(Clock::time_point at) { lastSent_ = at; }

    // The earliest moment the next data event may be raised, seen at `now`; `now` when it may go
    // at once.
    Clock::time_point dueAt(Clock::time_point now) const {
        if (!lastAnswered_ || (lastSent_ && now < *lastSent_ + SendingSpan)) return now;
        return std::max(now, *lastAnswered_ + Spacing);
    }
    bool due(Clock::time_point now) const { return dueAt(now) == now; }

  private:
    std::optional<Clock::time_point> lastAnswered_;
    std::optional<Clock::time_point> lastSent_;
};
