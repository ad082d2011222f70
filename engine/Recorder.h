#pragma once
// A capture being recorded: the lines' good frames and dropped bytes with their times, in the
// order each line's receive ring decided them, into one pcapng file (or a ring of files) or a
// stream, one interface per line. Several engines may record into one recorder.
//
// A file is flushed every second, so a crash or a power cut loses at most the last second; a
// stream is flushed at least every 100 ms while packets come, so that a reader at the other end
// of a pipe sees the line live. A write that fails closes the recorder and calls onFailure once
// the packet in hand is done with; nothing is written after it.
#include "capture/capturewriter.h"
#include "capture/record.h"
#include "capture/ring.h"
#include "capture/ringlimits.h"
#include "link/receivedframe.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

class AppError;
class QIODevice;
class QTimer;

namespace engine {

class Recorder : public QObject {
    Q_OBJECT
  public:
    // Into a file, or a ring of files when `limits` rotate; `nameFor` names each. Creating the
    // first file may fail (AppError).
    Recorder(capture::Ring::NameFor nameFor, std::vector<capture::Interface> lines,
             const capture::RingLimits& limits, QObject* parent = nullptr);
    // Into a stream the caller keeps open (standard output).
    Recorder(QIODevice& stream, std::vector<capture::Interface> lines, QObject* parent = nullptr);
    ~Recorder() override;

    // Bytes the driver lost since the line's previous packet go with each packet.
    void writeFrame(int line, const ReceivedFrame& frame, std::uint64_t lostBefore);
    void writeDropped(int line, std::uint8_t byte, const Arrival& at, std::uint64_t lostBefore);
    // Writes each line's statistics (its bytes lost while recording) and closes the capture
    // whole. Failures raise (AppError); the recorder is closed either way.
    void close(std::span<const std::uint64_t> lostPerLine);

    bool isOpen() const { return ring_ != nullptr || stream_ != nullptr; }
    // The file being written, or last written; empty for a stream.
    QString path() const;
    // The packets the capture holds whole: written to the system, also when a write failed.
    std::uint64_t frames() const { return kept_.frames; }
    std::uint64_t droppedBytes() const { return kept_.dropped; }
    // Bytes the system took of the capture (for a ring: of all its files).
    std::uint64_t bytesKept() const { return kept_.bytes; }
    const std::vector<capture::Interface>& lines() const { return lines_; }

    // A write failed: the recorder is closed.
    std::function<void(const AppError&)> onFailure;
    // Something went wrong that did not end the capture (an old file of a ring that could not be
    // removed).
    std::function<void(const AppError&)> onProblem;
    // The ring began its next file.
    std::function<void()> onNextFile;

  private:
    void startFlushing(int intervalMs);
    void flush();
    template <typename Write>
    void write(Write&& write);
    void fail(const AppError& e);

    std::vector<capture::Interface> lines_;
    std::unique_ptr<capture::Ring> ring_;
    std::unique_ptr<capture::Writer> stream_;
    QTimer* flushTimer_ = nullptr;
    bool unflushed_ = false;
    QString lastPath_;
    capture::Kept kept_;
};

}  // namespace engine
