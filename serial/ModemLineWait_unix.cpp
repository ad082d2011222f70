/*
 * Runs one thread that blocks until the device's CTS, DSR, ring or carrier line changes and writes
 * the 8-byte value one to the notify descriptor at each change. The destructor asks the thread to
 * stop, then keeps signalling it until run marks itself finished under the mutex, and only then
 * joins. The thread ends on its own when the wait fails for any reason other than a signal, or
 * when the notify write fails.
 */
#include "serial/ModemLineWait_unix.h"
#include "serial/ThreadName.h"

#include <pthread.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <mutex>

namespace {
// TIOCMIWAIT cannot be woken by poll or close; a signal without SA_RESTART ends it with EINTR.
int wakeSignal() {
    return SIGRTMIN + 2;
}

// The empty handler exists so that the signal interrupts the wait; a real-time signal's default
// action would end the process.
extern "C" void onWakeSignal(int) {}

void installWakeHandler() {
    // A signal's handler is process-wide, so it is installed once for every instance.
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction action {};
        action.sa_handler = onWakeSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;
        sigaction(wakeSignal(), &action, nullptr);
    });
}
}  // namespace

ModemLineWait::ModemLineWait(int deviceFd, int notifyFd)
    : deviceFd_(deviceFd), notifyFd_(notifyFd) {
    installWakeHandler();
    thread_ = std::jthread([this](std::stop_token st) { run(st); });
}

ModemLineWait::~ModemLineWait() {
    thread_.request_stop();
    std::unique_lock lock(m_);
    // A signal sent before the thread enters the ioctl wakes nothing, so it is sent again every 5
    // ms until finished_ is set.
    while (!finished_) {
        pthread_kill(thread_.native_handle(), wakeSignal());
        ended_.wait_for(lock, std::chrono::milliseconds(5));
    }
    lock.unlock();
    thread_.join();
}

void ModemLineWait::run(std::stop_token stop) {
    nameThisThread("ModemLineWait");
    constexpr int lines = TIOCM_CTS | TIOCM_DSR | TIOCM_RNG | TIOCM_CD;
    while (!stop.stop_requested()) {
        if (::ioctl(deviceFd_, TIOCMIWAIT, lines) == 0) {
            const std::uint64_t one = 1;
            if (::write(notifyFd_, &one, sizeof one) < 0) break;
            continue;
        }
        // After EINTR the loop checks the stop request again; a signal with no stop pending just
        // resumes the wait.
        if (errno != EINTR) break;  // not supported here, or the device has gone
    }
    const std::lock_guard lock(m_);
    finished_ = true;
    ended_.notify_all();
}
