#include "capture/capturereader.h"

#include "capture/pcapng.h"

#include <array>
#include <functional>

namespace capture {

namespace {

// A section may describe many interfaces; past this many it is damage, and the list stays small.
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

Reader::Reader(QIODevice& device) : device_(device) {}

bool Reader::readHeader() {
    while (!headerDone_ && !ended_) {
        std::optional<Record> packet;
        readBlock(packet);
        // A packet before any interface has already stopped the read as unknown.
    }
    return haveInterface_;
}

std::optional<Record> Reader::next() {
    if (!headerDone_ && !readHeader()) return std::nullopt;
    while (!ended_) {
        std::optional<Record> packet;
        if (readBlock(packet) == Step::Packet) return packet;
    }
    return std::nullopt;
}

Reader::Step Reader::readBlock(std::optional<Record>& packet) {
    blockStart_ = offset_;
    ++blockNumber_;
    std::array<std::uint8_t, 12> head{};
    const qint64 got = readExactly(reinterpret_cast<char*>(head.data()), 8);
    if (got == 0) {
        if (blockNumber_ == 0) return stop(ReadError::EmptyFile);
        ended_ = true;
        headerDone_ = true;
        return Step::End;
    }
    const std::span<const std::uint8_t> h(head);
    // The section header's type reads the same in either byte order.
    const bool section = u32At(h, 0, false) == pcapng::SectionHeader;
    if (blockNumber_ == 0 && !section) return stop(ReadError::NotPcapng);
    if (got < 8) return stop(ReadError::CutShort);
    if (section) {
        if (readExactly(reinterpret_cast<char*>(head.data() + 8), 4) < 4)
            return stop(ReadError::CutShort);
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

    // The body after type and length, the trailing length included; the section header's
    // byte-order magic is already read and goes in front.
    const qint64 already = section ? 4 : 0;
    block_.resize(length - 8);
    if (section) std::copy(head.begin() + 8, head.end(), block_.begin());
    const qint64 rest = block_.size() - already;
    if (readExactly(block_.data() + already, rest) < rest) return stop(ReadError::CutShort);
    const std::span<const std::uint8_t> all(
        reinterpret_cast<const std::uint8_t*>(block_.constData()),
        static_cast<std::size_t>(block_.size()));
    if (u32At(all, all.size() - 4, bigEndian_) != length)
        return stop(ReadError::DamagedBlockLength);
    const std::span<const std::uint8_t> body = all.first(all.size() - 4);

    bool ok = true;
    switch (type) {
        case pcapng::SectionHeader:
            ok = readSectionHeader(body);
            break;
        case pcapng::InterfaceDescription:
            ok = readInterface(body);
            break;
        case pcapng::EnhancedPacket:
            ok = readEnhanced(body, packet);
            break;
        case pcapng::ObsoletePacket:
            ok = readObsolete(body, packet);
            break;
        case pcapng::SimplePacket:
            ok = readSimple(body, packet);
            break;
        default:
            break;  // not ours to read: statistics, name resolution, custom...
    }
    if (!ok) return Step::End;
    return packet ? Step::Packet : Step::Block;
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
    links_.push_back(link);
    if (!haveInterface_) {
        haveInterface_ = true;
        interface_ = described;
    }
    headerDone_ = true;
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
    if (links_.size() > 1) return true;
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
    if (link.type != pcapng::LinkTypeNinePin) return fail(ReadError::ForeignLinkType, link.type);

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

qint64 Reader::readExactly(char* into, qint64 size) {
    qint64 done = 0;
    while (done < size) {
        const qint64 n = device_.read(into + done, size - done);
        if (n <= 0) break;
        done += n;
    }
    offset_ += done;
    return done;
}

Reader::Step Reader::stop(ReadError code, qint64 value) {
    fail(code, value);
    return Step::End;
}

bool Reader::fail(ReadError code, qint64 value) {
    error_ = {code, readErrorText(code, value), blockStart_, blockNumber_};
    ended_ = true;
    headerDone_ = true;
    return false;
}

}  // namespace capture
