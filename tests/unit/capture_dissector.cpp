// tshark, the outside reader of every capture, opens the writer's file without a word on standard
// error and sees its lines, times, lengths, flags and drop counts; and the Wireshark dissector
// generated from the analyser's tables names every frame as the analyser itself names it
// (its engine's dispatch), and flags bad checksums and dropped bytes. tshark is a required tool
// here (scripts/deps.sh installs it): without it the test fails.
#include "capture/capturewriter.h"
#include "capture/wireshark/luadissector.h"
#include "engine/LineEngine.h"
#include "link/codes.h"
#include "link/frame.h"
#include "link/ring.h"
#include "link/tallycodes.h"
#include "tests/support/analysertest.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <array>
#include <cstdint>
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
         {c(g::Reply, 10), A0, proto::tallykind::MachineStatus, 1, 3, 0x48, 0x98, 0x01, 0x5F, 0x90,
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

// The capture through the program's writer. No frame's bytes came evenly spaced, so each carries
// the timing option, which tshark must read past.
void writeCapture(const QString& path) {
    capture::Writer writer(path);
    writer.writeHeader(
        std::array{capture::Interface{QStringLiteral("/dev/ttyUSB0"), QStringLiteral("Recorder")},
                   capture::Interface{QStringLiteral("/dev/ttyUSB1"), QStringLiteral("Player")}},
        QStringLiteral("2.20"), QStringLiteral("Linux"));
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

// tshark on the capture with the generated dissector; one line a packet, fields split by tabs:
// the dissector's, then the capture file's own.
TsharkRun tshark(const QString& file, const QString& home) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);  // no personal preferences or plugins
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("tshark"),
            {QStringLiteral("-X"), QStringLiteral("lua_script:" QUENLAR_DISSECTOR_LUA),
             QStringLiteral("-r"), file,
             QStringLiteral("-T"), QStringLiteral("fields"),
             QStringLiteral("-E"), QStringLiteral("occurrence=f"),
             QStringLiteral("-e"), QStringLiteral("quenlar.name"),
             QStringLiteral("-e"), QStringLiteral("_ws.col.Info"),
             QStringLiteral("-e"), QStringLiteral("quenlar.checksum.bad"),
             QStringLiteral("-e"), QStringLiteral("quenlar.dropped"),
             QStringLiteral("-e"), QStringLiteral("_ws.expert.message"),
             QStringLiteral("-e"), QStringLiteral("frame.interface_id"),
             QStringLiteral("-e"), QStringLiteral("frame.time_epoch"),
             QStringLiteral("-e"), QStringLiteral("frame.len"),
             QStringLiteral("-e"), QStringLiteral("frame.packet_flags"),
             QStringLiteral("-e"), QStringLiteral("frame.drop_count")});
    TsharkRun run;
    if (!p.waitForFinished(-1)) {
        run.errors = QStringLiteral("tshark did not run: ") + p.errorString();
        return run;
    }
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // tshark started by root says so on standard error; anything else there is a failure.
    run.errors = QString::fromUtf8(p.readAllStandardError())
                     .remove(QStringLiteral(
                         "Running as user \"root\" and group \"root\". This could be dangerous."))
                     .trimmed();
    return run;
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

    const TsharkRun run = tshark(path, dir.path());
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
        ASSERT_EQ(fields.size(), 10);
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
    };
    for (const char* line : lines) EXPECT_TRUE(lua.contains(QString::fromLatin1(line))) << line;
}

}  // namespace
