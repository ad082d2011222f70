#pragma once
// What a capture holds, one record per packet: a good frame or a byte the receive ring threw away,
// with when its bytes came. Times read back from a file are wall-clock times; the steady clock of
// the capturing machine is gone, so both fields of an Arrival carry the wall time.
#include "link/arrival.h"
#include "link/wire.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace capture {

enum class Kind { Frame, Dropped };

struct Record {
    Kind kind = Kind::Frame;
    QByteArray bytes;
    Arrival first;  // its first byte
    Arrival last;   // its last byte
    std::int64_t longestGapUs = 0;
    // Bytes the driver lost, before they could be read, since the previous record.
    std::uint64_t driverLostBefore = 0;
    int line = 0;            // the 9-pin interface it came on: its index in Reader::lines()
    Wire wire = Wire::Both;  // its interface's
};

// A serial port a capture was taken on. One wire of a pair heard through a Y-cable says which in
// its description's end (wireSuffix) and in its packets' direction: outbound on the controller's
// wire, inbound on the machine's; the two wires of a pair are two interfaces, the controller's
// first.
struct Interface {
    QString name;         // the port, e.g. "/dev/ttyUSB0"
    QString description;  // e.g. "COM33, Sony 9-pin bus, 38400 baud 8O1"
    Wire wire = Wire::Both;
};

// ", controller's wire" and ", machine's wire"; nothing for a line heard on one wire.
inline QString wireSuffix(Wire wire) {
    switch (wire) {
        case Wire::Controller:
            return QStringLiteral(", controller's wire");
        case Wire::Machine:
            return QStringLiteral(", machine's wire");
        case Wire::Both:
            break;
    }
    return {};
}
// The wire a description names.
inline Wire wireOf(const QString& description) {
    if (description.endsWith(wireSuffix(Wire::Controller))) return Wire::Controller;
    if (description.endsWith(wireSuffix(Wire::Machine))) return Wire::Machine;
    return Wire::Both;
}

// Bytes that came one character time apart, as the receive side estimates a piece it read at
// once. A frame that came this way needs no timing option in the file.
namespace even {

constexpr std::int64_t firstWallUs(std::int64_t lastWallUs, std::int64_t size) {
    return arrival::ofByte(Arrival{lastWallUs, lastWallUs}, 0, size < 1 ? 1 : size).wallUs;
}
// From the first byte to the last: the same, without a time that could overflow.
constexpr std::int64_t spanUs(std::int64_t size) {
    return -arrival::ofByte(Arrival{}, 0, size < 1 ? 1 : size).wallUs;
}
static_assert(firstWallUs(1'000'000, 3) == 1'000'000 - spanUs(3) && spanUs(3) == 572);

// One byte alone has no gap: there is no byte before it.
constexpr std::int64_t longestGapUs(std::int64_t size) {
    return size > 1 ? arrival::CharacterNs / 1000 : 0;
}

}  // namespace even
}  // namespace capture
