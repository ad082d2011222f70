#pragma once
// Writes a 9-pin capture as pcapng (little-endian, one section, an interface a line), which
// Wireshark and tshark open as they are:
//
//   section header      shb_userappl "Quenlar Extended Protocol Analyser <version>", shb_os
//   interface ...       one a line, in order (the line's number is the interface id): link type
//                       147 (USER0), if_name = port, if_description, 38400, microseconds
//   enhanced packet ... one per good frame, one per dropped byte, in the order given
//   interface stats ... on close, one a line: end time, bytes the driver lost on it
//
// A packet's time is that of its last byte. A dropped byte is a 1-byte packet flagged inbound with
// a CRC error. Bytes the driver lost before a packet go in its epb_dropcount. A frame whose bytes
// did not come one character time apart carries our custom option (enterprise 32473) with the
// time from its first byte to its last and its longest gap; evenly spaced frames carry nothing.
//
// Blocks collect in a buffer that goes to the device when it fills, on flush() and on close(). The
// device may be a pipe (standard output): nothing is sought or synced. Failures to open or write
// raise the file error texts with the system's reason (AppError from ioerr; a pipe whose reader
// went away gives ioerr::BrokenPipe when SIGPIPE is ignored): the writer is then closed, and what
// reached the device before stays there.
#include "capture/record.h"
#include "link/receivedframe.h"

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QString>

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace capture {

// The packets whose bytes the system took whole: what a capture that failed still holds.
struct Kept {
    std::uint64_t frames = 0;
    std::uint64_t dropped = 0;
    std::uint64_t bytes = 0;  // all the bytes the system took, blocks of every kind
};

class Writer {
  public:
    // Writes to a device the caller opened and keeps open.
    explicit Writer(QIODevice& device);
    // Creates the file; one already there is left as it is (ioerr::FileExists).
    explicit Writer(const QString& path);
    // Writes to a file opened for it (capture/newfile.h) and closes it.
    explicit Writer(std::unique_ptr<QFile> file);
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;
    // Writes what is still buffered (a capture stopped by a crash keeps its packets) but no
    // statistics; failures here go unreported.
    ~Writer();

    // `os` is left out of the file when empty.
    void writeHeader(std::span<const Interface> lines, const QString& version,
                     const QString& os = {});
    void writeHeader(const Interface& line, const QString& version, const QString& os = {}) {
        writeHeader(std::span(&line, 1), version, os);
    }
    // `line`: the interface's index in writeHeader(); another raises std::out_of_range.
    void writeFrame(int line, const ReceivedFrame& frame, std::uint64_t driverLostBefore);
    void writeDropped(int line, std::uint8_t byte, const Arrival& at,
                      std::uint64_t driverLostBefore);
    // Hands every buffered block to the device at once.
    void flush();
    // Writes the statistics (a line missing from `driverLostPerLine` lost nothing), flushes, and
    // closes the file when the writer opened it.
    void close(std::span<const std::uint64_t> driverLostPerLine, const Arrival& endTime);

    // Counts the packets that reach the device whole into `kept`, which outlives the writer.
    void countInto(Kept& kept) { kept_ = &kept; }

    bool isOpen() const { return device_ != nullptr; }
    // Bytes of the file so far, buffered ones included: the size the file has after flush().
    std::uint64_t bytesWritten() const { return written_; }

  private:
    enum class Block { Other, Frame, Dropped };
    void append(const QByteArray& block, Block kind = Block::Other);
    void writePacket(int line, std::span<const std::uint8_t> bytes, std::int64_t lastWallUs,
                     std::uint32_t flags, std::uint64_t driverLostBefore,
                     const QByteArray& timingOption, Block kind);
    std::uint32_t directionOf(int line) const;
    [[noreturn]] void fail(int errnoValue);
    void requireOpen() const;

    std::unique_ptr<QFile> file_;  // when the writer opened the file itself
    QIODevice* device_ = nullptr;
    QByteArray buffer_;
    // The packets in the buffer: where each ends, and what it is.
    std::vector<std::pair<qsizetype, Block>> buffered_;
    Kept ownKept_;
    Kept* kept_ = &ownKept_;
    std::uint64_t written_ = 0;
    int lines_ = 0;
    std::vector<Wire> wires_;  // of each interface
};

}  // namespace capture
