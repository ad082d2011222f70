// The status panels: the monitored machine's panel, the system panel, the logical record tracks
// and the texts beside them, written from the engine's values where a frame changed them, and
// whole when the engine reset them.
#include "app/Zr8a.h"
#include "app/link/StringGrid.h"
#include "app/link/showtable.h"
#include "engine/LineEngine.h"

#include <QLabel>
#include <QPalette>

namespace {

using engine::Table;
using engine::Text;

// The value labels of the machine and system panels.
void showText(const Tzr8f& w, QLabel* label, Text t) {
    label->setText(w.Engine->display.text(t));
}
void showIfChanged(const Tzr8f& w, const engine::Changes& changed, QLabel* label, Text t) {
    if (changed.has(t)) showText(w, label, t);
}

// A status grid as the table holds it after a reset, its fixed row and column in place.
void resetStatusGrid(StringGrid& grid, const engine::TextTable& table) {
    grid.setFixedRows(0);
    grid.setFixedCols(0);
    grid.clearCells();
    showtable::all(grid, table);
    grid.selectCell(0, 0);
    grid.setFixedRows(1);
    grid.setFixedCols(1);
}

}  // namespace

void Tzr8f::updposition(const engine::Changes& changed) {
    showIfChanged(*this, changed, Position, Text::Position);
}

void Tzr8f::mcnstatus(const engine::Changes& changed) {
    showtable::rows(*statgrid, Engine->display.table(Table::statgrid), changed.of(Table::statgrid));
    showIfChanged(*this, changed, Mcnpos, Text::Mcnpos);
    showIfChanged(*this, changed, tally, Text::tally);
    showIfChanged(*this, changed, SyncError, Text::SyncError);
}

void Tzr8f::mcnoffset(const engine::Changes& changed) {
    showIfChanged(*this, changed, mcnoff, Text::mcnoff);
    showIfChanged(*this, changed, mcnsuboff, Text::mcnsuboff);
}

void Tzr8f::mcndetails(const engine::Changes& changed) {
    showIfChanged(*this, changed, SonyID, Text::SonyID);
    showIfChanged(*this, changed, RecTrks, Text::RecTrks);
    showIfChanged(*this, changed, mcnid, Text::mcnid);
    showIfChanged(*this, changed, MonMcnLabel, Text::MonMcn);
}

// The system status and its error, red while an error is shown.
void Tzr8f::Masterpoz(const engine::Changes& changed) {
    showtable::rows(*SysStatSGrid, Engine->display.table(Table::SysStatSGrid),
                    changed.of(Table::SysStatSGrid));
    if (!changed.has(Text::ErrorMsg)) return;
    showText(*this, ErrorMsg, Text::ErrorMsg);
    QPalette palette = ErrorMsg->palette();
    palette.setColor(QPalette::Window, Engine->display.errorAlarm()
                                           ? QColor(Qt::red)
                                           : palette.color(QPalette::Button));
    ErrorMsg->setPalette(palette);
    ErrorMsg->setAutoFillBackground(true);
}

// The master and the selected machine, with the names their details tallies give them.
void Tzr8f::SystemAscii(const engine::Changes& changed) {
    showIfChanged(*this, changed, MastMcn, Text::MastMcn);
    showIfChanged(*this, changed, CurrMcn, Text::CurrMcn);
}

void Tzr8f::Lrecenab(const engine::Changes& changed) {
    showtable::rows(*edpreset, Engine->display.table(Table::edpreset), changed.of(Table::edpreset));
}

void Tzr8f::extcmd(const engine::Changes& changed) {
    showIfChanged(*this, changed, command, Text::command);
}

// A status grid as the engine reset it, and the labels reset with it, every one, changed or not.
void Tzr8f::showpanelreset(engine::Table t) {
    const engine::TextTable& table = Engine->display.table(t);
    switch (t) {
        case Table::edpreset:
            resetStatusGrid(*edpreset, table);
            break;
        case Table::statgrid:
            resetStatusGrid(*statgrid, table);
            // The bit numbers again at the grid's right edge.
            for (int row = 0; row <= 8; ++row) statbitsno->setCell(0, row, statgrid->cell(0, row));
            for (const auto& [label, text] :
                 {std::pair{MonMcnLabel, Text::MonMcn}, std::pair{Mcnpos, Text::Mcnpos},
                  std::pair{mcnoff, Text::mcnoff}, std::pair{mcnsuboff, Text::mcnsuboff},
                  std::pair{RecTrks, Text::RecTrks}, std::pair{SyncError, Text::SyncError},
                  std::pair{tally, Text::tally}, std::pair{mcnid, Text::mcnid},
                  std::pair{SonyID, Text::SonyID}})
                showText(*this, label, text);
            break;
        case Table::SysStatSGrid:
            showText(*this, Position, Text::Position);
            showText(*this, MastMcn, Text::MastMcn);
            showText(*this, CurrMcn, Text::CurrMcn);
            resetStatusGrid(*SysStatSGrid, table);
            break;
        default:
            break;
    }
}

void Tzr8f::mcnstatinit() {
    Engine->mcnstatinit();
    refresh();
}

void Tzr8f::sysstatinit() {
    Engine->sysstatinit();
    refresh();
}
