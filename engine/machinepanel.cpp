// The machine panel, from the monitored machine's status, offset and details tallies.
#include "decode/machinepanel.h"
#include "decode/tallynames.h"
#include "engine/LineEngine.h"
#include "engine/tablecolumn.h"

#include <array>

namespace engine {

namespace {
const QString NoPosition = QStringLiteral("---:---:---:---");
const QString NoValue = QStringLiteral("---");
}  // namespace

// The monitored machine's status tally (decode/machinepanel.cpp) into the panel.
void LineEngine::mcnstatus() {
    Parsed.name = *decode::tallyName(decode::tallykind::MachineStatus);
    const decode::MachineStatusSeen seen =
        decode::machineStatus(Rx.frame, Rx.length, LastMcnStatus);
    if (seen.position) display.setText(Text::Mcnpos, *seen.position);
    Parsed.traceDue = seen.changed;
    if (!seen.changed) return;
    LastMcnStatus.take(Rx.frame, Rx.length);
    TextTable& statgrid = display.table(Table::statgrid);
    if (seen.state) display.setText(Text::tally, *seen.state);
    if (seen.status1) writeColumn(statgrid, 1, *seen.status1);
    if (seen.status2) writeColumn(statgrid, 2, *seen.status2);
    if (seen.syncError) display.setText(Text::SyncError, *seen.syncError);
    if (seen.status3) writeColumn(statgrid, 3, *seen.status3);
}

// The monitored machine's offset tally.
void LineEngine::mcnoffset() {
    Parsed.name = *decode::tallyName(decode::tallykind::MachineOffset);
    const decode::MachineOffsetSeen seen = decode::machineOffset(Rx.frame, Rx.length);
    if (seen.offset) display.setText(Text::mcnoff, *seen.offset);
    if (seen.subFrames) display.setText(Text::mcnsuboff, *seen.subFrames);
}

// The monitored machine's details tally.
void LineEngine::mcndetails() {
    Parsed.name = *decode::tallyName(decode::tallykind::MachineDetails);
    const decode::MachineDetailsSeen seen = decode::machineDetails(Rx.frame, Rx.length);
    if (seen.sonyId) display.setText(Text::SonyID, *seen.sonyId);
    if (seen.recordTracks) display.setText(Text::RecTrks, *seen.recordTracks);
    if (seen.details) writeColumn(display.table(Table::statgrid), 4, *seen.details);
    if (seen.name) display.setText(Text::mcnid, seen.name->text);
    SystemAscii();
}

// Every cell is written, so emptying first only tells a view that the table was reset.
void LineEngine::statgridinit() {
    TextTable& statgrid = display.table(Table::statgrid);
    statgrid.clearCells();
    const std::array<QString, 5> headers{QStringLiteral("Bit"), QStringLiteral("Status1"),
                                         QStringLiteral("Status2"), QStringLiteral("Status3"),
                                         QStringLiteral("Status4")};
    for (int c = 0; c < static_cast<int>(headers.size()); ++c) statgrid.setCell(c, 0, headers[c]);
    for (int row = 1; row <= 8; ++row) statgrid.setCell(0, row, QString::number(row - 1));
}

// Also forgets the reference copy, so that the next tally redraws the panel even when it
// repeats the status seen before the reset.
void LineEngine::mcnstatinit() {
    statgridinit();
    display.setText(Text::MonMcn, QString());
    display.setText(Text::Mcnpos, NoPosition);
    display.setText(Text::mcnoff, NoPosition);
    display.setText(Text::mcnsuboff, NoValue);
    display.setText(Text::RecTrks, NoValue);
    display.setText(Text::SyncError, NoValue);
    display.setText(Text::tally, QString());
    display.setText(Text::mcnid, QString());
    display.setText(Text::SonyID, QStringLiteral("$------"));
    LastMcnStatus.forget();
}

}  // namespace engine
