// A capture recorded with Ctrl+R on a noisy, fully loaded bus, decoded again without a window:
// `quenlar --decode --all` gives the trace-all lines and `quenlar --decode` the command trace
// (times included) the live run wrote over the same traffic, and tshark reads the file without a
// warning, holding the same bytes.
#include "tests/support/e2e_bus.h"
#include "tests/support/e2e_lines.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <csignal>

namespace {

using namespace e2e;

const QStringList NoisyFullLoad{"--load",       "100",    "--garbage", "0.03",
                                "--bit-errors", "0.0005", "--hold"};

class CaptureDecode : public WholeProgram {
  protected:
    QString captureOf(const Analyser& a) const {
        const QStringList found = QDir(a.appDir + QStringLiteral("temp"))
                                      .entryList({QStringLiteral("capture-*.pcapng")}, QDir::Files);
        return found.isEmpty() ? QString() : a.appDir + QStringLiteral("temp/") + found.first();
    }

    // Ctrl+R before the line carries anything, so that the capture and the trace start together;
    // returns the file once it is there.
    QString captureOn(const Analyser& a) {
        press(a, QStringLiteral("ctrl+r"));
        EXPECT_TRUE(waitUntil([&] { return !captureOf(a).isEmpty(); }, LongWaitMs));
        return captureOf(a);
    }
    void captureOff(const Analyser& a, const QString& file) {
        press(a, QStringLiteral("ctrl+r"));
        EXPECT_TRUE(waitUntil([&] { return !a.holdsOpen(file); }, LongWaitMs));
    }

    // The program without a window, to its end.
    struct Run {
        QString out;
        QString err;
        int exitCode = -1;
    };
    Run run(const QString& program, const QStringList& args) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));  // no display is needed
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(program, args);
        EXPECT_TRUE(p.waitForFinished(LongWaitMs)) << program.toStdString();
        return {QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError()), p.exitCode()};
    }
    Run decode(const QStringList& args) {
        return run(QStringLiteral(QUENLAR_BINARY_DIR "/quenlar"),
                   QStringList{QStringLiteral("--decode")} + args);
    }

    // A live run: the capture and a trace (by `traceKey`) from before the first byte; the line
    // stopped after `frames` frames, the capture closed, then the trace. The trace may go on
    // past the capture by what was in flight when the line stopped, never the other way.
    struct Live {
        QString capture;
        QStringList trace;
    };
    Live recordLive(const QString& traceKey, std::uint32_t seed, int frames) {
        Simulator& bus =
            startSimulator(QStringList{"--seed", QString::number(seed)} + NoisyFullLoad);
        Analyser& a = startAnalyser(bus, QStringLiteral("live%1").arg(seed));
        Live live;
        live.capture = captureOn(a);
        const QString tracePath =
            traceKey == QLatin1String("ctrl+a") ? a.traceAllPath() : a.commandTracePath();
        press(a, traceKey);
        EXPECT_TRUE(waitUntil([&] { return a.holdsOpen(tracePath); }, LongWaitMs));
        bus.program->signal(SIGUSR1);
        EXPECT_TRUE(waitForMoreWritten(bus, frames));
        bus.program->signal(SIGSTOP);
        captureOff(a, live.capture);
        press(a, traceKey);
        EXPECT_TRUE(waitUntil([&] { return !a.holdsOpen(tracePath); }, LongWaitMs));
        live.trace = fileLines(tracePath);
        bus.program->signal(SIGCONT);
        return live;
    }

    // The capture decoded with `options`: read whole, at least `atLeast` lines, and the live trace
    // from its first line (the live run may go on a little past the capture). Empty on failure.
    QStringList decodedFromTheLiveStart(const Live& live, QStringList options, qsizetype atLeast) {
        options << live.capture;
        const Run decoded = decode(options);
        EXPECT_EQ(decoded.exitCode, 0) << decoded.err.toStdString();
        const QStringList lines = linesOf(decoded.out);
        if (lines.size() < atLeast || live.trace.size() < lines.size()) {
            ADD_FAILURE() << lines.size() << " lines decoded, " << live.trace.size() << " live";
            return {};
        }
        EXPECT_TRUE(live.trace.mid(0, lines.size()) == lines)
            << "the capture ends inside the live trace, from its first line";
        return lines;
    }
};

TEST_F(CaptureDecode, DecodedTraceAllIsTheLiveTraceAllAndTsharkReadsTheSameBytes) {
    const Live live = recordLive(QStringLiteral("ctrl+a"), 71, 1500);
    ASSERT_FALSE(live.capture.isEmpty());
    const QStringList lines = decodedFromTheLiveStart(live, {QStringLiteral("--all")}, 1200);
    ASSERT_GE(lines.size(), 1200);
    EXPECT_FALSE(lines.filter(QRegularExpression(QStringLiteral("^[0-9A-F]{2}$"))).isEmpty())
        << "the noise left dropped bytes";

    const Run shark = run(QStringLiteral("/usr/bin/tshark"),
                          {"-r", live.capture, "-T", "fields", "-e", "data.data"});
    EXPECT_EQ(shark.exitCode, 0);
    // Only the warning tshark gives any program run as root is allowed.
    const QStringList warnings = linesOf(shark.err).filter(
        QRegularExpression(QStringLiteral("^(?!Running as user \"root\")")));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    QByteArray sharkBytes;
    for (const QString& l : linesOf(shark.out)) sharkBytes += QByteArray::fromHex(l.toLatin1());
    QByteArray traceBytes;
    for (const QString& l : lines) traceBytes += QByteArray::fromHex(l.toLatin1());
    EXPECT_EQ(sharkBytes.size(), traceBytes.size());
    EXPECT_TRUE(sharkBytes == traceBytes);
}

TEST_F(CaptureDecode, DecodedCommandTraceIsTheLiveCommandTraceTimesIncluded) {
    const Live live = recordLive(QStringLiteral("ctrl+t"), 72, 1500);
    ASSERT_FALSE(live.capture.isEmpty());
    const QStringList lines = decodedFromTheLiveStart(live, {}, 10);
    ASSERT_GE(lines.size(), 10);

    // A capture cut short: what came before the cut, a message, and a failing exit.
    QFile whole(live.capture);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QString cutPath = path(QStringLiteral("cut.pcapng"));
    QFile cut(cutPath);
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    // An odd length: every block's length is a multiple of four, so the cut is never between two.
    cut.write(whole.read((whole.size() / 2) | 1));
    cut.close();
    const Run damaged = decode({cutPath});
    EXPECT_EQ(damaged.exitCode, 1);
    EXPECT_TRUE(damaged.err.contains(QStringLiteral("Capture cut short at byte")))
        << damaged.err.toStdString();
    const QStringList before = linesOf(damaged.out);
    EXPECT_TRUE(lines.mid(0, before.size()) == before);

    // One that is not there: nothing printed, the file named, and the exit of an unreadable one.
    const QString missing = path(QStringLiteral("missing.pcapng"));
    const Run none = decode({missing});
    EXPECT_EQ(none.exitCode, 2);
    EXPECT_TRUE(none.out.isEmpty());
    EXPECT_TRUE(none.err.contains(QStringLiteral("quenlar: %1: File not found").arg(missing)))
        << none.err.toStdString();
}

// Recording without a window or a display: Ctrl+C closes the file whole, and the counts printed
// are those of the records the file holds.
TEST_F(CaptureDecode, CaptureWithoutAWindowKeepsWhatItCountsUntilInterrupted) {
    Simulator& bus = startSimulator(QStringList{"--seed", "73"} + NoisyFullLoad);
    const QString file = path(QStringLiteral("headless.pcapng"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
    env.insert(QStringLiteral("QUENLAR_COM1"), bus.line);
    Program recorder(QStringLiteral(QUENLAR_BINARY_DIR "/quenlar"), {"--capture", file}, env,
                     dir.path());
    ASSERT_TRUE(recorder.started());
    ASSERT_TRUE(waitUntil([&] { return QFileInfo(file).size() > 0; }, LongWaitMs));
    bus.program->signal(SIGUSR1);
    ASSERT_TRUE(waitForMoreWritten(bus, 500));
    recorder.signal(SIGINT);
    ASSERT_TRUE(recorder.waitForExit(LongWaitMs));
    const QRegularExpressionMatch counts =
        QRegularExpression(QStringLiteral(R"(^(\d+) frames, (\d+) dropped bytes, (\d+) bytes in )"))
            .match(recorder.output());
    ASSERT_TRUE(counts.hasMatch()) << recorder.output().toStdString();
    EXPECT_EQ(counts.captured(3).toLongLong(), QFileInfo(file).size());

    const Run decoded = decode({QStringLiteral("--all"), file});
    EXPECT_EQ(decoded.exitCode, 0) << decoded.err.toStdString();
    const QStringList lines = linesOf(decoded.out);
    const qsizetype dropped =
        lines.filter(QRegularExpression(QStringLiteral("^[0-9A-F]{2}$"))).size();
    EXPECT_GE(counts.captured(1).toInt(), 400);
    EXPECT_EQ(lines.size() - dropped, counts.captured(1).toInt());
    EXPECT_EQ(dropped, counts.captured(2).toInt());
}

}  // namespace
