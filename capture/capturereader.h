#pragma once
// Reads a pcapng capture back, one record at a time, whichever tool wrote it: sections of either
// byte order, any if_tsresol (a power of 10 or of 2) and if_tsoffset, packets from enhanced,
// simple and the old packet blocks. Blocks of other types (name resolution, statistics,
// secrets, custom...) are passed over.
//
// One parser, two ways in. Pulled: from a device, a file or a blocking pipe such as standard
// input, whose reads may come short. Pushed: feed() the bytes as they come, finish() at their end,
// and after each feed() call next() until it gives nothing. Memory stays bounded either way: what
// one feed() brought plus at most one block (1 MiB).
//
// Lines: every interface of link type 147 (the 9-pin line's) in the capture, in order of
// appearance. Each section's interfaces are new lines: a section is a capture of its own, its
// interface numbers start again, and nothing in it says its ports are the earlier section's.
// Packets on interfaces of other link types (a dumpcap file with an Ethernet interface beside the
// line) are skipped and counted, as are simple packets in a section of several interfaces, which
// do not say which one they came on.
//
// The first damage stops the read: the records before it stay read, and error() tells what and
// where. A capture that has described no 9-pin interface when its first packet comes, on another
// link, stops there as ForeignLinkType (that packet's link type); one with interfaces but no
// packet and no 9-pin interface stops so at its end (its first interface's link type). A 9-pin
// interface described after packets on other links is not waited for.
#include "capture/captureerror.h"
#include "capture/record.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace capture {

class Reader {
  public:
    // Pulls from where the device stands; the device stays the caller's.
    explicit Reader(QIODevice& device);
    // Pushed: the bytes come through feed() and finish().
    Reader();

    // The next bytes of the capture, in order (pushed only). Bytes after the read ended or
    // stopped are ignored.
    void feed(QByteArrayView bytes);
    // No more bytes will come (pushed only): a block left half-read stops the read as cut short,
    // and a capture that never had a byte as an empty one.
    void finish();
    // True when next() last gave nothing because it waits for more bytes.
    bool wantsMore() const { return wantsMore_; }

    // Reads up to the first 9-pin interface description. False when the read stopped or ended
    // before one, or (pushed) more bytes are wanted. next() needs no call to this first.
    bool readHeader();
    // The capture's 9-pin interfaces so far; a record's line is its index here.
    const std::vector<Interface>& lines() const { return lines_; }
    // The first of them, for callers that show one line (empty until readHeader() found it).
    const Interface& interface() const;

    // The next packet; nothing at the end of the capture, where the read stopped, or (pushed)
    // when it needs more bytes.
    std::optional<Record> next();

    // Packets passed over: on interfaces of other link types, or simple packets that do not say
    // which of several interfaces they came on.
    std::uint64_t skippedPackets() const { return skipped_; }

    // Code None when the read has not stopped on damage.
    const ReadStop& error() const { return error_; }

  private:
    // What a packet's time and line need of its interface.
    struct Link {
        std::uint16_t type = 0;
        std::uint32_t snaplen = 0;
        std::uint8_t tsresol = 6;
        std::int64_t tsoffsetSeconds = 0;
        int line = -1;  // -1: another link type
    };
    enum class Step { Block, Packet, NeedMore, End };

    // One block, or what it waits for; pulls from the device when there is one.
    Step advance(std::optional<Record>& packet);
    Step readBlock(std::optional<Record>& packet);
    Step needMore(std::size_t bytes);
    void pull();
    // Drops the bytes already read, so that only a block's worth stays.
    void compact();
    bool readBlockBody(std::uint32_t type, std::span<const std::uint8_t> body,
                       std::optional<Record>& packet);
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
    Step stop(ReadError code, qint64 value = 0);
    bool fail(ReadError code, qint64 value = 0);
    void end();

    QIODevice* device_ = nullptr;  // pulled from when set
    QByteArray pending_;           // bytes come and not yet read, from pendingOffset_ on
    qsizetype readTo_ = 0;         // in pending_
    std::int64_t pendingOffset_ = 0;
    std::size_t missing_ = 0;  // bytes the block being read still waits for
    bool finished_ = false;    // no more bytes will come
    bool ended_ = false;
    bool wantsMore_ = false;
    bool bigEndian_ = false;
    std::int64_t blockStart_ = 0;  // where the block being read starts
    std::int64_t blocksRead_ = 0;  // the section header being block 0
    std::vector<Link> links_;      // the interfaces of the current section
    std::vector<Interface> lines_;
    std::optional<std::uint16_t> firstLinkType_;
    std::uint64_t skipped_ = 0;
    std::int64_t lastWallUs_ = 0;
    ReadStop error_;
};

}  // namespace capture
