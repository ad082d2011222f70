// Extended tallies (1N A0 kk ..): their names, the decoders they feed, the logical record track
// table, and the release of a frame held back for the line.
#include "decode/rxview.h"
#include "decode/tallynames.h"
#include "decode/trackmap.h"
#include "engine/LineEngine.h"

namespace engine {

//   1N A0 kk .. cs   kk: what the tally carries; 80-83 are decoded further, 91/92 are track maps
void LineEngine::exttally() {
    namespace kind = decode::tallykind;
    const decode::RxView f(Rx.frame, Rx.length);
    if (const auto k = f.dataIfCarried(0)) {
        switch (*k) {
            case kind::MasterPosition:
                Masterpoz();
                break;
            case kind::MachineStatus:
                mcnstatus();
                break;
            case kind::MachineOffset:
                mcnoffset();
                break;
            case kind::MachineDetails:
                mcndetails();
                break;
            case kind::ReadyBitMap:
                Lrecenab(decode::trackrow::Ready);
                break;
            case kind::RecordBitMap:
                Lrecenab(decode::trackrow::Record);
                break;
            default:
                if (const auto name = decode::tallyName(*k)) Parsed.name = *name;
                break;
        }
    }
    // A frame held while sending was paused goes out right behind the synchroniser's tally; a
    // capture's tally has no line to send it on.
    if (!NoPort) Tx.release(*serial);
}

// The record-enable command (row Cmd) and the bit-map tallies (Ready, Record), decode/trackmap.h.
void LineEngine::Lrecenab(int kind) {
    Parsed.name = decode::text(decode::TrackMapNames.at(static_cast<std::size_t>(kind)));
    const auto row = decode::trackMapRow(Rx.frame, Rx.length);
    if (!row) return;
    TextTable& edpreset = display.table(Table::edpreset);
    for (int c = 1; c <= decode::TrackColumns; ++c)
        edpreset.setCell(c, kind, (*row)[static_cast<std::size_t>(c - 1)]);
}

void LineEngine::edpresetinit() {
    TextTable& edpreset = display.table(Table::edpreset);
    edpreset.clearCells();
    for (int c = 1; c <= decode::TrackColumns; ++c) edpreset.setCell(c, 0, decode::trackHeader(c));
    edpreset.setCell(0, decode::trackrow::Command, QStringLiteral("Cmd"));
    edpreset.setCell(0, decode::trackrow::Ready, QStringLiteral("Ready"));
    edpreset.setCell(0, decode::trackrow::Record, QStringLiteral("Record"));
    for (int row = decode::trackrow::Command; row <= decode::trackrow::Record; ++row) {
        for (int c = 1; c <= decode::TrackColumns; ++c) {
            edpreset.setCell(c, row, decode::text(decode::NotReceived));
        }
    }
}

}  // namespace engine
