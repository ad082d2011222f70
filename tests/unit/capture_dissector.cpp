// tshark, the outside reader of every capture, opens the writer's file without a word on standard
// error and sees its lines, times, lengths, flags and drop counts; and the Wireshark dissector
// generated from the analyser's tables names every frame as the analyser itself names it
// (its engine's dispatch) with its time codes and ends, flags bad checksums, dropped bytes and the
// breaches of the time rules `quenlar-cli --decode --timing` finds. tshark is required here.
#include "capture/capturewriter.h"
#include "capture/wireshark/luadissector.h"
#include "decode/timecode.h"
#include "engine/LineEngine.h"
#include "link/codes.h"
#include "link/frame.h"
#include "link/ring.h"
#include "link/tallycodes.h"
#include "tests/support/analysertest.h"
#include "timing/texts.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// What a packet of the capture is.
enum class Kind { Good, BadChecksum, Dropped };

struct Packet {
    Kind kind;
    Bytes bytes;  // CMD1, CMD2 and data: the checksum is added (a wrong one for BadChecksum)
    bool named;   // the analyser gives it a name (a guard against comparing two empty texts)
};

QByteArray frameOf(const Packet& p) {
    if (p.kind == Kind::Dropped) return QByteArray(1, static_cast<char>(p.bytes.front()));
    QByteArray f = frame::complete(p.bytes);
    if (p.kind == Kind::BadChecksum) f.back() = static_cast<char>(f.back() + 1);
    return f;
}

namespace g = proto::group;
constexpr std::uint8_t A0 = proto::Extended;
constexpr std::uint8_t c(int group, std::size_t count) {
    return frame::cmd1(group, count);
}

const std::vector<Packet>& capture() {
    static const std::vector<Packet> packets{
        {Kind::Good, {c(g::Transport, 0), proto::transport::Play}, true},
        {Kind::Good, {c(g::Reply, 0), proto::reply::Ack}, false},
        {Kind::Good, {c(g::Transport, 4), proto::transport::Locate, 0x00, 0x00, 0x00, 0x01}, true},
        {Kind::Good, {c(g::Transport, 0), 0x99}, true},
        {Kind::Good, {c(g::Preset, 0), 0x14}, true},
        {Kind::Good, {c(g::System, 0), proto::systemcmd::DeviceTypeRequest}, true},
        {Kind::Good, {c(g::Sense, 1), proto::sense::GenTime, proto::timerequest::Ltc}, true},
        {Kind::Good, {c(g::SenseReply, 4), proto::sensereply::Ltc, 0x00, 0x00, 0x00, 0x01}, false},
        {Kind::Good, {c(g::System, 2), A0, proto::ext::ToCurrent, proto::key::Play}, true},
        {Kind::Good, {c(g::System, 2), A0, proto::ext::ToMaster, proto::key::Locate}, true},
        {Kind::Good,
         {c(g::System, 3), A0, proto::ext::ToSpecified, proto::ext::TargetAll,
          proto::ext::AllChaseOn},
         true},
        {Kind::Good,
         {c(g::System, 3), A0, proto::ext::ToSpecified, proto::ext::TargetGroup, 0x77},
         true},
        {Kind::Good, {c(g::System, 3), A0, proto::ext::ToSpecified, 3, proto::key::RecordOn}, true},
        // Too short for its arguments: the analyser names it from its checksum and the byte the
        // frame before left in DATA2's place.
        {Kind::Good, {c(g::System, 1), A0, proto::ext::ToSpecified}, true},
        {Kind::Good, {c(g::System, 1), A0, proto::ext::ResetErrorMessage}, true},
        {Kind::Good,
         {c(g::System, 4), A0, proto::ext::LogicalRecordEnable, 0x01, 0x00, 0x00},
         true},
        {Kind::Good,
         {c(g::Reply, 9), A0, proto::tallykind::MasterPosition, 1, 0x01, 0x5F, 0x90, 0x03, 1, 0, 0},
         true},
        {Kind::Good,
         {c(g::Reply, 10), A0, proto::tallykind::MachineStatus, 1, 3, 0x48, 0x98, 0xFF, 0xFF, 0xFF,
          0x81, 0x01},
         true},
        {Kind::Good, {c(g::Reply, 6), A0, proto::tallykind::MachineOffset, 1, 0, 0, 0x19, 2}, true},
        {Kind::Good,
         {c(g::Reply, 12), A0, proto::tallykind::MachineDetails, 1, 0x20, 0x24, 1, 0x83, 'V', 'T',
          'R', ' ', '0', '1'},
         true},
        {Kind::Good, {c(g::Reply, 3), A0, proto::tallykind::ReadyBitMap, 0xFF, 0x01}, true},
        {Kind::Good, {c(g::Reply, 5), A0, proto::tallykind::TrackMap, 1, 2, 3, 0}, true},
        {Kind::BadChecksum, {c(g::Transport, 0), proto::transport::Stop}, false},
        {Kind::Dropped, {0x3F}, false},
    };
    return packets;
}

// By packet, Sony time data and positions and offsets as the analyser shows them.
std::string timecodeOf(std::size_t packet) {
    const std::map<std::size_t, std::int32_t> frames{{16, 0x015F90}, {17, 0xFFFFFF}, {18, 0x19}};
    if (packet == 2 || packet == 7) return timecode::sonyTime(0, 0, 0, 1).toStdString();
    if (!frames.contains(packet)) return {};
    return timecode::frmstotxt(frames.at(packet), timecode::Ebu25).toStdString();
}

constexpr std::int64_t WallBaseUs = 1797156000000000;  // 2026-12-13 10:00:00 UTC

// Where and when packet i of the capture goes: the two lines in turn, a millisecond apart, and now
// and then after bytes the driver lost.
int lineOf(std::size_t i) {
    return static_cast<int>(i % 2);
}
Arrival lastByteOf(std::size_t i) {
    const auto us = WallBaseUs + 1000 * static_cast<std::int64_t>(i + 1);
    return {us, us};
}
std::uint64_t lostBefore(std::size_t i) {
    return i % 5 == 4 ? i : 0;
}

const std::array<capture::Interface, 2> Lines{
    capture::Interface{QStringLiteral("/dev/ttyUSB0"), QStringLiteral("Recorder")},
    capture::Interface{QStringLiteral("/dev/ttyUSB1"), QStringLiteral("Player")}};

// The capture through the program's writer. No frame's bytes came evenly spaced, so each carries
// the timing option, which tshark must read past.
void writeCapture(const QString& path) {
    capture::Writer writer(path);
    writer.writeHeader(Lines, QStringLiteral("2.20"), QStringLiteral("Linux"));
    for (std::size_t i = 0; i < capture().size(); ++i) {
        const Packet& p = capture()[i];
        const QByteArray bytes = frameOf(p);
        if (p.kind == Kind::Dropped) {
            writer.writeDropped(lineOf(i), static_cast<std::uint8_t>(bytes.front()), lastByteOf(i),
                                lostBefore(i));
            continue;
        }
        ReceivedFrame f;
        f.length = static_cast<int>(bytes.size());
        std::copy(bytes.begin(), bytes.end(), f.bytes.begin());
        f.last = lastByteOf(i);
        f.first = f.last.earlierBy(900);
        f.longestGapUs = 400;
        writer.writeFrame(lineOf(i), f, lostBefore(i));
    }
    writer.close({}, lastByteOf(capture().size()));
}

// tshark's text of a time: seconds and nanoseconds.
std::string epochText(const Arrival& at) {
    return QStringLiteral("%1.%2")
        .arg(at.wallUs / 1'000'000)
        .arg(at.wallUs % 1'000'000 * 1000, 9, 10, QLatin1Char('0'))
        .toStdString();
}

struct TsharkRun {
    int exitCode = -1;
    QStringList lines;
    QString errors;
};

// A program's standard output; its standard error, the line tshark started by root writes
// taken out (anything else there is a failure).
TsharkRun runProgram(const QString& program, const QStringList& args, const QString& home) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);  // no personal preferences or plugins
    p.setProcessEnvironment(env);
    p.start(program, args);
    TsharkRun run;
    if (!p.waitForFinished(-1)) {
        run.errors = program + QStringLiteral(" did not run: ") + p.errorString();
        return run;
    }
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    run.errors = QString::fromUtf8(p.readAllStandardError())
                     .remove(QStringLiteral(
                         "Running as user \"root\" and group \"root\". This could be dangerous."))
                     .trimmed();
    return run;
}

// tshark with the generated dissector: a line a packet, its fields split by tabs.
TsharkRun tshark(const QString& file, const QString& home, const QStringList& options,
                 const QStringList& fields) {
    QStringList args{QStringLiteral("-X"), QStringLiteral("lua_script:" QUENLAR_DISSECTOR_LUA),
                     QStringLiteral("-r"), file,
                     QStringLiteral("-T"), QStringLiteral("fields")};
    args << options;
    for (const QString& field : fields) args << QStringLiteral("-e") << field;
    return runProgram(QStringLiteral("tshark"), args, home);
}

class CaptureDissector : public AnalyserTest {
  protected:
    // The analyser's names of the good frames, in order: cut by its receive ring (whose buffer
    // keeps bytes of earlier frames past a short one, which some names read) and named by
    // dispatch, the one place that names a frame.
    std::vector<std::string> analyserNames() {
        std::vector<std::string> names;
        w->Engine->FrameTaps.push_back([&names](const engine::FrameSeen& seen) {
            QString name = seen.decoded.name;
            // The trace's padding of short names is not part of the name.
            while (name.endsWith(QLatin1Char(' '))) name.chop(1);
            names.push_back(name.toStdString());
        });
        ring::Receiver rx;
        const auto good = [this](const ReceivedFrame& f) { w->Engine->dispatchframe(f); };
        const auto dropped = [](std::uint8_t, const Arrival&) {};
        for (const Packet& p : capture()) {
            if (p.kind != Kind::Good) continue;
            for (const char b : frameOf(p))
                ring::store(rx.state(), static_cast<std::uint8_t>(b), Arrival{}, good, dropped);
            ring::cut(rx.state(), good, dropped);
        }
        w->Engine->FrameTaps.pop_back();
        return names;
    }
};

TEST_F(CaptureDissector, TsharkReadsTheWritersFileAndNamesEveryFrameAsTheAnalyser) {
    const QString path = dir.filePath(QStringLiteral("capture.pcapng"));
    writeCapture(path);

    // The dissector's fields, then the capture file's own.
    const TsharkRun run =
        tshark(path, dir.path(), {QStringLiteral("-E"), QStringLiteral("occurrence=f")},
               {"quenlar.name", "_ws.col.Info", "quenlar.checksum.bad", "quenlar.dropped",
                "_ws.expert.message", "frame.interface_id", "frame.time_epoch", "frame.len",
                "frame.packet_flags", "frame.drop_count", "quenlar.timecode",
                "quenlar.tally.position.timecode", "quenlar.tally.offset.timecode",
                "_ws.col.Source", "_ws.col.Destination"});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.errors.toStdString(), "");
    ASSERT_EQ(run.lines.size(), static_cast<qsizetype>(capture().size()));

    const std::vector<std::string> analyser = analyserNames();
    std::size_t goodFrames = 0;
    for (std::size_t i = 0; i < capture().size(); ++i) {
        const Packet& p = capture()[i];
        const QByteArray f = frameOf(p);
        SCOPED_TRACE(f.toHex(' ').toStdString());
        const QStringList fields = run.lines[static_cast<qsizetype>(i)].split('\t');
        ASSERT_EQ(fields.size(), 15);
        // As std::string, so that a failure prints the texts.
        const std::string name = fields[0].toStdString(), info = fields[1].toStdString(),
                          bad = fields[2].toStdString(), dropped = fields[3].toStdString(),
                          expert = fields[4].toStdString();
        EXPECT_EQ(fields[5].toInt(), lineOf(i));
        EXPECT_EQ(fields[6].toStdString(), epochText(lastByteOf(i)));
        EXPECT_EQ(fields[7].toInt(), f.size());
        EXPECT_EQ(fields[8].toStdString(), p.kind == Kind::Dropped ? "0x01000001" : "");
        EXPECT_EQ(fields[9].toStdString(),
                  lostBefore(i) != 0 ? std::to_string(lostBefore(i)) : std::string());
        EXPECT_EQ((fields[10] + fields[11] + fields[12]).toStdString(), timecodeOf(i));
        const bool command = p.kind != Kind::Dropped && !frame::isReply(p.bytes.front());
        const bool reply = p.kind != Kind::Dropped && !command;
        EXPECT_EQ(fields[13].toStdString(), command ? "Controller" : reply ? "Machine" : "");
        const char* const machine = i == 12 ? "Machine C" : "Machine";  // the one it names
        EXPECT_EQ(fields[14].toStdString(), command ? machine : reply ? "Controller" : "");
        switch (p.kind) {
            case Kind::Good: {
                ASSERT_LT(goodFrames, analyser.size());
                const std::string& expected = analyser[goodFrames++];
                EXPECT_EQ(expected.empty(), !p.named) << expected;
                EXPECT_EQ(name, expected);
                if (!expected.empty()) {
                    EXPECT_EQ(info, expected);
                }
                EXPECT_EQ(bad, "0");
                EXPECT_EQ(expert, "");
                break;
            }
            case Kind::BadChecksum:
                EXPECT_EQ(name, "");
                EXPECT_EQ(bad, "1");
                EXPECT_EQ(expert, "Bad checksum");
                break;
            case Kind::Dropped:
                EXPECT_EQ(dropped, "0x" + f.toHex().toStdString());
                EXPECT_TRUE(expert.starts_with("Dropped byte")) << expert;
                break;
        }
    }
}

// A packet of a capture on two lines, where line 0 keeps every time rule just and breaks it just,
// and the frames of line 1, a pair's two wires (interfaces 1 and 2), fall between its own, to be
// paired apart, across the pair's wires, and once on the wrong wire.
struct Timed {
    int line;
    Bytes bytes;             // CMD1, CMD2 and data; a single byte is a dropped one
    std::int64_t firstUs;    // its first byte, from WallBaseUs
    std::int64_t gapUs = 0;  // one long gap, the others a character time; 0: evenly spaced
};

const std::vector<Timed>& timedCapture() {
    const Bytes play{c(g::Transport, 0), proto::transport::Play}, ack{c(g::Reply, 0), 0x01},
        sense{c(g::Sense, 1), proto::sense::CurrentTime, 0x01},
        nak{c(g::Reply, 1), proto::reply::Nak, proto::nak::ChecksumError},
        unknown{c(g::Reply, 1), proto::reply::Nak, proto::nak::UnknownCommand},
        tally{c(g::Reply, 6), A0, proto::tallykind::MachineOffset, 3, 0, 0, 0x19, 2},
        toMachine{c(g::System, 3), A0, proto::ext::ToSpecified, 3, proto::key::Play};
    // Line 0: replies 9.000 and 9.001 ms after (the latter's first byte from its option); 9.999
    // and 10.000 ms unanswered (a tally answers no Sony command); commands 9.999 and 10.000 ms
    // after a NAK, and after one for an unknown command; gaps of 10.001 and 10.000 ms; an extended
    // command answered by a tally; a reply past the horizon; still waiting when the line ends past
    // it.
    static const std::vector<Timed> packets{
        {0, play, 10000},  {1, play, 15000},         {2, ack, 17000},      {0, ack, 19572},
        {0, play, 30000},  {1, play, 35000},         {0, ack, 39573, 300}, {0, sense, 50000},
        {0, tally, 52000}, {0, play, 60858},         {1, play, 62000},     {2, ack, 63000},
        {2, play, 64000},  {0, play, 71430},         {0, nak, 74002},      {0, play, 84860},
        {0, ack, 86432},   {0, play, 100000},        {0, nak, 101000},     {0, play, 111859},
        {0, ack, 113000},  {0, play, 120000},        {0, unknown, 121000}, {0, play, 122000},
        {0, ack, 123000},  {0, play, 130000, 10001}, {0, ack, 141000},     {0, play, 150000, 10000},
        {0, ack, 161000},  {0, toMachine, 170000},   {0, tally, 172000},   {0, play, 200000},
        {0, ack, 1200573}, {0, sense, 1300000},      {0, {0x3F}, 2300860}};
    return packets;
}

const std::array<capture::Interface, 3> TimedLines{
    capture::Interface{QStringLiteral("/dev/ttyUSB0"), QStringLiteral("Recorder")},
    capture::Interface{QStringLiteral("/dev/ttyUSB1"),
                       QStringLiteral("Player") + capture::wireSuffix(Wire::Controller),
                       Wire::Controller},
    capture::Interface{QStringLiteral("/dev/ttyUSB2"),
                       QStringLiteral("Player") + capture::wireSuffix(Wire::Machine),
                       Wire::Machine}};
// The analyser's name of an interface's line: a pair's is both devices.
QString timedLineName(unsigned interface) {
    return interface == 0 ? TimedLines[0].name : TimedLines[1].name + '+' + TimedLines[2].name;
}

void writeTimedCapture(const QString& path) {
    capture::Writer writer(path);
    writer.writeHeader(TimedLines, QStringLiteral("2.20"));
    for (const Timed& t : timedCapture()) {
        const Arrival first{WallBaseUs + t.firstUs, WallBaseUs + t.firstUs};
        if (t.bytes.size() == 1) {
            writer.writeDropped(t.line, t.bytes.front(), first, 0);
            continue;
        }
        const QByteArray bytes = frame::complete(t.bytes);
        ReceivedFrame f;
        f.length = static_cast<int>(bytes.size());
        std::copy(bytes.begin(), bytes.end(), f.bytes.begin());
        f.first = first;
        f.longestGapUs = t.gapUs != 0 ? t.gapUs : capture::even::longestGapUs(f.length);
        f.last = first.earlierBy(-capture::even::spanUs(f.length - (t.gapUs != 0)) - t.gapUs);
        writer.writeFrame(t.line, f, 0);
    }
}

// A breach as "line,time of day,rule,measured ms,limit ms", as the analyser's CSV gives them.
std::string breach(const QString& line, const QString& time, const QString& rule,
                   const QString& measured, const QString& limit) {
    return QStringList{line, time, rule, measured, limit}.join(',').toStdString();
}

TEST_F(CaptureDissector, TsharkFindsTheBreachesOfTheTimeRulesTheAnalyserFinds) {
    const QString path = dir.filePath(QStringLiteral("timed.pcapng"));
    writeTimedCapture(path);

    // The analyser's: "[line: ]time,rule,command,machine,measured ms,limit ms" until the tables.
    const TsharkRun cli =
        runProgram(QStringLiteral(QUENLAR_BINARY_DIR "/quenlar-cli"),
                   {QStringLiteral("--decode"), QStringLiteral("--timing"), path}, dir.path());
    ASSERT_EQ(cli.exitCode, 0) << cli.errors.toStdString();
    std::vector<std::string> analyser;
    std::map<std::string, int> rules;
    for (const QString& row : cli.lines.mid(1)) {
        if (!row.contains(QLatin1String(": "))) break;  // a table's line name
        const QString line = row.section(QStringLiteral(": "), 0, 0);
        const QStringList f = row.section(QStringLiteral(": "), 1).split(',');
        analyser.push_back(breach(line, f[0], f[1], f[f.size() - 2], f.last()));
        ++rules[f[1].toStdString()];
    }
    EXPECT_EQ(rules.size(), 5u) << testing::PrintToString(analyser);

    // tshark's, from the messages of the rules on each packet, on its second pass.
    const TsharkRun run =
        tshark(path, dir.path(),
               {QStringLiteral("-2"), QStringLiteral("-E"), QStringLiteral("aggregator=;")},
               {"frame.interface_id", "frame.time_epoch", "_ws.expert.message", "quenlar.reply_in",
                "quenlar.reply_to", "quenlar.reply_time"});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    ASSERT_EQ(run.lines.size(), static_cast<qsizetype>(timedCapture().size()));
    // A rule measured ("reply late: 9.001 ms (limit 9.000 ms)"), or told alone ("frame on the
    // wrong wire").
    static const QRegularExpression judged(QStringLiteral(
        "^(.+): ([0-9.]+) ms(?: \\(limit ([0-9.]+) ms\\))?$|^(frame on the wrong wire)$"));
    const auto ms = [](const QString& v) {
        return timing::msText(v.isEmpty() ? NAN : v.toDouble());
    };
    std::vector<std::string> dissector;
    for (const QString& packet : run.lines) {
        const QStringList f = packet.split('\t');
        const QString line = timedLineName(f[0].toUInt());
        const auto us = static_cast<std::int64_t>(std::llround(f[1].toDouble() * 1e6));
        for (const QString& message : f[2].split(';', Qt::SkipEmptyParts)) {
            const QRegularExpressionMatch m = judged.match(message);
            if (!m.hasMatch()) continue;
            const QString rule = m.captured(1).isEmpty() ? m.captured(4) : m.captured(1);
            dissector.push_back(
                breach(line, timing::timeOfDay(us), rule, ms(m.captured(2)), ms(m.captured(3))));
        }
    }
    std::sort(analyser.begin(), analyser.end());
    std::sort(dissector.begin(), dissector.end());
    EXPECT_EQ(dissector, analyser);

    // The first command and its reply, 9.000 ms after it: paired, and not late.
    EXPECT_EQ(run.lines[0].split('\t').mid(3).join('|').toStdString(), "4||");
    EXPECT_EQ(run.lines[3].split('\t').mid(3).join('|').toStdString(), "|1|0.009000000");
}

// A few lines as they must read, so that a broken generator is caught without tshark.
TEST(GeneratedDissector, HoldsTheTablesAsLuaLines) {
    const QString lua = dissector::luaDissector();
    const char* const lines[] = {
        "local Q = {}\n",
        "Q.Extended = 0xA0\n",
        "Q.GroupMask = 0xF0\n",
        "Q.SonyNames[0x02] = {\n  [0x00] = \"Stop           \",\n  [0x01] = \"Play           \",\n",
        "  [0x31] = \"Locate\",\n",
        "Q.ToSpecifiedPrefix = \"C2S \"\n",
        "  [0x81] = \"Mcn status\",\n",
        "  [0x30] = \"Locate\",\n",  // key commands fold above 0x2F
        "  [0x01] = \"Input Mon, Locked\",\n",
        "DissectorTable.get(\"wtap_encap\"):add(wtap_encaps.USER0, quenlar)\n",
        "Q.ReplyLimitUs = 9000\n",
        "Q.TimingReplies = {\n  [0x01] = true,\n  [0x07] = true,\n}\n",
        "Q.PcapngEnterprise = 32473\n",
    };
    for (const char* line : lines) EXPECT_TRUE(lua.contains(QString::fromLatin1(line))) << line;
}

}  // namespace
