// Wireshark on the live line: tshark lists the simulator's port through quenlar-cli as an extcap
// program and captures it (not while another program holds it); sshdump runs `quenlar-cli
// --capture -` on a real OpenSSH server. Each capture holds the frames the simulator wrote
// meanwhile, all, in order, at the times of its own log (within the reply-time test's tolerance).
#include "capture/capturereader.h"
#include "link/arrival.h"
#include "serial/portprobe.h"
#include "tests/support/e2e_bus.h"
#include "tests/support/e2e_lines.h"

#include <QDir>
#include <QFileInfo>

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cmath>
#include <csignal>

namespace {

using namespace e2e;

const QString Cli = QStringLiteral(QUENLAR_BINARY_DIR "/quenlar-cli");
const QString Tshark = QStringLiteral("/usr/bin/tshark");
constexpr double ToleranceMs = 4.0;  // as for the reply times in timing.cpp

// Frames: their bytes ("20 01 21") and the time of day of their last byte, in ms.
struct Frames {
    QStringList hex;
    std::vector<double> ms;
};

// The capture's frames stand in the simulator's log as one unbroken run, each within the
// tolerance of the time the simulator gave it (one in ten may be further off on a busy machine).
void expectSentFrames(const QString& file, const QString& timeLog) {
    QFile in(file);
    in.open(QIODevice::ReadOnly);
    capture::Reader reader(in);
    Frames got, sent;
    for (std::optional<capture::Record> r; (r = reader.next());) {
        got.hex << r->bytes.toHex(' ').toUpper();
        got.ms.push_back(r->last.wallUs / 1e3);
    }
    ASSERT_GT(got.hex.size(), 100) << file.toStdString() << reader.error().text.toStdString();
    // The log's monotonic times moved onto the time of day; until the log (written out once a
    // second) holds the capture's last frame.
    const Arrival now = arrival::now();
    qsizetype at = -1;
    ASSERT_TRUE(waitUntil(
        [&] {
            sent = {};
            for (const QString& l : fileLines(timeLog)) {
                const QStringList f = l.split(' ', Qt::SkipEmptyParts);
                sent.hex << f.mid(3).join(' ');
                sent.ms.push_back((f.value(1).toDouble() + now.wallUs - now.monoUs) / 1e3);
            }
            return (at = indexOfRun(sent.hex, got.hex)) >= 0;
        },
        LongWaitMs))
        << whereRunBreaks(sent.hex, got.hex).toStdString();
    std::size_t outside = 0;
    for (std::size_t i = 0; i < got.ms.size(); ++i)
        outside += std::abs(got.ms[i] - sent.ms[i + std::size_t(at)]) > ToleranceMs;
    EXPECT_LE(outside * 10, got.ms.size()) << outside << " frames further than " << ToleranceMs;
}

// A port of the loopback interface that nothing listens on now.
QString sparePort() {
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{AF_INET, 0, {htonl(INADDR_LOOPBACK)}, {}};
    socklen_t size = sizeof a;
    ::bind(s, reinterpret_cast<sockaddr*>(&a), size);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &size);
    ::close(s);
    return QString::number(ntohs(a.sin_port));
}

// OpenSSH's server on port $1 with keys of its own in the folder $0, letting in the key $0/user.
// The empty folder its unprivileged child works in is made as the system's service makes it.
const char* const SshdScript =
    R"sh(mkdir -p "$0"; cd "$0"; [ "$(id -u)" != 0 ] || mkdir -p /run/sshd
for key in host user; do ssh-keygen -q -t ed25519 -N '' -f $key; done
exec /usr/sbin/sshd -D -e -f /dev/null -o ListenAddress=127.0.0.1:$1 -o HostKey=$PWD/host \
  -o AuthorizedKeysFile=$PWD/user.pub -o StrictModes=no -o PidFile=none)sh";

class WiresharkLive : public WholeProgram {
  protected:
    // Port 1 the simulator's line; the build's quenlar-cli in Wireshark 4.0's personal extcaps.
    QProcessEnvironment environment(const Simulator& bus) {
        QDir().mkpath(path(QStringLiteral("home/.config/wireshark/extcap")));
        QFile::link(Cli, path(QStringLiteral("home/.config/wireshark/extcap/quenlar")));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
        env.insert(QStringLiteral("QUENLAR_COM1"), bus.line);
        return env;
    }
};

TEST_F(WiresharkLive, TsharkListsThePortCapturesEveryFrameAtItsTimeAndSaysWhyABusyPortCannot) {
    const QString timeLog = path(QStringLiteral("times.txt"));
    Simulator& bus = startSimulator({"--seed", "91", "--load", "40", "--log-times", timeLog});
    const QProcessEnvironment env = environment(bus);
    Program list(Tshark, {"-D"}, env);
    EXPECT_TRUE(list.waitForExit(LongWaitMs) &&
                list.output().contains(
                    QStringLiteral(". quenlar-com1 (Sony 9-pin COM1: %1)\n").arg(bus.line)))
        << list.output().toStdString();
    const QString file = path(QStringLiteral("live.pcapng"));
    Program shark(Tshark, {"-i", "quenlar-com1", "-a", "duration:5", "-w", file}, env);
    ASSERT_TRUE(shark.waitForExit(LongWaitMs) && shark.exitCode() == 0 &&
                !shark.errors().contains("rror"))
        << shark.errors().toStdString();
    expectSentFrames(file, timeLog);
    Program decoder(Cli, {"--decode", "--all", file}, env);
    EXPECT_TRUE(decoder.waitForExit(LongWaitMs) && decoder.exitCode() == 0);
    EXPECT_GE(indexOfRun(chunksTagged(bus.written(), 'F'), linesOf(decoder.output())), 0);

    Program holder(Cli, {"--capture", "-", "1"}, env);
    ASSERT_TRUE(waitUntil([&] { return !holder.takeOutputBytes().isEmpty(); }, LongWaitMs));
    Program refused(Tshark, {"-i", "quenlar-com1", "-a", "duration:5", "-w", file + "2"}, env);
    ASSERT_TRUE(refused.waitForExit(LongWaitMs) && refused.exitCode() != 0);
    EXPECT_TRUE(refused.errors().contains("Error by extcap pipe: quenlar: COM1 (" + bus.line +
                                          ") is in use by another program"))
        << refused.errors().toStdString();
}

// Times of the machine where the bytes arrived: with sshdump against the same machine, the
// simulator's. Stopping sshdump ends the session, and with it the remote capture.
TEST_F(WiresharkLive, SshdumpRunsTheCaptureOnTheRemoteMachineWithItsTimes) {
    const QString timeLog = path(QStringLiteral("times.txt"));
    Simulator& bus = startSimulator({"--seed", "93", "--load", "40", "--log-times", timeLog});
    const QString port = sparePort();
    Program sshd(QStringLiteral("/bin/sh"), {"-ec", SshdScript, path("ssh"), port},
                 QProcessEnvironment::systemEnvironment());
    ASSERT_TRUE(waitUntil([&] { return sshd.errors().contains("Server listening"); }, LongWaitMs))
        << sshd.errors().toStdString();
    const QString file = path(QStringLiteral("remote.pcapng"));
    Program dump(
        QStringLiteral("/usr/lib/x86_64-linux-gnu/wireshark/extcap/sshdump"),
        {"--extcap-interface=sshdump", "--capture", "--fifo", file, "--remote-host", "127.0.0.1",
         "--remote-port", port, "--sshkey", path("ssh/user"), "--remote-capture-command",
         QStringLiteral("QUENLAR_COM1=%1 %2 --capture - 1").arg(bus.line, Cli)},
        environment(bus));
    ASSERT_TRUE(waitUntil([&] { return QFileInfo(file).size() > 0; }, LongWaitMs))
        << dump.errors().toStdString();
    ASSERT_TRUE(waitForMoreWritten(bus, 300));
    dump.signal(SIGTERM);
    ASSERT_TRUE(dump.waitForExit(LongWaitMs));
    expectSentFrames(file, timeLog);
    // Gone before the simulator, which it would outlive with no byte to write.
    EXPECT_TRUE(waitUntil([&] { return portprobe::probe(bus.line) == portprobe::Probe::Free; },
                          LongWaitMs));
}

}  // namespace
