// The `Q` rows of time: the limits and rule names of timing/rules.h, the groups the timing model
// takes as commands and as replies, a character time, time code as the analyser writes it, and
// the pcapng codes by which the dissector finds each frame's timing option in the capture file.
#include "capture/pcapng.h"
#include "capture/record.h"
#include "capture/wireshark/luadissector.h"
#include "capture/wireshark/luatext.h"
#include "decode/timecode.h"
#include "link/arrival.h"
#include "link/codes.h"
#include "link/frame.h"
#include "link/receivedframe.h"
#include "timing/frameclass.h"
#include "timing/rules.h"

#include <array>
#include <vector>

namespace dissector {

namespace {

QString text(const char* name, const QString& value) {
    return QStringLiteral("Q.%1 = %2\n").arg(QString::fromLatin1(name), luaString(value));
}

// `Q.<name> = { [code] = true, ... }`.
template <typename Codes>
QString set(const char* name, const Codes& codes) {
    QString out = QStringLiteral("Q.%1 = {\n").arg(QString::fromLatin1(name));
    for (const int code : codes) out += QStringLiteral("  [%1] = true,\n").arg(luaHex(code));
    return out + QStringLiteral("}\n");
}

// The groups whose frames the timing model's `is` takes.
std::vector<int> groupsWhere(bool (*is)(const ReceivedFrame&)) {
    std::vector<int> groups;
    for (int g = 0; g <= frame::group(0xFF); ++g) {
        ReceivedFrame f;
        f.length = frame::length(0);
        f.bytes[frame::Cmd1At] = frame::cmd1(g, 0);
        if (is(f)) groups.push_back(g);
    }
    return groups;
}

QString rules() {
    using timing::Rule;
    return luaNumber(QStringLiteral("ReplyLimitUs"), timing::ReplyLimitUs) +
           luaNumber(QStringLiteral("NoReplyAfterUs"), timing::NoReplyAfterUs) +
           luaNumber(QStringLiteral("FrameGapLimitUs"), timing::FrameGapLimitUs) +
           luaNumber(QStringLiteral("AfterNakLimitUs"), timing::AfterNakLimitUs) +
           luaNumber(QStringLiteral("PairingHorizonUs"), timing::PairingHorizonUs) +
           text("LateReplyText", timing::ruleText(Rule::LateReply)) +
           text("NoReplyText", timing::ruleText(Rule::NoReply)) +
           text("GapText", timing::ruleText(Rule::GapInFrame)) +
           text("TooSoonAfterNakText", timing::ruleText(Rule::TooSoonAfterNak)) +
           text("WrongWireText", timing::ruleText(Rule::WrongWire)) +
           text("ControllerWireSuffix", capture::wireSuffix(Wire::Controller)) +
           text("MachineWireSuffix", capture::wireSuffix(Wire::Machine)) +
           set("TimingCommands", groupsWhere(timing::isCommand)) +
           set("TimingReplies", groupsWhere(timing::isReply)) +
           luaConstant(QStringLiteral("Nak"), proto::reply::Nak) +
           luaConstant(QStringLiteral("NakUnknownCommand"), proto::nak::UnknownCommand) +
           luaNumber(QStringLiteral("CharacterNs"), arrival::CharacterNs);
}

// Positions and offsets at 25 fps; the Sony time data of the replies the engine shows as the
// position (engine/dispatch.cpp) and of the locate command.
QString timeCode() {
    namespace reply = proto::sensereply;
    const timecode::Divisors& ebu = timecode::RateDivisors[timecode::Ebu25];
    return luaNumber(QStringLiteral("TcPerHour"), ebu.perHour) +
           luaNumber(QStringLiteral("TcPerMinute"), ebu.perMinute) +
           luaNumber(QStringLiteral("TcPerSecond"), ebu.perSecond) +
           luaNumber(QStringLiteral("TcTextLength"), timecode::MaxTextLength) +
           set("TimeDataReplies", std::array{reply::Timer1, reply::Timer2, reply::Ltc, reply::Vitc,
                                             reply::CorrectedLtc, reply::CorrectedVitc});
}

QString pcapngCodes() {
    namespace p = capture::pcapng;
    const auto number = [](const char* name, std::int64_t value) {
        return luaNumber(QString::fromLatin1(name), value);
    };
    return number("PcapngSection", p::SectionHeader) +
           number("PcapngInterface", p::InterfaceDescription) +
           number("PcapngObsolete", p::ObsoletePacket) + number("PcapngSimple", p::SimplePacket) +
           number("PcapngEnhanced", p::EnhancedPacket) + number("PcapngMagic", p::ByteOrderMagic) +
           number("PcapngEndOfOptions", p::EndOfOptions) +
           number("PcapngIfDescription", p::IfDescription) +
           number("PcapngCustom", p::CustomBinaryCopyable) +
           number("PcapngEnterprise", p::PrivateEnterprise) +
           number("PcapngTimingLength", p::TimingPayloadLength) +
           number("PcapngMaxBlock", p::MaxBlockLength) +
           number("PcapngBlockOverhead", p::BlockOverhead) +
           number("LinkTypeNinePin", p::LinkTypeNinePin);
}

}  // namespace

QString luaTimeTables() {
    return rules() + timeCode() + pcapngCodes();
}

}  // namespace dissector
