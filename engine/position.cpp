// The Sony time-data display and the time of day of the frame in hand.
#include "decode/rxview.h"
#include "decode/timecode.h"
#include "engine/LineEngine.h"

#include <QTime>

namespace engine {

// The time of day at which the frame in hand came (its last byte), not the moment this thread got
// to it: after a hold-up the frames of a pile keep their own times.
QString LineEngine::gettime() const {
    if (Rx.arrived.wallUs == 0) return timecode::timeOfDay(QTime::currentTime());
    return timecode::timeOfDay(timecode::localTime(Rx.arrived.wallUs));
}

// Sony time data:  7N cc ff ss mm hh cs   (cc 00/01 timers, 04/14 LTC, 06/16 VITC)
void LineEngine::updposition() {
    const decode::RxView f(Rx.frame, Rx.length);
    // Without all four bytes the places beyond the frame belong to earlier frames.
    if (!f.has(3)) return;
    display.setText(Text::Position, timecode::sonyTime(f.data(0), f.data(1), f.data(2), f.data(3)));
}

}  // namespace engine
