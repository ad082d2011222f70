/*
 * Classifies received frames for the timing rules by the group of their first command byte and,
 * for extended frames, by their leading data bytes. The data helper treats the frame's last byte
 * as the checksum, so it returns a data byte only when that byte lies before the checksum. The
 * frame tests return false or nothing for an empty frame. machineOf and isMachineStatus build on
 * isExtended and data.
 */
#include "timing/frameclass.h"

#include "link/codes.h"
#include "link/frame.h"
#include "link/tallycodes.h"

#include <algorithm>

namespace timing {

namespace {

constexpr int GeneratorRow = 7;
constexpr int GeneratorMonitored = 255;

int groupOf(const ReceivedFrame& f) {
    return frame::group(f.bytes[frame::Cmd1At]);
}

// DATAk, if the frame carries it (the checksum is not data).
std::optional<std::uint8_t> data(const ReceivedFrame& f, int k) {
    const auto at = frame::DataAt + static_cast<std::size_t>(k);
    if (static_cast<int>(at) >= f.length - 1) return std::nullopt;
    return f.bytes[at];
}

}  // namespace

bool isCommand(const ReceivedFrame& f) {
    if (f.length <= 0) return false;
    const int g = groupOf(f);
    return g == proto::group::System || g == proto::group::Transport || g == proto::group::Preset ||
           g == proto::group::Sense;
}

bool isReply(const ReceivedFrame& f) {
    if (f.length <= 0) return false;
    const int g = groupOf(f);
    return g == proto::group::Reply || g == proto::group::SenseReply;
}

bool isExtended(const ReceivedFrame& f) {
    // Only a frame longer than DataAt bytes can be extended, so a frame with no room for data
    // never is.
    return f.length > static_cast<int>(frame::DataAt) && f.bytes[frame::Cmd2At] == proto::Extended;
}

std::optional<std::uint8_t> nakReason(const ReceivedFrame& f) {
    if (f.length <= 0 || groupOf(f) != proto::group::Reply) return std::nullopt;
    if (f.bytes[frame::Cmd2At] != proto::reply::Nak) return std::nullopt;
    return data(f, 0);
}

std::optional<int> machineOf(const ReceivedFrame& f) {
    if (!isExtended(f)) return std::nullopt;
    const std::optional<std::uint8_t> kind = data(f, 0);
    const std::optional<std::uint8_t> number = data(f, 1);
    if (!kind || !number) return std::nullopt;
    const int g = groupOf(f);
    if (g == proto::group::System && *kind == proto::ext::ToSpecified) {
        // An address to a group or to all machines names no single machine, so it yields nothing.
        if (*number == proto::ext::TargetGroup || *number == proto::ext::TargetAll)
            return std::nullopt;
        return *number;
    }
    if (g == proto::group::Reply && *kind >= proto::tallykind::MachineStatus &&
        *kind <= proto::tallykind::LastMachineTally)
        return *number;
    return std::nullopt;
}

bool isMachineStatus(const ReceivedFrame& f) {
    return isExtended(f) && groupOf(f) == proto::group::Reply &&
           data(f, 0) == proto::tallykind::MachineStatus && data(f, 1).has_value();
}

QString machineName(int number) {
    if (number == GeneratorRow || number == GeneratorMonitored) return QStringLiteral("Gen");
    // Adding 64 turns 1 into 'A' and 6 into 'F'; the mask keeps the code within one byte.
    return QString(QChar(static_cast<char16_t>((number + 64) & 0xFF)));
}

QString hexName(const ReceivedFrame& f) {
    // The count is capped by the frame's size, so a short frame shows only the bytes it has.
    const std::size_t shown = isExtended(f) && data(f, 0) ? 3 : 2;
    return frame::hexText(f.span().first(std::min(shown, f.span().size()))).trimmed();
}

}  // namespace timing
