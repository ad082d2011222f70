// The pcapng capture file: the writer's bytes, block for block, against a hand-written file; what
// the reader gives back; where it stops on damage; the layouts other tools write; and a ring of
// files.
#include "capture/capturereader.h"
#include "capture/capturewriter.h"
#include "capture/ring.h"
#include "serial/AppError.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdint>
#include <functional>
#include <optional>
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

// Spaces and line breaks between hex digits are skipped.
QByteArray hex(const char* digits) {
    return QByteArray::fromHex(digits);
}

ReceivedFrame frameAt(const char* bytes, std::int64_t firstUs, std::int64_t lastUs,
                      std::int64_t gapUs) {
    const QByteArray b = hex(bytes);
    ReceivedFrame f;
    f.length = static_cast<int>(b.size());
    for (qsizetype i = 0; i < b.size(); ++i)
        f.bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(b[i]);
    f.first = {MonoBaseUs + firstUs, WallBaseUs + firstUs};
    f.last = {MonoBaseUs + lastUs, WallBaseUs + lastUs};
    f.longestGapUs = gapUs;
    return f;
}

Arrival at(std::int64_t us) {
    return {MonoBaseUs + us, WallBaseUs + us};
}

// A record as the reader should give it: wall-clock time on both clocks.
capture::Record expected(Kind kind, const char* bytes, std::int64_t firstUs, std::int64_t lastUs,
                         std::int64_t gapUs, std::uint64_t lost) {
    return {kind,
            hex(bytes),
            {WallBaseUs + firstUs, WallBaseUs + firstUs},
            {WallBaseUs + lastUs, WallBaseUs + lastUs},
            gapUs,
            lost};
}

std::vector<capture::Record> readAll(capture::Reader& reader) {
    std::vector<capture::Record> records;
    while (std::optional<capture::Record> r = reader.next()) records.push_back(*r);
    return records;
}

std::vector<capture::Record> readAll(const QByteArray& file, capture::ReadStop& stop) {
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    capture::Reader reader(buffer);
    std::vector<capture::Record> records = readAll(reader);
    stop = reader.error();
    // Once stopped, it stays stopped.
    EXPECT_FALSE(reader.next().has_value());
    return records;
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
    }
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
    writer.writeFrame(frameAt("200121", 0, 572, 286), 0);
    // A gap inside, and 3 bytes lost by the driver before it.
    writer.writeFrame(frameAt("61200586", 1'000'000, 1'012'000, 11'000), 3);
    writer.writeDropped(0x55, at(2'000'000), 0);
    writer.close(3, at(3'000'000));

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

TEST(CaptureFile, RecordsComeBackAsWritten) {
    struct Row {
        capture::Record want;
        std::function<void(capture::Writer&)> write;
    };
    const std::vector<Row> rows{
        {expected(Kind::Frame, "200121", 0, 572, 286, 0),
         [](capture::Writer& w) { w.writeFrame(frameAt("200121", 0, 572, 286), 0); }},
        {expected(Kind::Frame, "61200586", 1'000'000, 1'012'000, 11'000, 5),
         [](capture::Writer& w) {
             w.writeFrame(frameAt("61200586", 1'000'000, 1'012'000, 11'000), 5);
         }},
        {expected(Kind::Dropped, "55", 1'020'000, 1'020'000, 0, 0),
         [](capture::Writer& w) { w.writeDropped(0x55, at(1'020'000), 0); }},
        {expected(Kind::Dropped, "ff", 1'020'286, 1'020'286, 0, 2),
         [](capture::Writer& w) { w.writeDropped(0xFF, at(1'020'286), 2); }},
        // 18 bytes evenly: first = last - 17 character times (4869 us)
        {expected(Kind::Frame, "1f00112233445566778899aabbccddeeff5e", 1'995'131, 2'000'000, 286,
                  0),
         [](capture::Writer& w) {
             w.writeFrame(
                 frameAt("1f00112233445566778899aabbccddeeff5e", 1'995'131, 2'000'000, 286), 0);
         }},
        // Only the first byte's time is off the even spacing.
        {expected(Kind::Frame, "61200586", 2'999'200, 3'000'000, 286, 70'000),
         [](capture::Writer& w) {
             w.writeFrame(frameAt("61200586", 2'999'200, 3'000'000, 286), 70'000);
         }},
    };

    QBuffer file;
    file.open(QIODevice::ReadWrite);
    capture::Writer writer(file);
    writer.writeHeader(Port, QStringLiteral("2.20"));
    std::vector<capture::Record> want;
    for (const Row& row : rows) {
        row.write(writer);
        want.push_back(row.want);
    }
    writer.flush();
    EXPECT_EQ(writer.bytesWritten(), static_cast<std::uint64_t>(file.size()));
    writer.close(70'007, at(4'000'000));

    file.seek(0);
    capture::Reader reader(file);
    ASSERT_TRUE(reader.readHeader());
    EXPECT_EQ(reader.interface().name, Port.name);
    EXPECT_EQ(reader.interface().description, Port.description);
    expectRecords(readAll(reader), want);
    EXPECT_EQ(reader.error().code, ReadError::None);
    EXPECT_EQ(reader.error().text, QString());
}

TEST(CaptureFile, DamageStopsTheReadWhereItIs) {
    // Header (0..183), frame A (184..219), dropped byte B (220..267), statistics (268..319).
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    {
        capture::Writer writer(out);
        writer.writeHeader(Port, QStringLiteral("2.20"), QStringLiteral("Linux"));
        writer.writeFrame(frameAt("200121", 0, 572, 286), 0);
        writer.writeDropped(0x55, at(2'000'000), 0);
        writer.close(0, at(3'000'000));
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
        capture::ReadStop stop;
        expectRecords(readAll(c.file, stop), c.records);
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
        hex("00000001 00000038 0093 0000 00000000") + hex("0002 0005") + "ttyS1" +
        hex("000000") +                                //
        hex("0009 0001 8a000000") +                    // if_tsresol 2^-10
        hex("000e 0008 0000000000000064") +            // if_tsoffset 100 s
        hex("0000 0000 00000038") +                    //
        hex("00000004 00000010 0000 0000 00000010") +  // name resolution: passed over
        // 5633/1024 s; our option's enterprise number big-endian, its payload little-endian
        hex("00000006 00000038 00000000 00000000 00001601 00000003 00000003 20012100") +
        hex("0bad 000c 00007ed9 bc020000 2c010000 0000 0000 00000038") +
        // A little-endian section in nanoseconds.
        hex("0a0d0d0a 1c000000 4d3c2b1a 0100 0000 ffffffffffffffff 1c000000") +
        hex("01000000 20000000 9300 0000 00000000 0900 0100 09000000 0000 0000 20000000") +
        hex("ad0b0000 10000000 d97e0000 10000000") +  // a custom block: passed over
        // A simple packet: no time of its own.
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
    const std::int64_t t = 105'500'976;  // 100 s + 5633 * 10^6 / 1024 us
    expectRecords(
        readAll(reader),
        {
            {Kind::Frame, hex("200121"), {t - 700, t - 700}, {t, t}, 300, 0},
            {Kind::Frame, hex("100111"), {t - 572, t - 572}, {t, t}, 286, 0},
            {Kind::Dropped, hex("55"), {2'000'001, 2'000'001}, {2'000'001, 2'000'001}, 0, 2},
        });
    EXPECT_EQ(reader.error().code, ReadError::None);
}

TEST(CaptureFile, WriteFailuresRaiseTheFileErrors) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char* name;
        QString path;
        int code;
        const char* text;
    };
    const std::vector<Case> cases{
        {"a folder", dir.path(), ioerr::AccessDenied, "File access denied"},
        {"no such folder", dir.filePath(QStringLiteral("none/capture.pcapng")), ioerr::FileNotFound,
         "File not found"},
        {"a full disk", QStringLiteral("/dev/full"), ioerr::DiskFull, "Disk full"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            capture::Writer writer(c.path);
            writer.writeHeader(Port, QStringLiteral("2.20"));
            writer.flush();
            ADD_FAILURE() << "no error raised";
        } catch (const AppError& e) {
            EXPECT_EQ(e.code(), c.code);
            EXPECT_EQ(e.text(), QString::fromUtf8(c.text));
        }
    }
}

}  // namespace

// A ring of files: where each file ends, which files stay, and that together they hold every
// packet once, in order, each file whole on its own.
TEST(CaptureRing, EachFileEndsAtItsLimitAndTheNewestStay) {
    struct Row {
        const char* name;
        const char* limits;
        int frames;  // one a second, 3 bytes each
        std::vector<int> fileNumbersLeft;
        std::vector<int> framesPerFileLeft;
        std::int64_t idleFlushUs;  // a flush this long after the last frame; 0: none
    };
    // Header blocks are 184 bytes, a 3-byte frame's packet 36 and 52 with its drop count: the 19th
    // frame of a file takes it past 1000 bytes.
    const std::vector<Row> rows{
        {"Duration", "duration:3", 10, {1, 2, 3, 4}, {3, 3, 3, 1}, 0},
        {"DurationKeepingTwo", "duration:3,files:2", 10, {3, 4}, {3, 1}, 0},
        {"Size", "filesize:1", 50, {1, 2, 3}, {19, 19, 12}, 0},
        {"IdleLineStillTurns", "duration:3", 2, {1, 2}, {2, 0}, 5'000'000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const auto limits = capture::parseRingLimits(QString::fromLatin1(row.limits));
        ASSERT_TRUE(limits.has_value());
        auto nameFor = [&dir](int number, const QDateTime&) {
            return dir.filePath(QStringLiteral("ring-%1.pcapng").arg(number));
        };
        std::vector<capture::Record> written;
        {
            capture::Ring ring(nameFor, Port, QStringLiteral("2.20"), {}, *limits, at(0));
            for (int i = 0; i < row.frames; ++i) {
                const std::int64_t t = std::int64_t{i} * 1'000'000;
                ring.writeFrame(frameAt("200121", t, t + 572, 286), std::uint64_t(i % 2));
                written.push_back(
                    expected(Kind::Frame, "200121", t, t + 572, 286, std::uint64_t(i % 2)));
            }
            const std::int64_t end = std::int64_t{row.frames - 1} * 1'000'000 + row.idleFlushUs;
            if (row.idleFlushUs) ring.flush(at(end));
            ring.close(1000, at(end));
        }
        QStringList wantLeft;
        for (const int number : row.fileNumbersLeft)
            wantLeft << QFileInfo(nameFor(number, {})).fileName();
        QStringList left = QDir(dir.path()).entryList({QStringLiteral("*.pcapng")}, QDir::Files);
        wantLeft.sort();
        left.sort();
        ASSERT_EQ(left, wantLeft);
        std::vector<capture::Record> read;
        for (std::size_t i = 0; i < row.fileNumbersLeft.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "file " << row.fileNumbersLeft[i]);
            QFile file(nameFor(row.fileNumbersLeft[i], {}));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            capture::Reader reader(file);
            const std::vector<capture::Record> records = readAll(reader);
            EXPECT_EQ(reader.error().code, ReadError::None);
            EXPECT_EQ(records.size(), std::size_t(row.framesPerFileLeft[i]));
            read.insert(read.end(), records.begin(), records.end());
        }
        // The files left hold the newest packets, in order.
        written.erase(written.begin(), written.end() - static_cast<std::ptrdiff_t>(read.size()));
        expectRecords(read, written);
    }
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
