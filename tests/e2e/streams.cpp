// The program without a window on streams and several lines: a live line recorded to standard
// output and decoded from standard input as it comes, neither program mapping a GUI library; two
// ports recorded into one capture and decoded line by line; a capture ended by a hang-up, by its
// reader going away, or by a file it may not grow, each with a summary true to what it kept.
#include "capture/capturewriter.h"
#include "tests/support/e2e_bus.h"
#include "tests/support/e2e_lines.h"
#include "tests/support/frames.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <csignal>
#include <memory>

namespace {

using namespace e2e;

const QString Quenlar = QStringLiteral(QUENLAR_BINARY_DIR "/quenlar");
const QRegularExpression Summary(
    QStringLiteral(R"((\d+) frames, (\d+) dropped bytes, (\d+) bytes (in|to) (.*))"));

class Streams : public WholeProgram {
  protected:
    // quenlar without a display or a desktop session, the simulators' lines its ports 1, 2 ...;
    // `shell` runs it through sh -c, the program as $0.
    std::unique_ptr<Program> start(const QStringList& args, const QString& shell = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* unset : {"DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"})
            env.remove(QLatin1String(unset));
        for (std::size_t i = 0; i < simulators.size(); ++i)
            env.insert(QStringLiteral("QUENLAR_COM%1").arg(i + 1), simulators[i]->line);
        if (shell.isEmpty()) return std::make_unique<Program>(Quenlar, args, env, dir.path());
        return std::make_unique<Program>(QStringLiteral("/bin/sh"),
                                         QStringList{"-c", shell, Quenlar} + args, env, dir.path());
    }

    // The GUI libraries a running program has mapped.
    static QStringList guiLibraries(qint64 pid) {
        QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
        if (!maps.open(QIODevice::ReadOnly)) return {QStringLiteral("<no maps>")};
        static const QRegularExpression gui(QStringLiteral("libQt6(Gui|Widgets)"));
        return QString::fromLatin1(maps.readAll()).split(QLatin1Char('\n')).filter(gui);
    }

    static QRegularExpressionMatch summaryOf(const QString& text) {
        const QStringList lines = linesOf(text).filter(Summary);
        return lines.isEmpty() ? QRegularExpressionMatch() : Summary.match(lines.last());
    }
};

TEST_F(Streams, ALiveLinePipedFromACaptureIntoADecodeShowsAsItComesWithoutAGuiLibrary) {
    Simulator& bus = startSimulator({"--seed", "81", "--load", "100", "--hold"});
    const auto capture = start({"--capture", "-", "1"});
    const auto decoder = start({"--decode", "--all", "-"});
    ASSERT_TRUE(capture->started() && decoder->started());
    bus.program->signal(SIGUSR1);
    const auto relay = [&] { decoder->write(capture->takeOutputBytes()); };
    ASSERT_TRUE(waitUntil(
        [&] {
            relay();
            return linesOf(decoder->output()).size() >= 300;
        },
        LongWaitMs))
        << "the decoded lines come while the line runs";
    EXPECT_EQ(guiLibraries(capture->pid()), QStringList{});
    EXPECT_EQ(guiLibraries(decoder->pid()), QStringList{});

    // A hang-up, as of an ssh session that dropped, closes the capture whole.
    capture->signal(SIGHUP);
    ASSERT_TRUE(capture->waitForExit(LongWaitMs));
    relay();
    decoder->closeInput();
    ASSERT_TRUE(decoder->waitForExit(LongWaitMs));
    EXPECT_TRUE(decoder->errors().isEmpty()) << decoder->errors().toStdString();
    const QRegularExpressionMatch kept = summaryOf(capture->errors());
    ASSERT_TRUE(kept.hasMatch()) << capture->errors().toStdString();
    const QStringList decoded = linesOf(decoder->output());
    EXPECT_EQ(decoded.size(), kept.captured(1).toInt() + kept.captured(2).toInt());
    EXPECT_GE(indexOfRun(chunksTagged(bus.written(), QLatin1Char('F')), decoded), 0)
        << whereRunBreaks(chunksTagged(bus.written(), QLatin1Char('F')), decoded).toStdString();
}

TEST_F(Streams, TwoPortsInOneCaptureAreDecodedAsTwoLines) {
    Simulator& a = startSimulator({"--seed", "82", "--load", "40"});
    Simulator& b = startSimulator({"--seed", "83", "--load", "40"});
    const QString file = path(QStringLiteral("two.pcapng"));
    const auto capture = start({"--capture", file, "1", "2"});
    ASSERT_TRUE(waitForMoreWritten(a, 200) && waitForMoreWritten(b, 200));
    capture->signal(SIGINT);
    ASSERT_TRUE(capture->waitForExit(LongWaitMs));
    ASSERT_TRUE(summaryOf(capture->output()).hasMatch()) << capture->output().toStdString();

    const auto decoder = start({"--decode", "--all", file});
    ASSERT_TRUE(decoder->waitForExit(LongWaitMs));
    const QStringList decoded = linesOf(decoder->output());
    for (const Simulator* bus : {&a, &b}) {
        const QString prefix = bus->line + QStringLiteral(": ");
        QStringList ofLine = decoded.filter(
            QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(prefix)));
        for (QString& l : ofLine) l.remove(0, prefix.size());
        ASSERT_GE(ofLine.size(), 150) << bus->line.toStdString();
        EXPECT_GE(indexOfRun(chunksTagged(bus->written(), QLatin1Char('F')), ofLine), 0)
            << "each line's frames as its simulator wrote them, none of the other's";
    }
    const auto timing = start({"--decode", "--timing", file});
    ASSERT_TRUE(timing->waitForExit(LongWaitMs));
    EXPECT_EQ(linesOf(timing->output()).filter(QStringLiteral("command,count,")).size(), 2)
        << "one table a line";
}

// A command the capture leaves unanswered for longer than a reply can take (a machine's tally
// after it answers no Sony command) is "no reply" in the table --decode --timing prints, as the
// Timing window judges it when the capture is opened.
TEST_F(Streams, DecodeTimingJudgesTheLastCommandAsTheTimingWindowDoes) {
    const QString file = path(QStringLiteral("unanswered.pcapng"));
    {
        capture::Writer writer(file);
        writer.writeHeader({QStringLiteral("/dev/ttyS0"), QStringLiteral("COM1, test")},
                           QStringLiteral("2.20"));
        const auto at = [](const char* hex, std::int64_t ms) {
            return testsupport::frameReadAt(hex, {ms * 1000, 1'797'163'200'000'000 + ms * 1000});
        };
        for (const auto& [hex, ms] :
             {std::pair{"200121", 0}, std::pair{"100111", 5}, std::pair{"200020", 1000},
              std::pair{"1AA0810100000000000000003C", 3000}})
            writer.writeFrame(0, at(hex, ms), 0);
        writer.close({}, at("200020", 3000).last);
    }
    const auto decoder = start({"--decode", "--timing", file});
    ASSERT_TRUE(decoder->waitForExit(LongWaitMs));
    EXPECT_TRUE(linesOf(decoder->output()).contains(QStringLiteral("Stop,1,0,,,,,0,1")))
        << decoder->output().toStdString();
}

TEST_F(Streams, AReaderGoneAwayOrAFileThatMayNotGrowEndsTheCaptureWithATrueSummary) {
    startSimulator({"--seed", "84", "--load", "100"});
    // The reader takes the first 4 kB and goes.
    const auto streamed =
        start({"--capture", "-", "1"},
              QStringLiteral(R"({ "$0" "$@"; echo "exit $?" >&2; } | head -c 4096 >/dev/null)"));
    ASSERT_TRUE(streamed->waitForExit(LongWaitMs));
    EXPECT_TRUE(streamed->errors().contains(QStringLiteral("exit 0")))
        << streamed->errors().toStdString();
    const QRegularExpressionMatch streamedKept = summaryOf(streamed->errors());
    ASSERT_TRUE(streamedKept.hasMatch()) << streamed->errors().toStdString();
    EXPECT_GE(streamedKept.captured(3).toInt(), 4096);

    // A limit on the size of the files the program writes: the write past it fails for the
    // system's own reason.
    const QString file = path(QStringLiteral("limited.pcapng"));
    const auto limited =
        start({"--capture", file, "1"}, QStringLiteral("ulimit -f 200; exec \"$0\" \"$@\""));
    ASSERT_TRUE(limited->waitForExit(LongWaitMs * 2));
    EXPECT_NE(limited->exitCode(), 0);
    EXPECT_TRUE(limited->errors().contains(QStringLiteral("File too large")))
        << limited->errors().toStdString();
    const QRegularExpressionMatch kept = summaryOf(limited->output());
    ASSERT_TRUE(kept.hasMatch()) << limited->output().toStdString();
    EXPECT_EQ(kept.captured(3).toLongLong(), QFileInfo(file).size());
    const auto decoder = start({"--decode", "--all", file});
    ASSERT_TRUE(decoder->waitForExit(LongWaitMs));
    const QStringList decoded = linesOf(decoder->output());
    EXPECT_EQ(decoded.size(), kept.captured(1).toInt() + kept.captured(2).toInt())
        << "the frames counted are the frames the file holds";
}

}  // namespace
