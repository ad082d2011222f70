// The pcapng capture file: the writer's bytes, block for block, against a hand-written file; what
// the reader gives back, pulled from a file or a pipe and pushed in any pieces; where it stops on
// damage; the layouts other tools write; write failures; and a ring of files.
#include "capture/capturereader.h"
#include "capture/capturewriter.h"
#include "capture/ring.h"
#include "serial/AppError.h"
#include "tests/support/frames.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <fcntl.h>
#include <unistd.h>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using capture::Kind;
using capture::ReadError;

constexpr std::int64_t WallBaseUs = 1797156000000000;  // 2026-12-13 10:00:00 UTC
// The steady clock is not written: the reader must not give it back.
constexpr std::int64_t MonoBaseUs = 5'000'000;

const capture::Interface Port{QStringLiteral("/dev/ttyUSB0"),
                              QStringLiteral("Sony 9-pin bus, 38400 baud 8O1")};
const capture::Interface SecondPort{QStringLiteral("/dev/ttyUSB1"), QStringLiteral("Edit bay")};

// Spaces and line breaks between hex digits are skipped.
QByteArray hex(const char* digits) {
    return QByteArray::fromHex(digits);
}

Arrival at(std::int64_t us) {
    return {MonoBaseUs + us, WallBaseUs + us};
}

ReceivedFrame frameAt(const char* bytes, std::int64_t firstUs, std::int64_t lastUs,
                      std::int64_t gapUs) {
    return testsupport::frame(bytes, at(firstUs), at(lastUs), gapUs);
}

// A record as the reader should give it: wall-clock time on both clocks.
capture::Record expected(Kind kind, const char* bytes, std::int64_t firstUs, std::int64_t lastUs,
                         std::int64_t gapUs, std::uint64_t lost, int line = 0) {
    return {kind,
            hex(bytes),
            {WallBaseUs + firstUs, WallBaseUs + firstUs},
            {WallBaseUs + lastUs, WallBaseUs + lastUs},
            gapUs,
            lost,
            line};
}

void expectRecords(const std::vector<capture::Record>& got,
                   const std::vector<capture::Record>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "record " << i);
        EXPECT_EQ(got[i].kind, want[i].kind);
        EXPECT_EQ(got[i].bytes.toHex(), want[i].bytes.toHex());
        EXPECT_EQ(got[i].first, want[i].first);
        EXPECT_EQ(got[i].last, want[i].last);
        EXPECT_EQ(got[i].longestGapUs, want[i].longestGapUs);
        EXPECT_EQ(got[i].driverLostBefore, want[i].driverLostBefore);
        EXPECT_EQ(got[i].line, want[i].line);
    }
}

// Everything a read gave.
struct Read {
    std::vector<capture::Record> records;
    capture::ReadStop stop;
    QStringList lines;  // name and description of each
    std::uint64_t skipped = 0;
};

enum class Way { PulledFromFile, PulledFromPipe, PushedByteByByte, PushedInRandomPieces };

// A pipe as standard input is one: no seeking, and reads that come short.
class Trickle : public QIODevice {
  public:
    explicit Trickle(const QByteArray& bytes) : bytes_(bytes) { open(ReadOnly | Unbuffered); }
    bool isSequential() const override { return true; }

  protected:
    qint64 readData(char* into, qint64 most) override {
        const QByteArray piece = bytes_.left(std::min(most, qint64{5}));
        std::copy(piece.begin(), piece.end(), into);
        bytes_.remove(0, piece.size());
        return piece.size();
    }
    qint64 writeData(const char*, qint64) override { return -1; }

  private:
    QByteArray bytes_;
};

Read readOneWay(const QByteArray& file, Way way) {
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    Trickle pipe(file);
    capture::Reader fromFile(buffer), fromPipe(pipe), pushed;
    capture::Reader& reader = way == Way::PulledFromFile   ? fromFile
                              : way == Way::PulledFromPipe ? fromPipe
                                                           : pushed;
    Read read;
    const auto drain = [&] {
        while (std::optional<capture::Record> r = reader.next()) read.records.push_back(*r);
    };
    std::mt19937 random(static_cast<unsigned>(file.size()));
    std::uniform_int_distribution<qsizetype> pieceSize(1, 300);
    for (qsizetype at = 0, piece = 0; &reader == &pushed && at < file.size(); at += piece) {
        piece = std::min(way == Way::PushedByteByByte ? 1 : pieceSize(random), file.size() - at);
        reader.feed(QByteArrayView(file).sliced(at, piece));
        drain();
        EXPECT_TRUE(reader.wantsMore() || reader.error().code != ReadError::None);
    }
    pushed.finish();
    drain();
    // Once ended or stopped, it stays so.
    EXPECT_FALSE(reader.next().has_value());
    EXPECT_FALSE(reader.wantsMore());
    read.stop = reader.error();
    for (const capture::Interface& i : reader.lines()) read.lines << i.name << i.description;
    read.skipped = reader.skippedPackets();
    return read;
}

// The capture read every way: each must give what the plain file gives.
Read readAll(const QByteArray& file) {
    const Read want = readOneWay(file, Way::PulledFromFile);
    for (const Way way : {Way::PulledFromPipe, Way::PushedByteByByte, Way::PushedInRandomPieces}) {
        SCOPED_TRACE(testing::Message() << "way " << static_cast<int>(way));
        const Read got = readOneWay(file, way);
        expectRecords(got.records, want.records);
        EXPECT_EQ(std::tie(got.stop.code, got.stop.text, got.stop.offset, got.stop.block, got.lines,
                           got.skipped),
                  std::tie(want.stop.code, want.stop.text, want.stop.offset, want.stop.block,
                           want.lines, want.skipped));
    }
    return want;
}

// The code and text of the file error `call` raised; 0 and nothing when it raised none.
std::pair<int, QString> raised(const std::function<void()>& call) {
    try {
        call();
    } catch (const AppError& e) {
        return {e.code(), e.text()};
    }
    return {0, {}};
}

// The section header and interface every capture of these tests starts with: 88 + 96 bytes.
QByteArray headerBlocks() {
    // section header: byte-order magic, version 1.0, section length -1
    return hex("0a0d0d0a 58000000 4d3c2b1a 0100 0000 ffffffffffffffff") +  //
           hex("0300 0500") + "Linux" + hex("000000") +                    // shb_os
           hex("0400 2700") + "Quenlar Extended Protocol Analyser 2.20" + hex("00") +
           hex("0000 0000 58000000") +
           // interface: link type 147, snaplen 0
           hex("01000000 60000000 9300 0000 00000000") +  //
           hex("0200 0c00") + "/dev/ttyUSB0" +            //
           hex("0300 1e00") + "Sony 9-pin bus, 38400 baud 8O1" + hex("0000") +
           hex("0800 0800 0096000000000000") +  // if_speed 38400
           hex("0900 0100 06000000") +          // if_tsresol: microseconds
           hex("0000 0000 60000000");
}

TEST(CaptureFile, WriterBytesMatchTheHandWrittenFile) {
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    capture::Writer writer(out);
    writer.writeHeader(Port, QStringLiteral("2.20"), QStringLiteral("Linux"));
    // Evenly spaced: no option.
    writer.writeFrame(0, frameAt("200121", 0, 572, 286), 0);
    // A gap inside, and 3 bytes lost by the driver before it.
    writer.writeFrame(0, frameAt("61200586", 1'000'000, 1'012'000, 11'000), 3);
    writer.writeDropped(0, 0x55, at(2'000'000), 0);
    writer.close(std::array<std::uint64_t, 1>{3}, at(3'000'000));

    const QByteArray file =
        headerBlocks() +
        // 10:00:00.000572 = 0x00066280_fcfc6a3c us
        hex("06000000 24000000 00000000 80620600 3c6afcfc 03000000 03000000 20012100 24000000") +
        hex("06000000 44000000 00000000 80620600 20d90bfd 04000000 04000000 61200586") +
        hex("0400 0800 0300000000000000") +  // epb_dropcount 3
        // custom option 2989, enterprise 32473, 12000 us first to last, 11000 us longest gap
        hex("ad0b 0c00 d97e0000 e02e0000 f82a0000") +  //
        hex("0000 0000 44000000") +
        // the dropped byte: inbound, CRC error
        hex("06000000 30000000 00000000 80620600 80ec1afd 01000000 01000000 55000000") +
        hex("0200 0400 01000001 0000 0000 30000000") +
        // statistics: isb_endtime, isb_ifdrop 3
        hex("05000000 34000000 00000000 80620600 c02e2afd") +
        hex("0300 0800 80620600 c02e2afd 0500 0800 0300000000000000 0000 0000 34000000");
    EXPECT_EQ(out.data().toHex(' '), file.toHex(' '));
    EXPECT_EQ(writer.bytesWritten(), 388u);
    EXPECT_EQ(file.size(), 388);
    EXPECT_FALSE(writer.isOpen());
}

// Two lines in one capture, each packet on its own, written down a pipe.
TEST(CaptureFile, RecordsComeBackAsWritten) {
    struct Row {
        capture::Record want;
        std::function<void(capture::Writer&)> write;
    };
    const std::vector<Row> rows{
        {expected(Kind::Frame, "200121", 0, 572, 286, 0),
         [](capture::Writer& w) { w.writeFrame(0, frameAt("200121", 0, 572, 286), 0); }},
        {expected(Kind::Frame, "61200586", 1'000'000, 1'012'000, 11'000, 5, 1),
         [](capture::Writer& w) {
             w.writeFrame(1, frameAt("61200586", 1'000'000, 1'012'000, 11'000), 5);
         }},
        {expected(Kind::Dropped, "55", 1'020'000, 1'020'000, 0, 0, 1),
         [](capture::Writer& w) { w.writeDropped(1, 0x55, at(1'020'000), 0); }},
        {expected(Kind::Dropped, "ff", 1'020'286, 1'020'286, 0, 2),
         [](capture::Writer& w) { w.writeDropped(0, 0xFF, at(1'020'286), 2); }},
        // 18 bytes evenly: first = last - 17 character times (4869 us)
        {expected(Kind::Frame, "1f00112233445566778899aabbccddeeff5e", 1'995'131, 2'000'000, 286,
                  0),
         [](capture::Writer& w) {
             w.writeFrame(
                 0, frameAt("1f00112233445566778899aabbccddeeff5e", 1'995'131, 2'000'000, 286), 0);
         }},
        // Only the first byte's time is off the even spacing.
        {expected(Kind::Frame, "61200586", 2'999'200, 3'000'000, 286, 70'000, 1),
         [](capture::Writer& w) {
             w.writeFrame(1, frameAt("61200586", 2'999'200, 3'000'000, 286), 70'000);
         }},
    };

    std::array<int, 2> pipe{-1, -1};
    ASSERT_EQ(::pipe2(pipe.data(), O_CLOEXEC | O_NONBLOCK), 0);
    const auto inThePipe = [&] {
        QByteArray bytes(1 << 16, '\0');
        return bytes.left(std::max<qsizetype>(::read(pipe[0], bytes.data(), bytes.size()), 0));
    };
    QFile out;
    ASSERT_TRUE(out.open(pipe[1], QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
    capture::Writer writer(out);
    writer.writeHeader(std::array{Port, SecondPort}, QStringLiteral("2.20"));
    std::vector<capture::Record> want;
    for (const Row& row : rows) {
        row.write(writer);
        want.push_back(row.want);
    }
    // A line the file does not describe would make it unreadable.
    EXPECT_THROW(writer.writeFrame(2, frameAt("200121", 0, 572, 286), 0), std::out_of_range);
    // Nothing goes down the pipe before a flush, and all of it at the flush.
    QByteArray file = inThePipe();
    EXPECT_TRUE(file.isEmpty());
    writer.flush();
    file += inThePipe();
    EXPECT_EQ(writer.bytesWritten(), static_cast<std::uint64_t>(file.size()));
    writer.close(std::array<std::uint64_t, 2>{2, 70'005}, at(4'000'000));
    file += inThePipe();
    ::close(pipe[0]);

    const Read read = readAll(file);
    EXPECT_EQ(read.lines,
              QStringList({Port.name, Port.description, SecondPort.name, SecondPort.description}));
    expectRecords(read.records, want);
    EXPECT_EQ(read.stop.code, ReadError::None);
    EXPECT_EQ(read.stop.text, QString());
}

TEST(CaptureFile, DamageStopsTheReadWhereItIs) {
    // Header (0..183), frame A (184..219), dropped byte B (220..267), statistics (268..319).
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    {
        capture::Writer writer(out);
        writer.writeHeader(Port, QStringLiteral("2.20"), QStringLiteral("Linux"));
        writer.writeFrame(0, frameAt("200121", 0, 572, 286), 0);
        writer.writeDropped(0, 0x55, at(2'000'000), 0);
        writer.close({}, at(3'000'000));
    }
    const QByteArray whole = out.data();
    ASSERT_EQ(whole.size(), 320);
    const capture::Record a = expected(Kind::Frame, "200121", 0, 572, 286, 0);
    const capture::Record b = expected(Kind::Dropped, "55", 2'000'000, 2'000'000, 0, 0);
    auto cut = [&](qsizetype size) { return whole.left(size); };
    auto patched = [&](qsizetype at, const char* bytes) {
        QByteArray f = whole;
        const QByteArray p = hex(bytes);
        f.replace(at, p.size(), p);
        return f;
    };

    struct Case {
        const char* name;
        QByteArray file;
        std::vector<capture::Record> records;
        ReadError code;
        const char* text;
        std::int64_t offset;
        std::int64_t block;
    };
    const std::vector<Case> cases{
        {"whole", whole, {a, b}, ReadError::None, "", 0, 0},
        {"cut inside B", cut(230), {a}, ReadError::CutShort, "Capture cut short", 220, 3},
        {"cut inside A's type and length",
         cut(188),
         {},
         ReadError::CutShort,
         "Capture cut short",
         184,
         2},
        {"cut inside the statistics",
         cut(300),
         {a, b},
         ReadError::CutShort,
         "Capture cut short",
         268,
         4},
        {"cut inside the section header",
         cut(10),
         {},
         ReadError::CutShort,
         "Capture cut short",
         0,
         0},
        {"B's length not a multiple of 4",
         patched(224, "31000000"),
         {a},
         ReadError::DamagedBlockLength,
         "Damaged block length",
         220,
         3},
        {"B's length below 12",
         patched(224, "08000000"),
         {a},
         ReadError::DamagedBlockLength,
         "Damaged block length",
         220,
         3},
        {"B's length above 1 MiB",
         patched(224, "04001000"),
         {a},
         ReadError::DamagedBlockLength,
         "Damaged block length",
         220,
         3},
        {"B's trailing length disagrees",
         patched(264, "2c000000"),
         {a},
         ReadError::DamagedBlockLength,
         "Damaged block length",
         220,
         3},
        {"B's flags option runs past the block",
         patched(254, "2000"),
         {a},
         ReadError::DamagedOption,
         "Damaged option",
         220,
         3},
        {"B's packet longer than the block",
         patched(240, "40000000"),
         {a},
         ReadError::PacketPastBlock,
         "Packet longer than its block",
         220,
         3},
        {"interface 1 that is not described",
         patched(228, "01000000"),
         {a},
         ReadError::UnknownInterface,
         "Packet on an interface the capture does not describe",
         220,
         3},
        {"Ethernet link type",
         patched(96, "0100"),
         {},
         ReadError::ForeignLinkType,
         "Link type 1 is not a 9-pin capture",
         184,
         2},
        {"Ethernet link type and no packet",
         patched(96, "0100").left(184),
         {},
         ReadError::ForeignLinkType,
         "Link type 1 is not a 9-pin capture",
         184,
         2},
        {"pcapng version 2",
         patched(12, "0200"),
         {},
         ReadError::UnknownVersion,
         "pcapng version 2 is not supported",
         0,
         0},
        {"section header's byte-order magic damaged",
         patched(8, "4d3c2b1b"),
         {},
         ReadError::NotPcapng,
         "Not a pcapng capture",
         0,
         0},
        {"classic libpcap",
         hex("d4c3b2a1 0200 0400 00000000 00000000 00000400 93000000") +
             hex("00000000 00000000 03000000 03000000 200121"),
         {},
         ReadError::NotPcapng,
         "Not a pcapng capture",
         0,
         0},
        {"empty", {}, {}, ReadError::EmptyFile, "Empty capture file", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Read read = readAll(c.file);
        expectRecords(read.records, c.records);
        const capture::ReadStop& stop = read.stop;
        EXPECT_EQ(stop.code, c.code);
        EXPECT_EQ(stop.text, QString::fromUtf8(c.text));
        if (c.code != ReadError::None) {
            EXPECT_EQ(stop.offset, c.offset);
            EXPECT_EQ(stop.block, c.block);
        }
    }
}

TEST(CaptureFile, OtherToolsLayoutsRead) {
    const QByteArray file =
        // A big-endian section: time in 2^-10 s, 100 s added.
        hex("0a0d0d0a 0000001c 1a2b3c4d 0001 0000 ffffffffffffffff 0000001c") +
        hex("00000001 00000014 0001 0000 00000000 00000014") +  // interface 0: Ethernet
        hex("00000001 00000038 0093 0000 00000000") + hex("0002 0005") + "ttyS1" +
        hex("000000") +                                //
        hex("0009 0001 8a000000") +                    // if_tsresol 2^-10
        hex("000e 0008 0000000000000064") +            // if_tsoffset 100 s
        hex("0000 0000 00000038") +                    //
        hex("00000004 00000010 0000 0000 00000010") +  // name resolution: passed over
        // On the Ethernet interface: skipped.
        hex("00000006 00000024 00000000 00000000 00000000 00000004 00000004 deadbeef 00000024") +
        // 5633/1024 s; our option's enterprise number big-endian, its payload little-endian
        hex("00000006 00000038 00000001 00000000 00001601 00000003 00000003 20012100") +
        hex("0bad 000c 00007ed9 bc020000 2c010000 0000 0000 00000038") +
        // A little-endian section in nanoseconds.
        hex("0a0d0d0a 1c000000 4d3c2b1a 0100 0000 ffffffffffffffff 1c000000") +
        hex("01000000 20000000 9300 0000 00000000 0900 0100 09000000 0000 0000 20000000") +
        hex("ad0b0000 10000000 d97e0000 10000000") +  // a custom block: passed over
        // A simple packet: no time of its own.
        hex("03000000 14000000 03000000 10011100 14000000") +
        // Another interface: simple packets no longer say which one is theirs.
        hex("01000000 14000000 9300 0000 00000000 14000000") +
        hex("03000000 14000000 03000000 10011100 14000000") +
        // The old packet block: 2 dropped before, 2000001999 ns, flagged a CRC error.
        hex("02000000 30000000 0000 0200 00000000 cf9b3577 01000000 01000000 55000000") +
        hex("0200 0400 01000001 0000 0000 30000000");

    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    capture::Reader reader(buffer);
    ASSERT_TRUE(reader.readHeader());
    EXPECT_EQ(reader.interface().name, QStringLiteral("ttyS1"));
    EXPECT_EQ(reader.interface().description, QString());
    const Read read = readAll(file);
    // Each section's interfaces are lines of their own.
    EXPECT_EQ(read.lines, QStringList({QStringLiteral("ttyS1"), {}, {}, {}, {}, {}}));
    const std::int64_t t = 105'500'976;  // 100 s + 5633 * 10^6 / 1024 us
    expectRecords(
        read.records,
        {
            {Kind::Frame, hex("200121"), {t - 700, t - 700}, {t, t}, 300, 0, 0},
            {Kind::Frame, hex("100111"), {t - 572, t - 572}, {t, t}, 286, 0, 1},
            {Kind::Dropped, hex("55"), {2'000'001, 2'000'001}, {2'000'001, 2'000'001}, 0, 2, 1},
        });
    EXPECT_EQ(read.skipped, 2u);
    EXPECT_EQ(read.stop.code, ReadError::None);
}

// Each failure with the system's reason; a file that is there is never written over.
TEST(CaptureFile, WriteFailuresRaiseTheFileErrors) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString existing = dir.filePath(QStringLiteral("kept.pcapng"));
    {
        QFile kept(existing);
        ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
        kept.write("kept");
    }
    const auto writeTo = [](QIODevice& device) {
        capture::Writer writer(device);
        writer.writeHeader(Port, QStringLiteral("2.20"));
        writer.flush();
    };
    struct Case {
        const char* name;
        std::function<void()> write;
        int code;
        const char* text;
    };
    const std::vector<Case> cases{
        {"an existing file", [&] { capture::Writer writer(existing); }, ioerr::FileExists,
         "File exists"},
        {"no such folder",
         [&] { capture::Writer writer(dir.filePath(QStringLiteral("none/capture.pcapng"))); },
         ioerr::FileNotFound, "File not found"},
        {"a full disk",
         [&] {
             QFile full(QStringLiteral("/dev/full"));
             ASSERT_TRUE(full.open(QIODevice::WriteOnly));
             writeTo(full);
         },
         ioerr::DiskFull, "Disk full"},
        {"a pipe nobody reads",
         [&] {
             std::array<int, 2> pipe{-1, -1};
             ASSERT_EQ(::pipe2(pipe.data(), O_CLOEXEC), 0);
             ::close(pipe[0]);
             QFile out;
             ASSERT_TRUE(out.open(pipe[1], QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
             writeTo(out);
         },
         ioerr::BrokenPipe, "Broken pipe"},
    };
    // As the owner of a capture to standard output does.
    const auto oldHandler = std::signal(SIGPIPE, SIG_IGN);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(raised(c.write), std::make_pair(c.code, QString::fromUtf8(c.text)));
    }
    std::signal(SIGPIPE, oldHandler);
    QFile kept(existing);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("kept"));

    // The classic codes stay for their classic causes; any other errno keeps the system's text,
    // under a code none of them can be taken for.
    for (const auto& [errnoValue, text] :
         {std::pair{EDQUOT, "Disk full"}, std::pair{EACCES, "File access denied"},
          std::pair{ENETDOWN, "Network is down"}}) {
        EXPECT_EQ(ioerr::text(ioerr::fromErrno(errnoValue)), QString::fromUtf8(text));
    }
}

}  // namespace

namespace {

// Each interface's isb_ifdrop in a little-endian capture, by interface id.
std::vector<std::uint64_t> lostPerInterface(const QByteArray& file) {
    std::vector<std::uint64_t> lost;
    const auto u32 = [&](qsizetype at) {
        return qFromLittleEndian<std::uint32_t>(file.data() + at);
    };
    for (qsizetype at = 0; at + 12 <= file.size(); at += u32(at + 4)) {
        if (u32(at) != 5) continue;
        const std::uint32_t id = u32(at + 8);
        lost.resize(std::max<std::size_t>(lost.size(), id + 1));
        // After the interface id, the time, isb_endtime and isb_ifdrop's code and length.
        lost[id] = qFromLittleEndian<std::uint64_t>(file.data() + at + 36);
    }
    return lost;
}

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The ring's names: "-2", "-3"... for a name taken.
capture::Ring::NameFor namesIn(const QTemporaryDir& dir) {
    return [&dir](int number, const QDateTime&, int attempt) {
        const QString again = attempt == 0 ? QString() : QStringLiteral("-%1").arg(attempt + 1);
        return dir.filePath(QStringLiteral("ring-%1%2.pcapng").arg(number).arg(again));
    };
}

}  // namespace

// A ring of files over two lines: where each file ends, which files stay, that together they hold
// every packet once, in order, each file whole on its own, and that each file's statistics hold
// each line's own losses.
TEST(CaptureRing, EachFileEndsAtItsLimitAndTheNewestStay) {
    struct Row {
        const char* name;
        const char* limits;
        int frames;  // one a second, 3 bytes each
        std::vector<int> fileNumbersLeft;
        std::vector<int> framesPerFileLeft;
        std::int64_t idleFlushUs;  // a flush this long after the last frame; 0: none
    };
    // Header blocks are 244 bytes, a 3-byte frame's packet 36 and 52 with its drop count (two
    // frames in three): the 17th frame of a file takes it past 1000 bytes.
    const std::vector<Row> rows{
        {"Duration", "duration:3", 10, {1, 2, 3, 4}, {3, 3, 3, 1}, 0},
        {"DurationKeepingTwo", "duration:3,files:2", 10, {3, 4}, {3, 1}, 0},
        {"Size", "filesize:1", 50, {1, 2, 3}, {17, 17, 16}, 0},
        {"IdleLineStillTurns", "duration:3", 2, {1, 2}, {2, 0}, 5'000'000},
    };
    // Lost at the close beyond what the packets carried, a line.
    const std::array<std::uint64_t, 2> lostAtTheEnd{1000, 7};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const auto limits = capture::parseRingLimits(QString::fromLatin1(row.limits));
        ASSERT_TRUE(limits.has_value());
        const capture::Ring::NameFor nameFor = namesIn(dir);
        std::vector<capture::Record> written;
        {
            capture::Ring ring(nameFor, {Port, SecondPort}, QStringLiteral("2.20"), {}, *limits,
                               at(0));
            std::array<std::uint64_t, 2> lost = lostAtTheEnd;
            for (int i = 0; i < row.frames; ++i) {
                const std::int64_t t = std::int64_t{i} * 1'000'000;
                const auto lostBefore = std::uint64_t(i % 3);
                ring.writeFrame(i % 2, frameAt("200121", t, t + 572, 286), lostBefore);
                written.push_back(
                    expected(Kind::Frame, "200121", t, t + 572, 286, lostBefore, i % 2));
                lost[static_cast<std::size_t>(i % 2)] += lostBefore;
            }
            const std::int64_t end = std::int64_t{row.frames - 1} * 1'000'000 + row.idleFlushUs;
            if (row.idleFlushUs) ring.flush(at(end));
            ring.close(lost, at(end));
            EXPECT_FALSE(ring.isOpen());
        }
        QStringList wantLeft;
        for (const int number : row.fileNumbersLeft)
            wantLeft << QFileInfo(nameFor(number, {}, 0)).fileName();
        QStringList left = QDir(dir.path()).entryList({QStringLiteral("*.pcapng")}, QDir::Files);
        wantLeft.sort();
        left.sort();
        ASSERT_EQ(left, wantLeft);
        std::vector<capture::Record> read;
        for (std::size_t i = 0; i < row.fileNumbersLeft.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "file " << row.fileNumbersLeft[i]);
            const QByteArray file = contents(nameFor(row.fileNumbersLeft[i], {}, 0));
            const Read records = readAll(file);
            EXPECT_EQ(records.stop.code, ReadError::None);
            EXPECT_EQ(records.records.size(), std::size_t(row.framesPerFileLeft[i]));
            std::vector<std::uint64_t> lostInFile(2);
            for (const capture::Record& r : records.records)
                lostInFile[static_cast<std::size_t>(r.line)] += r.driverLostBefore;
            if (i + 1 == row.fileNumbersLeft.size())
                for (std::size_t line = 0; line < 2; ++line) lostInFile[line] += lostAtTheEnd[line];
            EXPECT_EQ(lostPerInterface(file), lostInFile);
            read.insert(read.end(), records.records.begin(), records.records.end());
        }
        // The files left hold the newest packets, in order.
        written.erase(written.begin(), written.end() - static_cast<std::ptrdiff_t>(read.size()));
        expectRecords(read, written);
    }
}

// Two captures begun in the same second: the second gets a name of its own, and the first file
// stays as it was.
TEST(CaptureRing, ANameTakenIsAskedForAgain) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const capture::RingLimits limits{0, 3, 0};
    capture::Ring first(namesIn(dir), {Port}, QStringLiteral("2.20"), {}, limits, at(0));
    capture::Ring second(namesIn(dir), {Port}, QStringLiteral("2.20"), {}, limits, at(0));
    EXPECT_EQ(first.path(), dir.filePath(QStringLiteral("ring-1.pcapng")));
    EXPECT_EQ(second.path(), dir.filePath(QStringLiteral("ring-1-2.pcapng")));
    first.writeFrame(0, frameAt("200121", 0, 572, 286), 0);
    second.writeDropped(0, 0x55, at(1'000), 0);
    first.close({}, at(2'000));
    second.close({}, at(2'000));
    EXPECT_EQ(readAll(contents(first.path())).records.front().kind, Kind::Frame);
    EXPECT_EQ(readAll(contents(second.path())).records.front().kind, Kind::Dropped);
}

// A ring that cannot begin its next file is over: the call that turned raises the failure, every
// later one a clean error, and the file before is whole.
TEST(CaptureRing, AFailedTurnClosesTheRing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto nameFor = [&dir](int number, const QDateTime&, int) {
        return dir.filePath(number == 1 ? QStringLiteral("ring-1.pcapng")
                                        : QStringLiteral("gone/ring-2.pcapng"));
    };
    capture::Ring ring(nameFor, {Port}, QStringLiteral("2.20"), {}, {0, 1, 0}, at(0));
    ring.writeFrame(0, frameAt("200121", 0, 572, 286), 0);
    const auto code = [](const std::function<void()>& call) { return raised(call).first; };
    EXPECT_EQ(code([&] { ring.writeFrame(0, frameAt("200121", 1'000'000, 1'000'572, 286), 0); }),
              ioerr::FileNotFound);
    EXPECT_FALSE(ring.isOpen());
    EXPECT_EQ(code([&] { ring.writeFrame(0, frameAt("200121", 2'000'000, 2'000'572, 286), 0); }),
              ioerr::FileNotOpen);
    EXPECT_EQ(code([&] { ring.writeDropped(0, 0x55, at(2'000'000), 0); }), ioerr::FileNotOpen);
    EXPECT_EQ(code([&] { ring.flush(at(2'000'000)); }), ioerr::FileNotOpen);
    EXPECT_EQ(code([&] { ring.close({}, at(2'000'000)); }), ioerr::FileNotOpen);
    const Read first = readAll(contents(ring.path()));
    EXPECT_EQ(first.records.size(), 1u);
    EXPECT_EQ(first.stop.code, ReadError::None);
}

// An old file that will not go is reported, and gone at the next turn that can remove it;
// recording goes on meanwhile.
TEST(CaptureRing, AnOldFileThatWillNotGoIsReportedAndTriedAgain) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const capture::Ring::NameFor nameFor = namesIn(dir);
    const QString oldest = nameFor(1, {}, 0);
    capture::Ring ring(nameFor, {Port}, QStringLiteral("2.20"), {}, {0, 1, 1}, at(0));
    QStringList problems;
    ring.onProblem = [&](const AppError& e) { problems << e.text(); };
    // Where the oldest file was, a folder that is not empty: no unlink removes it.
    ASSERT_TRUE(QFile::remove(oldest));
    ASSERT_TRUE(QDir().mkpath(oldest + QStringLiteral("/inside")));
    // Each turn tries it again.
    const QString problem =
        QStringLiteral("Cannot remove old capture %1: Is a directory").arg(oldest);
    for (int second = 1; second <= 2; ++second) {
        const std::int64_t t = std::int64_t{second} * 1'000'000;
        ring.writeFrame(0, frameAt("200121", t, t + 572, 286), 0);
        EXPECT_EQ(problems, QStringList(second, problem));
    }
    // A plain file again: the next turn takes it, and the file before the newest.
    ASSERT_TRUE(QDir(oldest).removeRecursively());
    ASSERT_TRUE(QFile(oldest).open(QIODevice::WriteOnly));
    ring.writeFrame(0, frameAt("200121", 3'000'000, 3'000'572, 286), 0);
    ring.close({}, at(3'000'572));
    EXPECT_EQ(problems.size(), 2);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("ring-4.pcapng")});
}

TEST(CaptureRing, LimitsReadAsDumpcapWritesThem) {
    using L = capture::RingLimits;
    const std::vector<std::pair<const char*, std::optional<L>>> rows{
        {"filesize:10000", L{10'000'000, 0, 0}},
        {"duration:3600,files:24", L{0, 3600, 24}},
        {"files:5,filesize:1,duration:60", L{1000, 60, 5}},
        {"files:5", std::nullopt},  // a count alone never turns a file
        {"duration:0", std::nullopt},
        {"duration:-5", std::nullopt},
        {"filesize:12kB", std::nullopt},
        {"size:10", std::nullopt},
        {"duration", std::nullopt},
        {"", std::nullopt},
        {"filesize:99999999999999999999", std::nullopt},
    };
    for (const auto& [text, want] : rows) {
        SCOPED_TRACE(text);
        EXPECT_EQ(capture::parseRingLimits(QString::fromLatin1(text)), want);
    }
}
