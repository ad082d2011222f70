// tshark as the outside reader of a capture the writer made: it must open it without a word on
// standard error and see the same times, lengths, flags and drop counts.
#include "capture/capturewriter.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <unistd.h>
#include <array>
#include <cstdint>

namespace {

constexpr std::int64_t WallBaseUs = 1797156000000000;  // 2026-12-13 10:00:00 UTC

ReceivedFrame frameAt(const char* bytes, std::int64_t firstUs, std::int64_t lastUs,
                      std::int64_t gapUs) {
    const QByteArray b = QByteArray::fromHex(bytes);
    ReceivedFrame f;
    f.length = static_cast<int>(b.size());
    for (qsizetype i = 0; i < b.size(); ++i)
        f.bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(b[i]);
    f.first = {firstUs, WallBaseUs + firstUs};
    f.last = {lastUs, WallBaseUs + lastUs};
    f.longestGapUs = gapUs;
    return f;
}

Arrival at(std::int64_t us) {
    return {us, WallBaseUs + us};
}

TEST(CaptureTshark, ReadsTheWritersFileAsWritten) {
    // A required test tool (scripts/deps.sh installs it): missing, the test fails.
    const QString tshark = QStandardPaths::findExecutable(QStringLiteral("tshark"));
    ASSERT_FALSE(tshark.isEmpty()) << "tshark is not on PATH; scripts/deps.sh installs it";

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("bus.pcapng"));
    {
        capture::Writer writer(path);
        writer.writeHeader(
            {QStringLiteral("/dev/ttyUSB0"), QStringLiteral("Sony 9-pin bus, 38400 baud 8O1")},
            QStringLiteral("2.20"), QStringLiteral("Linux"));
        writer.writeFrame(0, frameAt("200121", 0, 572, 286), 0);
        writer.writeFrame(0, frameAt("61200586", 1'000'000, 1'012'000, 11'000), 3);
        writer.writeDropped(0, 0x55, at(2'000'000), 0);
        writer.writeDropped(0, 0xFF, at(2'000'286), 2);
        writer.writeFrame(
            0, frameAt("1f00112233445566778899aabbccddeeff5e", 2'995'131, 3'000'000, 286), 0);
        writer.close(std::array<std::uint64_t, 1>{5}, at(4'000'000));
    }

    // tshark warns on standard error when run as root; as root it runs as nobody, which must be
    // able to read the file.
    QString program = tshark;
    QStringList arguments{QStringLiteral("-r"), path,
                          QStringLiteral("-T"), QStringLiteral("fields"),
                          QStringLiteral("-e"), QStringLiteral("frame.time_epoch"),
                          QStringLiteral("-e"), QStringLiteral("frame.len"),
                          QStringLiteral("-e"), QStringLiteral("frame.packet_flags"),
                          QStringLiteral("-e"), QStringLiteral("frame.drop_count")};
    if (::geteuid() == 0) {
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        ASSERT_FALSE(setpriv.isEmpty()) << "setpriv (util-linux) is needed to run tshark as root";
        ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                          QFile::ExeOwner | QFile::ReadOther |
                                                          QFile::ExeOther));
        ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadOther));
        arguments.prepend(tshark);
        arguments = QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                QStringLiteral("--clear-groups")} +
                    arguments;
        program = setpriv;
    }
    QProcess process;
    // A preferences folder of its own, so that nobody's settings change what tshark prints.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), dir.path());
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    ASSERT_TRUE(process.waitForFinished(-1)) << process.errorString().toStdString();

    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_EQ(process.readAllStandardError().toStdString(), "");
    EXPECT_EQ(process.readAllStandardOutput().toStdString(),
              "1797156000.000572000\t3\t\t\n"
              "1797156001.012000000\t4\t\t3\n"
              "1797156002.000000000\t1\t0x01000001\t\n"
              "1797156002.000286000\t1\t0x01000001\t2\n"
              "1797156003.000000000\t18\t\t\n");
}

}  // namespace
