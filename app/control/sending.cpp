// Speaking on the line from the windows: the engine completes, holds and sends the frames; the
// window enables commands, runs the polling timer and lets the user pick the monitored machine.
#include "app/Zr8a.h"
#include "app/control/Mcnctl.h"
#include "engine/LineEngine.h"

#include <QFrame>
#include <QTimer>

void Tzr8f::sendcmd() {
    Engine->sendcmd();
}

void Tzr8f::cmdenab() {
    if (Control == nullptr) return;
    if (Control->isVisible()) {
        Control->hide();
        serial->setDTR(false);
        ledCmds->hide();
    } else {
        Control->show();
        Control->raise();
        Control->activateWindow();
        serial->setDTR(true);
        ledCmds->show();
    }
    if (!Timer1->isActive()) Timer1->start();
}

void Tzr8f::cmdsClick() {
    cmdenab();
}

void Tzr8f::Timer1Timer() {
    Engine->poll(Control != nullptr && Control->cyclicOn());
}

// The controller is asked to select the machine too while commands go to a machine of its.
void Tzr8f::Grid4MouseUp(Qt::MouseButton /*button*/, int /*col*/, int row) {
    Engine->monitor(row);
    refresh();
    if (Control != nullptr && Control->isVisible() && Control->CommandIndex() != 0)
        Engine->selectmachine(row);
}
