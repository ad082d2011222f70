// Extended commands (0N A0 kk ..): their names, the last command's text and the trace flag.
#include "decode/extnames.h"
#include "decode/tallynames.h"
#include "engine/LineEngine.h"

namespace engine {

// An extended command (decode/extnames.h) into the last command's text and the trace flag.
void LineEngine::extcmd() {
    const decode::ExtendedCommandSeen seen = decode::extendedCommand(Rx.frame);
    if (seen.trackMap)
        Lrecenab(decode::trackrow::Command);
    else if (seen.name)
        Parsed.name = *seen.name;
    Parsed.traceDue = seen.shown;
    if (seen.shown) display.setText(Text::command, Parsed.name);
}

}  // namespace engine
