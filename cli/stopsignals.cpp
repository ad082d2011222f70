#include "cli/stopsignals.h"

#include "serial/FailureEdge.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>
#include <array>
#include <csignal>

namespace cli {

namespace {

// The pipe the handler writes to; one recording a process.
std::array<int, 2> wakePipe{-1, -1};

extern "C" void onStopSignal(int) {
    const char byte = 1;
    // Nothing to do on failure: a full pipe already holds a wake-up.
    [[maybe_unused]] const ssize_t n = ::write(wakePipe[1], &byte, 1);
}

}  // namespace

StopSignals::StopSignals(std::function<void()> onStop, QObject* parent)
    : QObject(parent), onStop_(std::move(onStop)) {
    std::signal(SIGPIPE, SIG_IGN);
    // A file past the size the process may write fails its write, with the system's reason,
    // rather than ending the process mid-block.
    std::signal(SIGXFSZ, SIG_IGN);
    if (::pipe2(wakePipe.data(), O_CLOEXEC | O_NONBLOCK) != 0) return;
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    for (const int s : {SIGINT, SIGTERM, SIGHUP}) sigaction(s, &action, nullptr);
    notifier_ = new QSocketNotifier(wakePipe[0], QSocketNotifier::Read, this);
    edge::connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        while (::read(wakePipe[0], &byte, 1) > 0) {
        }
        onStop_();
    });
}

StopSignals::~StopSignals() {
    for (const int s : {SIGINT, SIGTERM, SIGHUP}) std::signal(s, SIG_DFL);
}

}  // namespace cli
