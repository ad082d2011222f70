#pragma once
// When the serial component may raise its next data event. While bytes flow, a data event goes
// its spacing after the one before was raised (and never before its handler returned: the component
// keeps one outstanding at most) and carries all that came meanwhile, so the user-interface
// thread is woken about as often as the main window repaints (every 20 ms), not once for every
// frame. Counted from the raising, the dispatching thread knows when to look again without the
// handler's return waking it. Bytes after a quiet spell go at once.
// While the port sends, every arrival goes at once: a frame the analyser holds for the gap
// behind a tally must follow that tally closely. No byte's time depends on any of this: bytes are
// stamped where they are read. Not locked itself: the component's hand-over lock guards it.
#include <algorithm>
#include <chrono>

class EventPacer {
  public:
    using Clock = std::chrono::steady_clock;
    // As often as the main window repaints; a line recorded without a window may be woken less.
    static constexpr std::chrono::milliseconds DefaultSpacing{20};

    explicit EventPacer(std::chrono::milliseconds spacing = DefaultSpacing) : spacing_(spacing) {}
    // How long after bytes were last handed over for sending the port counts as sending.
    static constexpr std::chrono::milliseconds SendingSpan{1000};

    // A data event was raised.
    void raised(Clock::time_point at) {
        lastRaised_ = at;
        anyRaised_ = true;
    }
    // Bytes were handed over for sending.
    void sent(Clock::time_point at) {
        lastSent_ = at;
        anySent_ = true;
    }

    // The earliest moment the next data event may be raised, seen at `now`; `now` when it may go
    // at once.
    Clock::time_point dueAt(Clock::time_point now) const {
        if (!anyRaised_ || (anySent_ && now < lastSent_ + SendingSpan)) return now;
        return std::max(now, lastRaised_ + spacing_);
    }
    bool due(Clock::time_point now) const { return dueAt(now) == now; }

  private:
    std::chrono::milliseconds spacing_;
    Clock::time_point lastRaised_{};
    Clock::time_point lastSent_{};
    bool anyRaised_ = false;
    bool anySent_ = false;
};
