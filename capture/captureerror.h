#pragma once
// Why the reader stopped before the end of a file. The records before the stop are kept; the
// reason is a code and a fixed English text, like the system's file errors, plus where it was.
#include <QString>

#include <cstdint>

namespace capture {

enum class ReadError {
    None = 0,
    CutShort = 1,
    DamagedBlockLength = 2,
    NotPcapng = 3,
    ForeignLinkType = 4,
    DamagedOption = 5,
    PacketPastBlock = 6,
    EmptyFile = 7,
    UnknownVersion = 8,
    UnknownInterface = 9,
    TooManyInterfaces = 10,
};

struct ReadStop {
    ReadError code = ReadError::None;
    QString text;
    std::int64_t offset =
        0;                   // of the start of the block the read stopped at, from the file's start
    std::int64_t block = 0;  // its number, the section header being block 0
};

// `value` fills the texts that name what was found (the link type, the version).
inline QString readErrorText(ReadError code, qint64 value = 0) {
    switch (code) {
        case ReadError::None:
            return {};
        case ReadError::CutShort:
            return QStringLiteral("Capture cut short");
        case ReadError::DamagedBlockLength:
            return QStringLiteral("Damaged block length");
        case ReadError::NotPcapng:
            return QStringLiteral("Not a pcapng capture");
        case ReadError::ForeignLinkType:
            return QStringLiteral("Link type %1 is not a 9-pin capture").arg(value);
        case ReadError::DamagedOption:
            return QStringLiteral("Damaged option");
        case ReadError::PacketPastBlock:
            return QStringLiteral("Packet longer than its block");
        case ReadError::EmptyFile:
            return QStringLiteral("Empty capture file");
        case ReadError::UnknownVersion:
            return QStringLiteral("pcapng version %1 is not supported").arg(value);
        case ReadError::UnknownInterface:
            return QStringLiteral("Packet on an interface the capture does not describe");
        case ReadError::TooManyInterfaces:
            return QStringLiteral("Too many interfaces");
    }
    return {};
}

}  // namespace capture
