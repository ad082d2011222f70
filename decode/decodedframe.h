#pragma once
// What the decoders make of a good frame, once, for every consumer after dispatch (the sync
// chart's history, the timing model): typed values, so that none of them reads the frame again
// or the main window's members.
#include "decode/synctally.h"

#include <QString>

#include <optional>

namespace decode {

struct DecodedFrame {
    QString name;                   // as the grids show it (a command's name, padded for the trace)
    std::optional<SyncTally> sync;  // any machine's status, offset or name tally
};

}  // namespace decode
