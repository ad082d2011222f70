#pragma once
// Writes a 9-pin capture as pcapng (little-endian, one section, one interface), which Wireshark
// and tshark open as they are:
//
//   section header      shb_userappl "Quenlar Extended Protocol Analyser <version>", shb_os
//   interface           link type 147 (USER0), if_name = port, if_description, 38400, microseconds
//   enhanced packet ... one per good frame, one per dropped byte, in the order given
//   interface stats     on close: end time, bytes the driver lost
//
// A packet's time is that of its last byte. A dropped byte is a 1-byte packet flagged inbound with
// a CRC error. Bytes the driver lost before a packet go in its epb_dropcount. A frame whose bytes
// did not come one character time apart carries our custom option (enterprise 32473) with the
// time from its first byte to its last and its longest gap; evenly spaced frames carry nothing.
//
// Blocks collect in a buffer that goes to the device when it fills, on flush() and on close().
// Failures to open or write raise the file error texts (AppError from ioerr): the writer is then
// closed, and what reached the disk before stays there.
#include "capture/record.h"
#include "link/receivedframe.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <cstdint>
#include <memory>
#include <span>

class QFile;

namespace capture {

class Writer {
  public:
    // Writes to a device the caller opened and keeps open.
    explicit Writer(QIODevice& device);
    // Creates the file or empties an existing one.
    explicit Writer(const QString& path);
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;
    // Writes what is still buffered (a capture stopped by a crash keeps its packets) but no
    // statistics; failures here go unreported.
    ~Writer();

    // `os` is left out of the file when empty.
    void writeHeader(const Interface& interface, const QString& version, const QString& os = {});
    void writeFrame(const ReceivedFrame& frame, std::uint64_t driverLostBefore);
    void writeDropped(std::uint8_t byte, const Arrival& at, std::uint64_t driverLostBefore);
    // Hands the buffered blocks to the device and the device's own buffer to the system.
    void flush();
    // Writes the statistics, flushes, and closes the file when the writer opened it.
    void close(std::uint64_t totalDriverLost, const Arrival& endTime);

    bool isOpen() const { return device_ != nullptr; }
    // Bytes of the file so far, buffered ones included: the size the file has after flush().
    std::uint64_t bytesWritten() const { return written_; }

  private:
    void append(const QByteArray& block);
    void writePacket(std::span<const std::uint8_t> bytes, std::int64_t lastWallUs,
                     std::uint32_t flags, std::uint64_t driverLostBefore,
                     const QByteArray& timingOption);
    [[noreturn]] void fail(int code);
    void requireOpen() const;

    std::unique_ptr<QFile> file_;  // when the writer opened the file itself
    QIODevice* device_ = nullptr;
    QByteArray buffer_;
    std::uint64_t written_ = 0;
};

}  // namespace capture
