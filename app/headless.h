#pragma once
// The program without a window: a capture decoded to standard output, or the port recorded into a
// capture until the user interrupts it. Both run the main window's own receive path, dispatch and
// decoders, on whatever platform the caller chose (offscreen without a display), in a temporary
// folder of their own, so that the user's traces are never touched.
#include "app/commandline.h"

namespace headless {

// Prints what `options` asks for; 0 for a capture read whole, 1 for a damaged one (what came
// before the damage is printed), 2 for one that cannot be read.
int decode(const commandline::Options& options);

// Records until SIGINT or SIGTERM; 0 once the file is closed whole.
int record(const commandline::Options& options);

}  // namespace headless
