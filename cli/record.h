#pragma once
#include "app/commandline.h"

#include <unistd.h>
#include <optional>

namespace cli {
// A capture written as a stream into a descriptor the caller keeps open.
struct Stream {
    int fd = STDOUT_FILENO;
    // The summary on standard error at the end; Wireshark takes anything there for a failure.
    bool summary = true;
};

// Records the ports until SIGINT, SIGTERM or SIGHUP, or until the reader of standard output goes
// away; 0 once the capture is closed whole, 2 when a port cannot be opened or the capture cannot
// be written (the reason on standard error, the summary true to what was kept).
int record(const commandline::Options& options);
// The same into `stream`, or into the file of `options` when there is none.
int record(const commandline::Options& options, const std::optional<Stream>& stream);
}  // namespace cli
