// The Timing window of the main window: the engine's timing model, shown in a window opened and
// closed with Ctrl+I (the shortcut rule of mykeydown).
#include "app/Zr8a.h"
#include "engine/LineEngine.h"
#include "timing/TimingWindow.h"

void Tzr8f::timingshow() {
    if (TimingWin == nullptr)
        TimingWin = new timing::TimingWindow(
            *Engine->Timing, [this] { return Engine->lineSeenUpTo(); }, this);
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
    Engine->timingreset();
    // Shown or not, the window drops what it shows of the old figures now.
    if (TimingWin != nullptr) TimingWin->refresh();
}
