/*
 * Turns interfaces, frames and dropped bytes into little-endian pcapng blocks and hands them to a
 * device in batches. BlockBuilder assembles each block's body field by field, then wraps it in its
 * type and two copies of the total length. writeHeader, writePacket and close append blocks to
 * buffer_, and flush() writes that buffer through writeAll once it reaches FlushAt. buffered_
 * records where each packet ends in the buffer, so after a partial write Kept counts only the
 * packets that went whole. writeHeader must come before packets, since it sets lines_ and wires_,
 * which are what writePacket and directionOf check against.
 */
#include "capture/capturewriter.h"

#include "capture/devicewrite.h"
#include "capture/newfile.h"
#include "capture/pcapng.h"
#include "serial/AppError.h"

#include <algorithm>
#include <array>
#include <limits>
#include <stdexcept>

namespace capture {

namespace {

// Enough to keep writes to a few a second on a busy line, small enough to lose little on a crash.
constexpr qsizetype FlushAt = 64 * 1024;

// One block under construction, little-endian throughout.
class BlockBuilder {
  public:
    void u8(std::uint8_t v) { body_.append(static_cast<char>(v)); }
    // Each wider field is written low half first, so u32(0x01020304) appends the bytes 04 03 02
    // 01.
    void u16(std::uint16_t v) {
        u8(static_cast<std::uint8_t>(v));
        u8(static_cast<std::uint8_t>(v >> 8));
    }
    void u32(std::uint32_t v) {
        u16(static_cast<std::uint16_t>(v));
        u16(static_cast<std::uint16_t>(v >> 16));
    }
    void u64(std::uint64_t v) {
        u32(static_cast<std::uint32_t>(v));
        u32(static_cast<std::uint32_t>(v >> 32));
    }
    // pcapng timestamps: the high 32 bits first, each half in the section's byte order.
    void timestamp(std::uint64_t v) {
        // For 0x0000000100000002 the word 1 goes first, then 2, each little-endian: 01 00 00 00 02
        // 00 00 00.
        u32(static_cast<std::uint32_t>(v >> 32));
        u32(static_cast<std::uint32_t>(v));
    }
    void padded(const QByteArray& bytes) {
        body_.append(bytes);
        // Pads to the next multiple of 4, so a 5-byte value gets 3 zero bytes and a 4-byte one
        // gets none.
        body_.append(QByteArray(padding(bytes.size()), '\0'));
    }
    void option(std::uint16_t code, const QByteArray& value) {
        u16(code);
        // The length field holds the unpadded size; the padding follows it uncounted.
        u16(static_cast<std::uint16_t>(value.size()));
        padded(value);
        // This is what makes finish() close the options with an end-of-options entry.
        anyOption_ = true;
    }
    void optionU64(std::uint16_t code, std::uint64_t v) {
        // The value is encoded in a scratch builder so that it gets the same little-endian layout
        // as any other field.
        BlockBuilder value;
        value.u64(v);
        option(code, value.body_);
    }
    QByteArray finish(std::uint32_t type) {
        if (anyOption_) u32(pcapng::EndOfOptions);  // code 0, length 0
        // The total counts the body plus the type and both length copies, so a 20-byte body gives
        // 32.
        const auto length = static_cast<std::uint32_t>(body_.size()) + pcapng::BlockOverhead;
        BlockBuilder block;
        block.u32(type);
        block.u32(length);
        block.body_.append(body_);
        block.u32(length);
        return block.body_;
    }
    const QByteArray& bytes() const { return body_; }

  private:
    // Size 6 gives 2, while size 8 gives 0 rather than 4.
    static qsizetype padding(qsizetype size) { return (4 - size % 4) % 4; }

    QByteArray body_;
    bool anyOption_ = false;
};

// Each interface declares if_tsresol 6, so microseconds go into the file unchanged.
std::uint64_t wallTimestamp(std::int64_t wallUs) {
    return static_cast<std::uint64_t>(wallUs);
}

// The timing fields are u32, so negative values become 0 and values past 4294967295 become that
// maximum.
std::uint32_t clampU32(std::int64_t v) {
    return static_cast<std::uint32_t>(
        std::clamp<std::int64_t>(v, 0, std::numeric_limits<std::uint32_t>::max()));
}

// Raises the errno's AppError, so the path constructor fails before the writer exists; a file
// already at the path is left untouched.
std::unique_ptr<QFile> createdOrRaised(const QString& path) {
    NewFile created = createNewFile(path);
    if (!created.file) throw ioerr::error(ioerr::fromErrno(created.error));
    return std::move(created.file);
}

}  // namespace

Writer::Writer(QIODevice& device) : device_(&device) {}

Writer::Writer(const QString& path) : Writer(createdOrRaised(path)) {}

// file_ is declared before device_, so file_.get() already holds the file when device_ is set.
Writer::Writer(std::unique_ptr<QFile> file) : file_(std::move(file)), device_(file_.get()) {}

Writer::~Writer() {
    // A closed writer or an empty buffer has nothing to write; writeAll's result is dropped and
    // Kept is not updated here.
    if (device_ == nullptr || buffer_.isEmpty()) return;
    writeAll(*device_, buffer_);
}

void Writer::writeHeader(std::span<const Interface> lines, const QString& version,
                         const QString& os) {
    requireOpen();
    BlockBuilder shb;
    // Written in little-endian, the magic tells a reader the byte order of the section.
    shb.u32(pcapng::ByteOrderMagic);
    shb.u16(1);  // version 1.0
    shb.u16(0);
    shb.u64(std::numeric_limits<std::uint64_t>::max());  // section length -1: not known ahead
    if (!os.isEmpty()) shb.option(pcapng::ShbOs, os.toUtf8());
    shb.option(pcapng::ShbUserAppl,
               QStringLiteral("Quenlar Extended Protocol Analyser %1").arg(version).toUtf8());
    append(shb.finish(pcapng::SectionHeader));

    for (const Interface& line : lines) {
        BlockBuilder idb;
        // Every line gets link type 147; its wire shows only in the description text and in its
        // packets' direction flags.
        idb.u16(pcapng::LinkTypeNinePin);
        idb.u16(0);  // reserved
        idb.u32(0);  // snaplen 0: no limit
        idb.option(pcapng::IfName, line.name.toUtf8());
        idb.option(pcapng::IfDescription, line.description.toUtf8());
        idb.optionU64(pcapng::IfSpeed, pcapng::LineBaud);
        // This one-byte value of 6 makes readers take writePacket's timestamps as microseconds.
        idb.option(pcapng::IfTsResol,
                   QByteArray(1, static_cast<char>(pcapng::MicrosecondResolution)));
        append(idb.finish(pcapng::InterfaceDescription));
    }
    // Set only after every interface block has been appended; each packet's line must be an index
    // into `lines`.
    lines_ = static_cast<int>(lines.size());
    wires_.clear();
    for (const Interface& line : lines) wires_.push_back(line.wire);
}

void Writer::writeFrame(int line, const ReceivedFrame& frame, std::uint64_t driverLostBefore) {
    const std::int64_t n = frame.length;
    QByteArray timing;
    // The option is written only when the first byte's time or the longest gap differs from the
    // even estimate: n = 3 ending at 1 000 000 is even with a first byte at 999 428 and a gap of
    // one character time.
    if (frame.first.wallUs != even::firstWallUs(frame.last.wallUs, n) ||
        frame.longestGapUs != even::longestGapUs(n)) {
        BlockBuilder value;
        // The payload is the enterprise number, then the first-to-last span, then the longest gap:
        // 12 bytes.
        value.u32(pcapng::PrivateEnterprise);
        value.u32(clampU32(frame.last.wallUs - frame.first.wallUs));
        value.u32(clampU32(frame.longestGapUs));
        timing = value.bytes();
    }
    // The frame is timed by its last byte; a line heard on both wires gets direction 0, so no
    // flags option is written.
    writePacket(line, frame.span(), frame.last.wallUs, directionOf(line), driverLostBefore, timing,
                Block::Frame);
}

void Writer::writeDropped(int line, std::uint8_t byte, const Arrival& at,
                          std::uint64_t driverLostBefore) {
    const std::array<std::uint8_t, 1> bytes{byte};
    // A line heard on one wire marks its dropped bytes inbound, as it always has.
    const std::uint32_t direction =
        directionOf(line) != 0 ? directionOf(line) : pcapng::FlagInbound;
    // The CRC bit (bit 24) is set alongside the direction, so a dropped byte always carries
    // epb_flags.
    writePacket(line, bytes, at.wallUs, direction | pcapng::FlagCrcError, driverLostBefore, {},
                Block::Dropped);
}

// A pair's wires in the packets' direction: outbound on the controller's wire, inbound on the
// machine's; a line heard on one wire has none.
std::uint32_t Writer::directionOf(int line) const {
    // An unknown line just has no direction here; writePacket is where it raises.
    if (line < 0 || line >= lines_) return 0;
    switch (wires_[static_cast<std::size_t>(line)]) {
        case Wire::Controller:
            return pcapng::FlagOutbound;
        case Wire::Machine:
            return pcapng::FlagInbound;
        case Wire::Both:
            break;
    }
    return 0;
}

void Writer::writePacket(int line, std::span<const std::uint8_t> bytes, std::int64_t lastWallUs,
                         std::uint32_t flags, std::uint64_t driverLostBefore,
                         const QByteArray& timingOption, Block kind) {
    requireOpen();
    // A packet on an interface the file does not describe would make the file unreadable.
    if (line < 0 || line >= lines_) throw std::out_of_range("capture line without an interface");
    const std::uint64_t ts = wallTimestamp(lastWallUs);
    // The captured and on-wire lengths match, since nothing is cut (snaplen 0).
    const auto size = static_cast<std::uint32_t>(bytes.size());
    BlockBuilder epb;
    epb.u32(static_cast<std::uint32_t>(line));
    epb.timestamp(ts);
    epb.u32(size);  // captured
    epb.u32(size);  // on the wire
    epb.padded(QByteArray(reinterpret_cast<const char*>(bytes.data()),
                          static_cast<qsizetype>(bytes.size())));
    if (flags != 0) {
        BlockBuilder value;
        value.u32(flags);
        epb.option(pcapng::EpbFlags, value.bytes());
    }
    // Options go in only when they say something, so an even frame with no losses on a line heard
    // on both wires is a bare packet block.
    if (driverLostBefore != 0) epb.optionU64(pcapng::EpbDropCount, driverLostBefore);
    if (!timingOption.isEmpty()) epb.option(pcapng::CustomBinaryCopyable, timingOption);
    append(epb.finish(pcapng::EnhancedPacket), kind);
}

void Writer::close(std::span<const std::uint64_t> driverLostPerLine, const Arrival& endTime) {
    requireOpen();
    // One end time serves as both the statistics block's timestamp and its isb_endtime.
    const std::uint64_t ts = wallTimestamp(endTime.wallUs);
    for (int line = 0; line < lines_; ++line) {
        const auto index = static_cast<std::size_t>(line);
        BlockBuilder isb;
        isb.u32(static_cast<std::uint32_t>(line));
        isb.timestamp(ts);
        BlockBuilder end;
        end.timestamp(ts);
        isb.option(pcapng::IsbEndTime, end.bytes());
        isb.optionU64(pcapng::IsbIfDrop,
                      index < driverLostPerLine.size() ? driverLostPerLine[index] : 0);
        append(isb.finish(pcapng::InterfaceStatistics));
    }
    // If the flush fails, fail() closes the writer and raises before the lines below run.
    flush();
    if (file_) file_->close();
    file_.reset();
    // With device_ cleared, later calls raise FileNotOpen and the destructor writes nothing; a
    // device the caller passed in stays open.
    device_ = nullptr;
}

void Writer::append(const QByteArray& block, Block kind) {
    buffer_.append(block);
    // Records each packet's end offset; for example, a 44-byte packet appended after 100 buffered
    // bytes ends at 144.
    if (kind != Block::Other) buffered_.emplace_back(buffer_.size(), kind);
    // Counted on append, which is why bytesWritten includes bytes still in the buffer.
    written_ += static_cast<std::uint64_t>(block.size());
    if (buffer_.size() >= FlushAt) flush();
}

// The packets that went whole are kept, also when the write failed part of the way.
void Writer::flush() {
    requireOpen();
    if (buffer_.isEmpty()) return;
    qsizetype went = 0;
    const int e = writeAll(*device_, buffer_, &went);
    // went holds the bytes the device took, even when e is nonzero.
    kept_->bytes += static_cast<std::uint64_t>(went);
    for (const auto& [end, kind] : buffered_) {
        // With went = 100, a packet ending at 100 counts, while one ending at 144 and every packet
        // after it do not.
        if (end > went) break;
        ++(kind == Block::Frame ? kept_->frames : kept_->dropped);
    }
    buffered_.clear();
    // fail() raises and clears the buffer itself.
    if (e != 0) fail(e);
    buffer_.clear();
}

void Writer::fail(int errnoValue) {
    // The unwritten bytes are dropped, so nothing later tries to write them.
    buffer_.clear();
    buffered_.clear();
    if (file_) file_->close();
    file_.reset();
    device_ = nullptr;
    throw ioerr::error(ioerr::fromErrno(errnoValue));
}

void Writer::requireOpen() const {
    if (device_ == nullptr) throw ioerr::error(ioerr::FileNotOpen);
}

}  // namespace capture
