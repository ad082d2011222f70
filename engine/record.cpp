// The line's part of a capture being recorded: every good frame and dropped byte, with the bytes
// the driver lost before it.
#include "engine/LineEngine.h"
#include "engine/Recorder.h"
#include "serial/portmap.h"

#include <algorithm>

namespace engine {

namespace {
// Port 3 at 38400 baud with odd parity reads "COM3, Sony 9-pin bus, 38400 baud 8O", then the stop
// bits and the wire's suffix.
capture::Interface interfaceOf(const TComPort& port, Wire wire) {
    const bool odd = port.Parity() == TParity::pOdd;
    return {portmap::devicePath(port.ComNumber()),
            QStringLiteral("COM%1, Sony 9-pin bus, %2 baud 8%3%4")
                    .arg(port.ComNumber())
                    .arg(port.Baud())
                    .arg(odd ? QLatin1Char('O') : QLatin1Char('N'))
                    .arg(port.StopBits()) +
                capture::wireSuffix(wire),
            wire};
}
}  // namespace

std::vector<capture::Interface> LineEngine::captureInterfaces() const {
    if (!paired()) return {interfaceOf(*serial, Wire::Both)};
    // The controller's interface comes first, because recordFrame and recordDropped write the
    // machine wire at recorderLine_ + 1.
    return {interfaceOf(*serial, Wire::Controller), interfaceOf(*serial2, Wire::Machine)};
}

void LineEngine::recordInto(Recorder* recorder, int line) {
    recorder_ = recorder;
    recorderLine_ = line;
    // Both baselines start at the current count, so bytes lost before recording began are charged
    // to no record.
    recordLostSeen_ = bytesLost();
    recordLostStart_ = recordLostSeen_;
}

std::uint64_t LineEngine::stopRecording() {
    recorder_ = nullptr;
    const std::uint64_t lost = bytesLost();
    // startPlay resets ReplayLost to 0, which can leave the count below its baseline; min keeps
    // the subtraction from wrapping.
    return lost - std::min(lost, recordLostStart_);
}

std::uint64_t LineEngine::lostSinceLastRecord() {
    const std::uint64_t lost = bytesLost();
    // Each record carries only the loss since the previous written record, so every lost byte is
    // reported exactly once.
    const std::uint64_t since = lost - std::min(lost, recordLostSeen_);
    recordLostSeen_ = lost;
    return since;
}

// A pair's machine's wire is the interface after its controller's.
void LineEngine::recordFrame(const ReceivedFrame& f) {
    // Returning before lostSinceLastRecord leaves the baseline unchanged, so a loss that happens
    // while the recorder is closed goes to the next record written.
    if (recorder_ == nullptr || !recorder_->isOpen()) return;
    recorder_->writeFrame(recorderLine_ + (f.wire == Wire::Machine ? 1 : 0), f,
                          lostSinceLastRecord());
}

void LineEngine::recordDropped(std::uint8_t byte, const Arrival& at, Wire wire) {
    if (recorder_ == nullptr || !recorder_->isOpen()) return;
    recorder_->writeDropped(recorderLine_ + (wire == Wire::Machine ? 1 : 0), byte, at,
                            lostSinceLastRecord());
}

}  // namespace engine
