// The system panel, from the master-position tally, and the names of the master and selected
// machines from any machine's details tally.
#include "decode/systempanel.h"
#include "decode/tallynames.h"
#include "engine/LineEngine.h"
#include "engine/tablecolumn.h"

namespace engine {

namespace {
const QString NoPosition = QStringLiteral("---:---:---:---");
}  // namespace

// The master-position tally (decode/systempanel.cpp) into the system panel; it also closes the
// transmit gate, as the synchroniser is about to speak.
void LineEngine::Masterpoz() {
    Parsed.name = *decode::tallyName(decode::tallykind::MasterPosition);
    Tx.close();
    const decode::MasterPositionSeen seen =
        decode::masterPosition(Rx.frame, Rx.length, MasterMcnNo, SelectMcnNo, LastMasterPoz);
    if (seen.position) display.setText(Text::Position, *seen.position);
    if (seen.master) {
        MasterMcnNo = seen.master->number;
        display.setText(Text::MastMcn, seen.master->text);
    }
    Parsed.traceDue = seen.changed;
    if (!seen.changed) return;
    LastMasterPoz.take(Rx.frame, Rx.length);
    if (seen.status) writeColumn(display.table(Table::SysStatSGrid), 1, *seen.status);
    if (seen.selected) {
        SelectMcnNo = seen.selected->number;
        display.setText(Text::CurrMcn, seen.selected->text);
    }
    if (seen.error) {
        display.setText(Text::ErrorMsg, seen.error->text);
        display.setErrorAlarm(seen.error->alarm);
    }
}

// Any machine's details tally: its name goes to the master and selection texts.
void LineEngine::SystemAscii() {
    const auto name = decode::machineName(Rx.frame, Rx.length);
    if (!name) return;
    if (name->number == SelectMcnNo) display.setText(Text::CurrMcn, name->text);
    if (name->number == MasterMcnNo) display.setText(Text::MastMcn, name->text);
}

void LineEngine::SysStatSGridInit() {
    TextTable& grid = display.table(Table::SysStatSGrid);
    grid.clearCells();
    grid.setCell(0, 0, QStringLiteral("Bit"));
    grid.setCell(1, 0, QStringLiteral("Status S"));
    grid.setCell(0, 1, QStringLiteral("0,1"));
    for (int row = 2; row <= 7; ++row) grid.setCell(0, row, QString::number(row));
}

// Also forgets the master, the selection and the reference copy, so that the next master-position
// tally redraws the panel instead of leaving it blank while the system is in a known state.
void LineEngine::sysstatinit() {
    display.setText(Text::Position, NoPosition);
    display.setText(Text::MastMcn, QString());
    display.setText(Text::CurrMcn, QString());
    SysStatSGridInit();
    MasterMcnNo = NoMachine;
    SelectMcnNo = NoMachine;
    LastMasterPoz.forget();
}

}  // namespace engine
