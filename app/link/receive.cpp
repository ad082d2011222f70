// The window's side of the receive path: the engine reads the port, cuts the frames and dispatches
// them; the window writes what each frame changed, and after each data event what changed
// besides frames (dropped bytes, bytes lost before they could be read).
#include "app/Zr8a.h"
#include "engine/LineEngine.h"

#include <QLabel>

void Tzr8f::serialTriggerAvail(TComPort* CP, std::uint16_t Count) {
    Engine->serialTriggerAvail(CP, Count);
    refresh();
}

// What changed since the window last looked, whichever way it changed (a frame, a reset, a
// machine picked, a failure that cut a frame short).
void Tzr8f::refresh() {
    parseinput(Engine->display.takeChanges());
}

void Tzr8f::parseinput(const engine::Changes& changed) {
    using engine::Table;
    for (std::size_t t = 0; t < engine::TableCount; ++t) {
        if (!changed.tables[t].cleared) continue;
        showrawreset(static_cast<Table>(t));
        showpanelreset(static_cast<Table>(t));
    }
    if (changed.of(Table::grid1).cleared) {
        // The tables are reset together: the letter and the last command with them.
        MonMcnLabel->setText(Engine->display.text(engine::Text::MonMcn));
        command->setText(Engine->display.text(engine::Text::command));
    }
    buildgrid1(changed);
    buildgrid2(changed);
    buildmcngrid(changed);
    Lrecenab(changed);
    updposition(changed);
    mcnstatus(changed);
    mcnoffset(changed);
    mcndetails(changed);
    Masterpoz(changed);
    SystemAscii(changed);
    extcmd(changed);
    notelost(changed);
    tracecmd(changed);
}

// The count of dropped bytes, and the bytes the driver lost on its hint.
void Tzr8f::notelost(const engine::Changes& changed) {
    if (changed.has(engine::Text::aciaerr))
        aciaerr->setText(Engine->display.text(engine::Text::aciaerr));
    if (changed.has(engine::Text::aciaerrHint))
        aciaerr->setToolTip(Engine->display.text(engine::Text::aciaerrHint));
}
