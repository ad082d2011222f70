#pragma once
#include "app/commandline.h"

namespace cli {
// Records the ports until SIGINT, SIGTERM or SIGHUP, or until the reader of standard output goes
// away; 0 once the capture is closed whole, 2 when a port cannot be opened or the capture cannot
// be written (the reason on standard error, the summary true to what was kept).
int record(const commandline::Options& options);
}  // namespace cli
