#include "capture/capturereader.h"

#include "capture/pcapng.h"

#include <algorithm>
#include <array>
#include <functional>

namespace capture {

namespace {

// A section may describe many interfaces, and a capture many lines; past this many it is damage,
// and the lists stay small.
constexpr std::size_t MaxInterfaces = 1024;

// Fixed fields before the data or options, after type and length.
constexpr std::size_t SectionFixed = 16;   // byte order, version, section length
constexpr std::size_t InterfaceFixed = 8;  // link type, reserved, snaplen
constexpr std::size_t EnhancedFixed = 20;  // interface, timestamp, captured, original length
constexpr std::size_t ObsoleteFixed = 20;  // interface, drops, timestamp, captured, original
constexpr std::size_t SimpleFixed = 4;     // original length

// Old packet blocks say 0xFFFF when they do not know how many were dropped.
constexpr std::uint16_t DropsUnknown = 0xFFFF;

std::uint16_t u16At(std::span<const std::uint8_t> b, std::size_t at, bool big) {
    return big ? static_cast<std::uint16_t>(b[at] << 8 | b[at + 1])
               : static_cast<std::uint16_t>(b[at + 1] << 8 | b[at]);
}
std::uint32_t u32At(std::span<const std::uint8_t> b, std::size_t at, bool big) {
    const std::uint32_t hi = u16At(b, big ? at : at + 2, big);
    const std::uint32_t lo = u16At(b, big ? at + 2 : at, big);
    return hi << 16 | lo;
}
std::uint64_t u64At(std::span<const std::uint8_t> b, std::size_t at, bool big) {
    const std::uint64_t hi = u32At(b, big ? at : at + 4, big);
    const std::uint64_t lo = u32At(b, big ? at + 4 : at, big);
    return hi << 32 | lo;
}
// Timestamps are two u32 in the section's order, the high half first.
std::uint64_t timestampAt(std::span<const std::uint8_t> b, std::size_t at, bool big) {
    return std::uint64_t{u32At(b, at, big)} << 32 | u32At(b, at + 4, big);
}

// A file's times are whatever it says: wrap rather than overflow.
std::int64_t earlier(std::int64_t us, std::int64_t by) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(us) -
                                     static_cast<std::uint64_t>(by));
}

std::size_t padded(std::size_t size) {
    return (size + 3) & ~std::size_t{3};
}

QString utf8(std::span<const std::uint8_t> value) {
    return QString::fromUtf8(reinterpret_cast<const char*>(value.data()),
                             static_cast<qsizetype>(value.size()));
}

// Calls `take` for each option up to the end-of-options or the end of the span; false when an
// option runs past the end.
bool forEachOption(std::span<const std::uint8_t> options, bool big,
                   const std::function<void(std::uint16_t, std::span<const std::uint8_t>)>& take) {
    std::size_t at = 0;
    while (at < options.size()) {
        if (options.size() - at < 4) return false;
        const std::uint16_t code = u16At(options, at, big);
        const std::size_t length = u16At(options, at + 2, big);
        at += 4;
        if (code == pcapng::EndOfOptions) return true;
        if (padded(length) > options.size() - at) return false;
        take(code, options.subspan(at, length));
        at += padded(length);
    }
    return true;
}

}  // namespace

Reader::Reader(QIODevice& device) : device_(&device) {}

Reader::Reader() = default;

void Reader::feed(QByteArrayView bytes) {
    if (ended_ || finished_) return;
    compact();
    pending_.append(bytes);
}

void Reader::finish() {
    finished_ = true;
}

const Interface& Reader::interface() const {
    static const Interface none;
    return lines_.empty() ? none : lines_.front();
}

bool Reader::readHeader() {
    wantsMore_ = false;
    while (lines_.empty() && !ended_) {
        std::optional<Record> packet;
        // No packet comes before a 9-pin interface: it would be on another link.
        if (advance(packet) == Step::NeedMore) return false;
    }
    return !lines_.empty();
}

std::optional<Record> Reader::next() {
    wantsMore_ = false;
    while (!ended_) {
        std::optional<Record> packet;
        const Step step = advance(packet);
        if (step == Step::Packet) return packet;
        if (step == Step::NeedMore) return std::nullopt;
    }
    return std::nullopt;
}

Reader::Step Reader::advance(std::optional<Record>& packet) {
    const Step step = readBlock(packet);
    if (step != Step::NeedMore) return step;
    if (device_ == nullptr) {
        wantsMore_ = true;
        return step;
    }
    pull();
    return Step::Block;
}

void Reader::pull() {
    compact();
    // Only what the block needs: a pipe's read waits for no more than that.
    const qsizetype had = pending_.size();
    pending_.resize(had + static_cast<qsizetype>(missing_));
    const qint64 got = device_->read(pending_.data() + had, static_cast<qint64>(missing_));
    pending_.resize(had + std::max<qint64>(got, 0));
    if (got > 0) return;
    // A device that reads nothing now may still have more to come: a process, a socket.
    if (device_->isSequential() && device_->waitForReadyRead(-1)) return;
    finish();
}

void Reader::compact() {
    if (readTo_ == 0) return;
    pending_.remove(0, readTo_);
    pendingOffset_ += readTo_;
    readTo_ = 0;
    // One large feed() is not held on to.
    if (pending_.capacity() > 2 * static_cast<qsizetype>(pcapng::MaxBlockLength) &&
        pending_.size() < static_cast<qsizetype>(pcapng::MaxBlockLength))
        pending_.squeeze();
}

Reader::Step Reader::needMore(std::size_t bytes) {
    missing_ = bytes;
    return Step::NeedMore;
}

Reader::Step Reader::readBlock(std::optional<Record>& packet) {
    blockStart_ = pendingOffset_ + readTo_;
    const auto available = static_cast<std::size_t>(pending_.size() - readTo_);
    const std::span<const std::uint8_t> rest(
        reinterpret_cast<const std::uint8_t*>(pending_.constData()) + readTo_, available);
    if (available < 8 && !finished_) return needMore(8 - available);
    if (available == 0) {
        if (blocksRead_ == 0) return stop(ReadError::EmptyFile);
        if (lines_.empty() && firstLinkType_)
            return stop(ReadError::ForeignLinkType, *firstLinkType_);
        end();
        return Step::End;
    }
    // What came of the type, length and byte-order magic; the rest zeros.
    std::array<std::uint8_t, 12> head{};
    std::copy_n(rest.begin(), std::min(available, head.size()), head.begin());
    const std::span<const std::uint8_t> h(head);
    // The section header's type reads the same in either byte order.
    const bool section = u32At(h, 0, false) == pcapng::SectionHeader;
    if (blocksRead_ == 0 && !section) return stop(ReadError::NotPcapng);
    if (available < 8) return stop(ReadError::CutShort);
    if (section) {
        if (available < 12 && !finished_) return needMore(12 - available);
        if (available < 12) return stop(ReadError::CutShort);
        if (u32At(h, 8, false) == pcapng::ByteOrderMagic) {
            bigEndian_ = false;
        } else if (u32At(h, 8, true) == pcapng::ByteOrderMagic) {
            bigEndian_ = true;
        } else {
            return stop(ReadError::NotPcapng);
        }
    }
    const std::uint32_t type = u32At(h, 0, bigEndian_);
    const std::uint32_t length = u32At(h, 4, bigEndian_);
    if (length < pcapng::BlockOverhead || length % 4 != 0 || length > pcapng::MaxBlockLength ||
        (section && length < pcapng::BlockOverhead + SectionFixed))
        return stop(ReadError::DamagedBlockLength);
    if (available < length) {
        if (!finished_) return needMore(length - available);
        return stop(ReadError::CutShort);
    }
    // The body after type and length, the trailing length included.
    const std::span<const std::uint8_t> all = rest.subspan(8, length - 8);
    if (u32At(all, all.size() - 4, bigEndian_) != length)
        return stop(ReadError::DamagedBlockLength);
    if (!readBlockBody(type, all.first(all.size() - 4), packet)) return Step::End;
    readTo_ += length;
    ++blocksRead_;
    return packet ? Step::Packet : Step::Block;
}

bool Reader::readBlockBody(std::uint32_t type, std::span<const std::uint8_t> body,
                           std::optional<Record>& packet) {
    switch (type) {
        case pcapng::SectionHeader:
            return readSectionHeader(body);
        case pcapng::InterfaceDescription:
            return readInterface(body);
        case pcapng::EnhancedPacket:
            return readEnhanced(body, packet);
        case pcapng::ObsoletePacket:
            return readObsolete(body, packet);
        case pcapng::SimplePacket:
            return readSimple(body, packet);
        default:
            return true;  // not ours to read: statistics, name resolution, custom...
    }
}

bool Reader::readSectionHeader(std::span<const std::uint8_t> body) {
    const std::uint16_t major = u16At(body, 4, bigEndian_);
    if (major != 1) return fail(ReadError::UnknownVersion, major);
    if (!forEachOption(body.subspan(SectionFixed), bigEndian_, [](auto, auto) {}))
        return fail(ReadError::DamagedOption);
    // Interface numbers start again in each section.
    links_.clear();
    return true;
}

bool Reader::readInterface(std::span<const std::uint8_t> body) {
    if (body.size() < InterfaceFixed) return fail(ReadError::DamagedBlockLength);
    if (links_.size() >= MaxInterfaces) return fail(ReadError::TooManyInterfaces);
    Link link;
    link.type = u16At(body, 0, bigEndian_);
    link.snaplen = u32At(body, 4, bigEndian_);
    Interface described;
    const bool ok = forEachOption(
        body.subspan(InterfaceFixed), bigEndian_,
        [&](std::uint16_t code, std::span<const std::uint8_t> value) {
            if (code == pcapng::IfName) described.name = utf8(value);
            if (code == pcapng::IfDescription) described.description = utf8(value);
            if (code == pcapng::IfTsResol && !value.empty()) link.tsresol = value[0];
            if (code == pcapng::IfTsOffset && value.size() >= 8)
                link.tsoffsetSeconds = static_cast<std::int64_t>(u64At(value, 0, bigEndian_));
        });
    if (!ok) return fail(ReadError::DamagedOption);
    if (link.type == pcapng::LinkTypeNinePin) {
        if (lines_.size() >= MaxInterfaces) return fail(ReadError::TooManyInterfaces);
        link.line = static_cast<int>(lines_.size());
        described.wire = wireOf(described.description);
        lines_.push_back(described);
    }
    if (!firstLinkType_) firstLinkType_ = link.type;
    links_.push_back(link);
    return true;
}

bool Reader::readEnhanced(std::span<const std::uint8_t> body, std::optional<Record>& packet) {
    if (body.size() < EnhancedFixed) return fail(ReadError::DamagedBlockLength);
    const std::uint32_t captured = u32At(body, 12, bigEndian_);
    const std::size_t room = body.size() - EnhancedFixed;
    if (captured > room || padded(captured) > room) return fail(ReadError::PacketPastBlock);
    return takePacket(u32At(body, 0, bigEndian_), timestampAt(body, 4, bigEndian_),
                      body.subspan(EnhancedFixed, captured),
                      body.subspan(EnhancedFixed + padded(captured)), 0, packet);
}

bool Reader::readObsolete(std::span<const std::uint8_t> body, std::optional<Record>& packet) {
    if (body.size() < ObsoleteFixed) return fail(ReadError::DamagedBlockLength);
    const std::uint16_t drops = u16At(body, 2, bigEndian_);
    const std::uint32_t captured = u32At(body, 12, bigEndian_);
    const std::size_t room = body.size() - ObsoleteFixed;
    if (captured > room || padded(captured) > room) return fail(ReadError::PacketPastBlock);
    return takePacket(u16At(body, 0, bigEndian_), timestampAt(body, 4, bigEndian_),
                      body.subspan(ObsoleteFixed, captured),
                      body.subspan(ObsoleteFixed + padded(captured)),
                      drops == DropsUnknown ? 0 : drops, packet);
}

bool Reader::readSimple(std::span<const std::uint8_t> body, std::optional<Record>& packet) {
    if (body.size() < SimpleFixed) return fail(ReadError::DamagedBlockLength);
    if (links_.empty()) return fail(ReadError::UnknownInterface);
    // Without an interface number it could be any of several: leave it.
    if (links_.size() > 1) {
        ++skipped_;
        return true;
    }
    std::size_t captured = std::min<std::size_t>(u32At(body, 0, bigEndian_), body.size() - 4);
    if (links_[0].snaplen != 0) captured = std::min<std::size_t>(captured, links_[0].snaplen);
    // It has no time either: it keeps the previous packet's, so records stay in order.
    return takePacket(0, std::nullopt, body.subspan(SimpleFixed, captured), {}, 0, packet);
}

bool Reader::takePacket(std::uint32_t interfaceId, std::optional<std::uint64_t> timestamp,
                        std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> options,
                        std::uint64_t lostBefore, std::optional<Record>& packet) {
    if (interfaceId >= links_.size()) return fail(ReadError::UnknownInterface);
    const Link& link = links_[interfaceId];
    if (link.line < 0) {
        if (lines_.empty()) return fail(ReadError::ForeignLinkType, link.type);
        ++skipped_;
        return true;
    }

    std::uint32_t flags = 0;
    std::optional<std::uint32_t> spanUs;
    std::int64_t gapUs = 0;
    const bool ok = forEachOption(
        options, bigEndian_, [&](std::uint16_t code, std::span<const std::uint8_t> value) {
            if (code == pcapng::EpbFlags && value.size() >= 4) flags = u32At(value, 0, bigEndian_);
            if (code == pcapng::EpbDropCount && value.size() >= 8)
                lostBefore = u64At(value, 0, bigEndian_);
            // The enterprise number is in the section's order; our payload is little-endian
            // always, as tools copy a custom option's payload without knowing its layout.
            if (code == pcapng::CustomBinaryCopyable &&
                value.size() >= 4u + pcapng::TimingPayloadLength &&
                u32At(value, 0, bigEndian_) == pcapng::PrivateEnterprise) {
                spanUs = u32At(value, 4, false);
                gapUs = u32At(value, 8, false);
            }
        });
    if (!ok) return fail(ReadError::DamagedOption);

    Record r;
    r.kind = (flags & pcapng::FlagCrcError) != 0 ? Kind::Dropped : Kind::Frame;
    r.bytes = QByteArray(reinterpret_cast<const char*>(bytes.data()),
                         static_cast<qsizetype>(bytes.size()));
    const std::int64_t lastUs = timestamp ? microseconds(*timestamp, link) : lastWallUs_;
    const auto size = static_cast<std::int64_t>(bytes.size());
    r.last = {lastUs, lastUs};
    const std::int64_t firstUs = earlier(lastUs, spanUs ? *spanUs : even::spanUs(size));
    r.first = {firstUs, firstUs};
    r.longestGapUs = spanUs ? gapUs : even::longestGapUs(size);
    r.driverLostBefore = lostBefore;
    r.line = link.line;
    r.wire = lines_[static_cast<std::size_t>(link.line)].wire;
    lastWallUs_ = lastUs;
    packet = std::move(r);
    return true;
}

std::int64_t Reader::microseconds(std::uint64_t timestamp, const Link& link) const {
    // Unsigned throughout: a hostile resolution or offset wraps instead of overflowing.
    const unsigned exponent = link.tsresol & 0x7F;
    std::uint64_t us = 0;
    if ((link.tsresol & 0x80) != 0) {
        // Units of 2^-exponent seconds.
        if (exponent >= 64) {
            us = 0;
        } else {
            const std::uint64_t seconds = timestamp >> exponent;
            std::uint64_t fraction = timestamp & ((std::uint64_t{1} << exponent) - 1);
            unsigned bits = exponent;
            // Keep fraction * 10^6 inside 64 bits; what is dropped is far below a microsecond.
            if (bits > 40) {
                fraction >>= bits - 40;
                bits = 40;
            }
            us = seconds * 1'000'000 + ((fraction * 1'000'000) >> bits);
        }
    } else if (exponent <= 6) {
        std::uint64_t scale = 1;
        for (unsigned i = exponent; i < 6; ++i) scale *= 10;
        us = timestamp * scale;
    } else if (exponent - 6 < 20) {
        std::uint64_t scale = 1;
        for (unsigned i = 6; i < exponent; ++i) scale *= 10;
        us = timestamp / scale;
    }
    us += static_cast<std::uint64_t>(link.tsoffsetSeconds) * 1'000'000;
    return static_cast<std::int64_t>(us);
}

Reader::Step Reader::stop(ReadError code, qint64 value) {
    fail(code, value);
    return Step::End;
}

bool Reader::fail(ReadError code, qint64 value) {
    error_ = {code, readErrorText(code, value), blockStart_, blocksRead_};
    end();
    return false;
}

void Reader::end() {
    ended_ = true;
    pending_ = QByteArray();
    readTo_ = 0;
}

}  // namespace capture
