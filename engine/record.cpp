// The line's part of a capture being recorded: every good frame and dropped byte, with the bytes
// the driver lost before it.
#include "engine/LineEngine.h"
#include "engine/Recorder.h"
#include "serial/portmap.h"

#include <algorithm>

namespace engine {

capture::Interface LineEngine::captureInterface() const {
    const bool odd = serial->Parity() == TParity::pOdd;
    return {portmap::devicePath(serial->ComNumber()),
            QStringLiteral("COM%1, Sony 9-pin bus, %2 baud 8%3%4")
                .arg(serial->ComNumber())
                .arg(serial->Baud())
                .arg(odd ? QLatin1Char('O') : QLatin1Char('N'))
                .arg(serial->StopBits())};
}

void LineEngine::recordInto(Recorder* recorder, int line) {
    recorder_ = recorder;
    recorderLine_ = line;
    recordLostSeen_ = bytesLost();
    recordLostStart_ = recordLostSeen_;
}

std::uint64_t LineEngine::stopRecording() {
    recorder_ = nullptr;
    const std::uint64_t lost = bytesLost();
    return lost - std::min(lost, recordLostStart_);
}

std::uint64_t LineEngine::lostSinceLastRecord() {
    const std::uint64_t lost = bytesLost();
    const std::uint64_t since = lost - std::min(lost, recordLostSeen_);
    recordLostSeen_ = lost;
    return since;
}

void LineEngine::recordFrame(const ReceivedFrame& f) {
    if (recorder_ == nullptr || !recorder_->isOpen()) return;
    recorder_->writeFrame(recorderLine_, f, lostSinceLastRecord());
}

void LineEngine::recordDropped(std::uint8_t byte, const Arrival& at) {
    if (recorder_ == nullptr || !recorder_->isOpen()) return;
    recorder_->writeDropped(recorderLine_, byte, at, lostSinceLastRecord());
}

}  // namespace engine
