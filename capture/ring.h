#pragma once
// A capture kept as a ring of files for unattended nights, as dumpcap's -b does: the next file is
// begun once the current one reaches a size or has covered a span of time, and with a file count
// only the newest files stay on the disk. Each file is a whole pcapng capture of its own (header,
// interface, its own statistics), so any one of them opens alone. Without limits the ring is one
// file.
//
// Time is the line's: a file's span runs from the arrival that began it, and the next file is
// begun by the first packet (or flush) past the span. A failure (AppError) ends the ring: its
// owner lets it go.
#include "capture/capturewriter.h"
#include "capture/ringlimits.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace capture {

class Ring {
  public:
    // The path of a file given its number in the ring (from 1) and the moment it begins.
    using NameFor = std::function<QString(int number, const QDateTime& begins)>;

    // Creates the first file at `begins`. Failures raise the file error texts (AppError).
    Ring(NameFor nameFor, const Interface& interface, const QString& version, const QString& os,
         const RingLimits& limits, const Arrival& begins);

    void writeFrame(const ReceivedFrame& frame, std::uint64_t driverLostBefore);
    void writeDropped(std::uint8_t byte, const Arrival& at, std::uint64_t driverLostBefore);
    // Hands what is buffered to the system; begins the next file when the span is over, so an
    // idle line's files still end on time.
    void flush(const Arrival& now);
    // `totalDriverLost`: since the ring began; each file's statistics hold its own part.
    void close(std::uint64_t totalDriverLost, const Arrival& end);

    // The file being written.
    const QString& path() const { return paths_.back(); }
    int fileNumber() const { return number_; }

  private:
    void beginFile(const Arrival& begins);
    // Begins the next file first when the current one is full or its span is over.
    void turnIfDue(const Arrival& at);

    NameFor nameFor_;
    Interface interface_;
    QString version_;
    QString os_;
    RingLimits limits_;
    std::unique_ptr<Writer> writer_;
    std::deque<QString> paths_;  // the files on the disk, oldest first
    int number_ = 0;
    std::int64_t fileBeganUs_ = 0;  // wall clock
    std::uint64_t lostInFile_ = 0;
    std::uint64_t lostInClosedFiles_ = 0;
};

}  // namespace capture
