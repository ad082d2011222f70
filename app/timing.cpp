// The Timing window of the main window: its model fed from every good frame, dropped byte and
// piece read, and the window, opened and closed with Ctrl+I (the shortcut rule of mykeydown).
#include "app/Zr8a.h"
#include "decode/sonynames.h"
#include "link/codes.h"
#include "link/frame.h"
#include "link/ring.h"
#include "serial/TComPort.h"
#include "timing/TimingWindow.h"
#include "timing/model.h"

namespace {

// The command's name as the grids show it; a locate without its target time, so that all
// locates share one row of the table.
QString timingName(const ReceivedFrame& f, const QString& shown) {
    if (f.length >= 2 && frame::group(f.bytes[0]) == proto::group::Transport &&
        f.bytes[1] == proto::transport::Locate)
        return decode::sonyCommandName(proto::group::Transport, proto::transport::Locate)
            .value_or(shown);
    return shown;
}

}  // namespace

void Tzr8f::buildTiming() {
    Timing = std::make_unique<timing::Model>();
    FrameTaps.emplace_back([this](const ReceivedFrame& f, const decode::DecodedFrame& d) {
        Timing->take(f, timingName(f, d.name));
    });
    DroppedTaps.emplace_back(
        [this](std::uint8_t /*byte*/, const Arrival& at) { Timing->takeDropped(at); });
    PieceTaps.emplace_back(
        [this](std::uint16_t size, const Arrival& readAt) { Timing->takePiece(size, readAt); });
}

// Bytes still in the port's buffer or in the ring have not reached the model: while the receive
// path catches up after a hold-up, the line is seen only up to the oldest of them.
Arrival Tzr8f::lineSeenUpTo() const {
    // A capture is known up to its last record, however long ago that was.
    if (NoPort) return ReplayEnd;
    Arrival upTo = arrival::now();
    const auto earlier = [&upTo](const Arrival& a) {
        if (a.monoUs < upTo.monoUs) upTo = a;
    };
    if (ring::unread(Rx.head, Rx.tail) != 0) earlier(Rx.times[static_cast<std::size_t>(Rx.tail)]);
    if (serial != nullptr) {
        if (const auto oldest = serial->OldestUnread()) earlier(*oldest);
    }
    return upTo;
}

void Tzr8f::timingshow() {
    if (TimingWin == nullptr)
        TimingWin = new timing::TimingWindow(
            *Timing, [this] { return lineSeenUpTo(); }, this);
    TimingWin->show();
    TimingWin->raise();
    TimingWin->activateWindow();
}

void Tzr8f::timingtoggle() {
    if (TimingWin != nullptr && TimingWin->isVisible()) {
        TimingWin->hide();
    } else {
        timingshow();
    }
}

void Tzr8f::timingreset() {
    Timing->reset();
    // Shown or not, the window drops what it shows of the old figures now.
    if (TimingWin != nullptr) TimingWin->refresh();
}
