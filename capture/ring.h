#pragma once
// A capture kept as a ring of files for unattended nights, as dumpcap's -b does: the next file is
// begun once the current one reaches a size or has covered a span of time, and with a file count
// only the newest files stay on the disk. Each file is a whole pcapng capture of its own (header,
// an interface a line, its own statistics), so any one of them opens alone. Without limits the
// ring is one file.
//
// Time is the lines': a file's span runs from the arrival that began it, and the next file is
// begun by the first packet (or flush) past the span. A file is never overwritten: a name already
// taken is asked for again with the next attempt. An old file that cannot be removed is reported
// to onProblem, kept and tried again at the next turn; recording goes on. Any other failure raises
// AppError and closes the ring: every later call raises one too (ioerr::FileNotOpen).
#include "capture/capturewriter.h"
#include "capture/ringlimits.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

class AppError;

namespace capture {

class Ring {
  public:
    // The path of a file given its number in the ring (from 1), the moment it begins and the
    // attempt: 0 first, then 1, 2... while the names given are taken.
    using NameFor = std::function<QString(int number, const QDateTime& begins, int attempt)>;

    // Creates the first file at `begins`, with an interface a line. Failures raise the file error
    // texts (AppError).
    Ring(NameFor nameFor, std::vector<Interface> lines, const QString& version, const QString& os,
         const RingLimits& limits, const Arrival& begins);

    // `line`: an index into the lines the ring began with.
    void writeFrame(int line, const ReceivedFrame& frame, std::uint64_t driverLostBefore);
    void writeDropped(int line, std::uint8_t byte, const Arrival& at,
                      std::uint64_t driverLostBefore);
    // Hands what is buffered to the system; begins the next file when the span is over, so an
    // idle line's files still end on time.
    void flush(const Arrival& now);
    // `totalLostPerLine`: since the ring began; each file's statistics hold each line's part.
    void close(std::span<const std::uint64_t> totalLostPerLine, const Arrival& end);

    bool isOpen() const { return writer_ != nullptr; }
    // Counts the packets that reach the files whole into `kept`, which outlives the ring.
    void countInto(Kept& kept);
    // The file being written (once closed, the last one begun).
    const QString& path() const { return paths_.back(); }
    int fileNumber() const { return number_; }

    // Told of what goes wrong without ending the ring: an old file left on the disk.
    std::function<void(const AppError&)> onProblem;

  private:
    // The open writer, taken out of the ring while it is used: a failure leaves the ring closed.
    std::unique_ptr<Writer> takeWriter();
    std::unique_ptr<Writer> beginFile(const Arrival& begins);
    // The file to write `at` into: the next one when the current one is full or its span is over.
    std::unique_ptr<Writer> turnIfDue(std::unique_ptr<Writer> writer, const Arrival& at);
    void removeOldFiles();

    NameFor nameFor_;
    std::vector<Interface> lines_;
    QString version_;
    QString os_;
    RingLimits limits_;
    std::unique_ptr<Writer> writer_;
    std::deque<QString> paths_;  // the files on the disk, oldest first
    int number_ = 0;
    std::int64_t fileBeganUs_ = 0;                  // wall clock
    std::vector<std::uint64_t> lostInFile_;         // a line
    std::vector<std::uint64_t> lostInClosedFiles_;  // a line
    Kept ownKept_;
    Kept* kept_ = &ownKept_;
};

}  // namespace capture
