// The trace switches of the main window: the engine writes the traces, the LEDs show which one
// runs, and a trace switched off opens in the viewer.
#include "app/Zr8a.h"
#include "engine/LineEngine.h"

#include <QFrame>
#include <QLabel>

bool Tzr8f::traceAllOn() const {
    return Engine->traceAllOn();
}
bool Tzr8f::traceCmdOn() const {
    return Engine->traceCmdOn();
}

// The LEDs and the line count as the engine's traces stand.
void Tzr8f::showtraces() {
    ledta->setVisible(Engine->traceAllOn());
    ledt->setVisible(Engine->traceCmdOn());
    tracecount->setText(Engine->display.text(engine::Text::tracecount));
    tracecount->setVisible(Engine->traceCountShown);
}

void Tzr8f::tall() {
    if (Engine->tall()) editfname();
}

void Tzr8f::tcmd() {
    if (Engine->tcmd()) editfname();
}

void Tzr8f::tracecmd(const engine::Changes& changed) {
    if (changed.has(engine::Text::tracecount))
        tracecount->setText(Engine->display.text(engine::Text::tracecount));
}

void Tzr8f::TraceallClick() {
    tall();
}
void Tzr8f::TraceClick() {
    tcmd();
}
