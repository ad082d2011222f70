// The `Q` table of the generated dissector: the vocabulary's codes and field places, and every
// name as the analyser's tables and decoders give it. Texts that decoders compute from a byte are
// tabled for all 256 values, so the Lua looks them up instead of computing them a second time.
#include "capture/wireshark/groupnames.h"
#include "capture/wireshark/luadissector.h"
#include "capture/wireshark/luatext.h"
#include "decode/extnames.h"
#include "decode/sonynames.h"
#include "decode/statusnames.h"
#include "decode/systemnames.h"
#include "decode/tallynames.h"
#include "link/codes.h"
#include "link/frame.h"
#include "link/tallycodes.h"
#include "timing/frameclass.h"

#include <QStringList>

#include <limits>

namespace dissector {

namespace {

using ByteText = std::optional<QString>;
// The number of group values: an all-ones CMD-1 byte holds the highest group, so the loops from 0
// to Groups - 1 reach every group a byte can carry.
constexpr int Groups = frame::group(0xFF) + 1;

// A decoder's column as one text: the rows it writes, top to bottom, blank rows left out.
template <typename Column>
QString joined(const Column& column) {
    // Each row becomes an optional text, an empty one where it holds none, and empty texts are
    // dropped before the join with commas, so a column whose rows are all blank yields an empty
    // string.
    QStringList parts;
    for (const auto& row : column) {
        const QString text = std::optional<QString>(row).value_or(QString());
        if (!text.isEmpty()) parts << text;
    }
    return parts.join(QStringLiteral(", "));
}

// Collects the generated Lua in the order of its calls, and text returns all of it so far; names
// are read as Latin-1 and become the keys of Q.
class Writer {
  public:
    void constant(const char* name, int code) { out_ += luaConstant(latin(name), code); }
    void number(const char* name, int value) { out_ += luaNumber(latin(name), value); }
    void string(const char* name, std::string_view text) {
        out_ += QStringLiteral("Q.%1 = %2\n").arg(latin(name), luaString(decode::text(text)));
    }
    void table(const char* name, std::span<const decode::CodeName> rows) {
        out_ += luaTable(latin(name), rows);
    }
    // Writes a row only for each byte value for which textOf returns a text. The fieldTexts
    // lambdas built on joined return a plain QString, which always converts to a present text, so
    // those tables get all 256 rows, empty strings included.
    void bytes(const char* name, const std::function<ByteText(std::uint8_t)>& textOf) {
        out_ += luaByteTable(latin(name), textOf);
    }
    void raw(const QString& text) { out_ += text; }
    QString text() const { return out_; }

  private:
    static QString latin(const char* name) { return QString::fromLatin1(name); }
    QString out_;
};

void frameLayout(Writer& w) {
    // Codes are written in hex through luaConstant, and places and counts in decimal through
    // luaNumber.
    w.constant("Extended", proto::Extended);
    w.constant("GroupSystem", proto::group::System);
    w.constant("GroupReply", proto::group::Reply);
    w.constant("GroupTransport", proto::group::Transport);
    w.constant("GroupPreset", proto::group::Preset);
    w.constant("GroupSense", proto::group::Sense);
    w.constant("GroupSenseReply", proto::group::SenseReply);
    // The masks are built by the frame layer itself: the group field with every bit set and a zero
    // count, then the reverse, so the Lua's split of CMD-1 follows frame::cmd1.
    w.constant("GroupMask", frame::cmd1(frame::group(0xFF), 0));
    w.constant("CountMask", frame::cmd1(0, frame::MaxDataCount));
    // The length of a frame with no data bytes.
    w.number("Overhead", frame::length(0));
    w.number("MaxLength", frame::MaxLength);
    w.constant("ByteMask", std::numeric_limits<std::uint8_t>::max());
    w.number("Cmd1At", frame::Cmd1At);
    w.number("Cmd2At", frame::Cmd2At);
    w.number("DataAt", frame::DataAt);
    w.constant("SonyLocate", proto::transport::Locate);
    // A set keyed by group, true for each group whose CMD-1 with a zero count frame::isReply takes
    // as a reply; it is written raw because it is not a name table.
    QString replies = QStringLiteral("Q.ReplyGroups = {\n");
    for (int g = 0; g < Groups; ++g) {
        if (frame::isReply(frame::cmd1(g, 0)))
            replies += QStringLiteral("  [%1] = true,\n").arg(luaHex(g));
    }
    w.raw(replies + QStringLiteral("}\n"));
}

void extendedCommands(Writer& w) {
    namespace ext = proto::ext;
    w.constant("LogicalRecordEnable", ext::LogicalRecordEnable);
    w.constant("CyclicDataEnable", ext::CyclicDataEnable);
    w.constant("ToCurrent", ext::ToCurrent);
    w.constant("ToSpecified", ext::ToSpecified);
    w.constant("ToMaster", ext::ToMaster);
    w.constant("TargetGroup", decode::TargetGroup);
    w.constant("TargetAll", decode::TargetAll);
    w.table("ExtendedNames", decode::ExtendedCommandNames);
    // Every kind as its own name: the decoder's name without arguments (the prefix of a command
    // to machines), the record-enable command as the track grid names it.
    w.bytes("ExtendedKindNames", [](std::uint8_t kind) -> ByteText {
        // The record-enable kind takes its name from the track grid's command row, not from the
        // decoder.
        if (kind == ext::LogicalRecordEnable)
            return decode::text(decode::TrackMapNames[decode::trackrow::Command]);
        // Named with no arguments and trimmed; a kind the decoder does not name gets no row, so
        // its lookup in Lua is nil.
        const auto name = decode::extendedCommandName(kind, {});
        if (!name) return std::nullopt;
        return name->trimmed();
    });
    w.table("GroupCommandNames", decode::GroupCommandNames);
    w.table("AllCommandNames", decode::AllCommandNames);
    w.string("GroupOtherName", decode::GroupOtherName);
    w.string("AllOtherName", decode::AllOtherName);
    w.string("ToCurrentPrefix", decode::ToCurrentPrefix);
    w.string("ToMasterPrefix", decode::ToMasterPrefix);
    w.string("ToSpecifiedPrefix", decode::ToSpecifiedPrefix);
    w.bytes("KeyNames", [](std::uint8_t k) { return decode::keyCommandName(k); });
}

void tallies(Writer& w) {
    namespace kind = proto::tallykind;
    w.constant("MasterPosition", kind::MasterPosition);
    w.constant("MachineStatus", kind::MachineStatus);
    w.constant("MachineOffset", kind::MachineOffset);
    w.constant("MachineDetails", kind::MachineDetails);
    w.constant("MachineReady", kind::MachineReady);
    w.constant("MachineRecord", kind::MachineRecord);
    w.constant("ReadyBitMap", kind::ReadyBitMap);
    w.constant("RecordBitMap", kind::RecordBitMap);
    w.constant("TrackMap", kind::TrackMap);
    w.table("TallyNames", decode::TallyNames);
    // The row indexes of the track grid, the same numbers that TrackMapNames below is keyed by.
    w.number("RowCommand", decode::trackrow::Command);
    w.number("RowReady", decode::trackrow::Ready);
    w.number("RowRecord", decode::trackrow::Record);
    // Row numbers past the end of the track grid's names get no row.
    w.bytes("TrackMapNames", [](std::uint8_t row) -> ByteText {
        if (row >= decode::TrackMapNames.size()) return std::nullopt;
        return decode::text(decode::TrackMapNames[row]);
    });
}

// Field places: DATAk numbers of link/tallycodes.h.
void fieldPlaces(Writer& w) {
    namespace mp = proto::masterposition;
    namespace ms = proto::machinestatus;
    namespace mo = proto::machineoffset;
    namespace md = proto::machinedetails;
    w.number("MpMaster", mp::Master);
    w.number("MpPosition", mp::Position);
    w.number("MpStatus", mp::Status);
    w.number("MpSelected", mp::Selected);
    w.number("MpError", mp::Error);
    w.number("MpSpare", mp::Spare);
    w.number("MsMachine", ms::Machine);
    w.number("MsState", ms::State);
    w.number("MsStatus1", ms::Status1);
    w.number("MsStatus2", ms::Status2);
    w.number("MsPosition", ms::Position);
    w.number("MsSyncError", ms::SyncError);
    w.number("MsStatus3", ms::Status3);
    w.number("MoMachine", mo::Machine);
    w.number("MoOffset", mo::Offset);
    w.number("MoSubFrames", mo::SubFrames);
    w.number("MdMachine", md::Machine);
    w.number("MdSonyId", md::SonyId);
    w.number("MdTracks", md::Tracks);
    w.number("MdDetails", md::Details);
    w.number("MdName", md::Name);
    w.number("MdNameLength", md::NameLength);
    w.number("MtMachine", proto::machinetracks::Machine);
    w.number("MtTracks", proto::machinetracks::Tracks);
    w.number("BitMap", proto::bitmap::Map);
    w.number("TmFirstMachine", proto::trackmap::FirstMachine);
}

void fieldTexts(Writer& w) {
    w.bytes("MachineNames", [](std::uint8_t m) { return timing::machineName(m); });
    w.bytes("StateNames", [](std::uint8_t s) { return decode::transportStateName(s); });
    w.bytes("Status1Texts", [](std::uint8_t s) { return joined(decode::status1Column(s)); });
    w.bytes("Status2Texts", [](std::uint8_t s) { return joined(decode::status2Column(s)); });
    w.bytes("Status3Texts", [](std::uint8_t s) { return joined(decode::status3Column(s)); });
    w.bytes("SyncErrorTexts", [](std::uint8_t e) { return decode::syncErrorText(e); });
    w.bytes("SystemStatusTexts",
            [](std::uint8_t s) { return joined(decode::systemStatusColumn(s)); });
    w.bytes("SystemErrorTexts", [](std::uint8_t e) { return decode::systemErrorText(e); });
    w.bytes("RecordTrackTexts", [](std::uint8_t t) { return decode::recordTracksText(t); });
    w.bytes("DetailsTexts", [](std::uint8_t d) { return joined(decode::detailsColumn(d)); });
}

// The Sony names of every group, as the analyser looks them up (decode::sonyCommandName).
void sonyNames(Writer& w) {
    w.table("GroupNames", GroupNames);
    // The empty parent table has to be written before the per-group tables, whose text assigns
    // Q.SonyNames[0xNN] into it and would fail on a nil parent.
    w.raw(QStringLiteral("Q.SonyNames = {}\n"));
    for (int g = 0; g < Groups; ++g) {
        const auto nameOf = [g](std::uint8_t cmd2) { return decode::sonyCommandName(g, cmd2); };
        // Passing an indexed name makes luaByteTable write Q.SonyNames[0xNN] = { ... }, a field of
        // the parent table rather than a new name.
        const QString table = QStringLiteral("SonyNames[%1]").arg(luaHex(g));
        const QString rows = luaByteTable(table, nameOf);
        // A group with no named CMD-2 yields exactly the text of a table of the same name with no
        // rows, so it is left out and its entry stays nil in Lua.
        if (rows != luaByteTable(table, [](std::uint8_t) { return ByteText(); })) w.raw(rows);
    }
}

}  // namespace

QString luaTables() {
    // Starts with the local Q that every later Q.<name> line assigns into; luaTimeTables comes
    // last and adds the time rules and pcapng codes.
    Writer w;
    w.raw(QStringLiteral("local Q = {}\n"));
    frameLayout(w);
    sonyNames(w);
    extendedCommands(w);
    tallies(w);
    fieldPlaces(w);
    fieldTexts(w);
    w.raw(luaTimeTables());
    return w.text();
}

// The tables come before the file times and the pairing because the pairing text reads Q when it
// loads, to make its expert rules; the first line marks the output as generated.
QString luaDissector() {
    return QStringLiteral(
               "-- Generated at build time by quenlar-dissector from the analyser's vocabulary "
               "and name tables: edit those, not this file.\n") +
           luaTables() + luaFileTimes() + luaPairing() + luaBody();
}

}  // namespace dissector
