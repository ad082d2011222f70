#pragma once
// Reads a pcapng capture back, one record at a time, in bounded memory (one block of at most
// 1 MiB at a time), whichever tool wrote it: sections of either byte order, any if_tsresol (a
// power of 10 or of 2) and if_tsoffset, packets from enhanced, simple and the old packet blocks.
// Blocks of other types (name resolution, statistics, secrets, custom...) are passed over.
//
// The first damage stops the read: the records before it stay read, and error() tells what and
// where. So does a packet on an interface whose link type is not the 9-pin line's (147).
#include "capture/captureerror.h"
#include "capture/record.h"

#include <QByteArray>
#include <QIODevice>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace capture {

class Reader {
  public:
    // Reads from where the device stands; the device stays the caller's.
    explicit Reader(QIODevice& device);

    // Reads up to the first interface description. False when the read stopped before one (see
    // error()) or the capture has none. next() does this itself when it has not been done.
    bool readHeader();
    // The capture's first interface, once readHeader() has found it.
    const Interface& interface() const { return interface_; }

    // The next packet, or nothing at the end of the capture or where the read stopped.
    std::optional<Record> next();

    // Code None when the read has not stopped on damage.
    const ReadStop& error() const { return error_; }

  private:
    // What a packet's time and link type need of its interface.
    struct Link {
        std::uint16_t type = 0;
        std::uint32_t snaplen = 0;
        std::uint8_t tsresol = 6;
        std::int64_t tsoffsetSeconds = 0;
    };
    enum class Step { Block, Packet, End };

    Step readBlock(std::optional<Record>& packet);
    bool readSectionHeader(std::span<const std::uint8_t> body);
    bool readInterface(std::span<const std::uint8_t> body);
    bool readEnhanced(std::span<const std::uint8_t> body, std::optional<Record>& packet);
    bool readObsolete(std::span<const std::uint8_t> body, std::optional<Record>& packet);
    bool readSimple(std::span<const std::uint8_t> body, std::optional<Record>& packet);
    // Checks the interface, keeps the bytes and reads the packet options.
    // Without a timestamp, the packet keeps the previous one's time.
    bool takePacket(std::uint32_t interfaceId, std::optional<std::uint64_t> timestamp,
                    std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> options,
                    std::uint64_t lostBefore, std::optional<Record>& packet);
    std::int64_t microseconds(std::uint64_t timestamp, const Link& link) const;
    qint64 readExactly(char* into, qint64 size);
    Step stop(ReadError code, qint64 value = 0);
    bool fail(ReadError code, qint64 value = 0);

    QIODevice& device_;
    QByteArray block_;
    bool bigEndian_ = false;
    bool headerDone_ = false;
    bool ended_ = false;
    std::int64_t offset_ = 0;      // bytes consumed
    std::int64_t blockStart_ = 0;  // where the block being read starts
    std::int64_t blockNumber_ = -1;
    std::vector<Link> links_;  // the interfaces of the current section
    bool haveInterface_ = false;
    Interface interface_;
    std::int64_t lastWallUs_ = 0;
    ReadStop error_;
};

}  // namespace capture
