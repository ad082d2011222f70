// Both wires of a point-to-point link: quenlar-sim --two-wire puts the controller's frames on one
// pseudo-terminal and the machines' on another, logging each frame's wire and times; the analyser
// on `--pair 1 2` merges them. Each wire's frames are in its trace-all exactly as the simulator
// wrote them; merged, they stand in the order the simulator wrote them and carry its times, so
// that a reply is timed across the wires: within the tolerance of two programs' scheduling on a
// busy machine, which now and then (one frame in ten at most) a thread's late wake-up exceeds.
#include "capture/capturereader.h"
#include "tests/support/e2e_bus.h"
#include "tests/support/e2e_exchanges.h"
#include "tests/support/e2e_lines.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace e2e;

struct Logged {
    bool controllerWire;
    double lastMs;  // its last byte, on the simulator's clock
    QString hex;
};

// The simulator's time log in two-wire mode: "A|B first last tag hex" a frame.
std::vector<Logged> fromTwoWireLog(const QStringList& lines) {
    std::vector<Logged> out;
    for (const QString& l : lines) {
        const QStringList f = l.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (f.size() < 6) continue;
        out.push_back({f[0] == QLatin1String("A"), f[2].toDouble() / 1000,
                       f.mid(4).join(QLatin1Char(' ')) + QLatin1Char(' ')});
    }
    return out;
}

QStringList hexOf(const std::vector<Logged>& frames, bool controllerWire) {
    QStringList out;
    for (const Logged& f : frames) {
        if (f.controllerWire == controllerWire) out << f.hex;
    }
    return out;
}

TEST_F(WholeProgram, APairsWiresMergeInTheOrderAndWithTheTimesTheSimulatorWroteThem) {
    const QString timeLog = path(QStringLiteral("times.txt"));
    Simulator& bus =
        startSimulator({"--seed", "91", "--load", "40", "--two-wire", "--log-times", timeLog});
    ASSERT_FALSE(bus.line2.isEmpty()) << bus.program->output().toStdString();
    const Analyser& a = startAnalyser(bus, QStringLiteral("pair"), {"--pair", "1", "2"});
    ASSERT_TRUE(waitForMoreWritten(bus, 50));
    traceAllOn(a);
    press(a, QStringLiteral("ctrl+r"));
    ASSERT_TRUE(waitForMoreWritten(bus, 400));
    press(a, QStringLiteral("ctrl+r"));
    const QStringList trace = traceAllOff(a);
    // Until the simulator's logs (written out twice a second) hold every frame the analyser saw.
    ASSERT_TRUE(waitForMoreWritten(bus, 100));

    // Each wire's frames, in the trace-all (a command is the controller's, any other frame the
    // machine side's) and in the capture, as the simulator wrote them on that wire.
    const std::vector<Logged> logged = fromTwoWireLog(fileLines(timeLog));
    const QStringList captures = QDir(a.appDir + QStringLiteral("temp"))
                                     .entryList({QStringLiteral("capture-*.pcapng")}, QDir::Files);
    ASSERT_EQ(captures.size(), 1);
    QFile file(a.appDir + QStringLiteral("temp/") + captures.first());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    capture::Reader reader(file);
    std::vector<capture::Record> records;
    while (auto r = reader.next()) records.push_back(*r);
    ASSERT_GT(records.size(), 300u);
    std::vector<std::size_t> at(records.size());  // each record's frame in the log
    for (const bool controllerWire : {true, false}) {
        QStringList traced;
        for (const QString& l : trace) {
            if (isReply(l) != controllerWire) traced << l;
        }
        const QStringList written = hexOf(logged, controllerWire);
        EXPECT_GE(indexOfRun(written, traced), 0) << whereRunBreaks(written, traced).toStdString();
        QStringList recorded;
        std::vector<std::size_t> which;
        for (std::size_t i = 0; i < records.size(); ++i) {
            if ((records[i].wire == Wire::Controller) != controllerWire) continue;
            recorded << QString::fromLatin1(records[i].bytes.toHex(' ').toUpper() + ' ');
            which.push_back(i);
        }
        const qsizetype run = indexOfRun(written, recorded);
        ASSERT_GE(run, 0) << whereRunBreaks(written, recorded).toStdString();
        std::vector<std::size_t> onWire;
        for (std::size_t i = 0; i < logged.size(); ++i) {
            if (logged[i].controllerWire == controllerWire) onWire.push_back(i);
        }
        for (std::size_t k = 0; k < which.size(); ++k)
            at[which[k]] = onWire[static_cast<std::size_t>(run) + k];
    }

    // Merged: each frame after those before it and timed as the simulator timed it, both from
    // the capture's first frame.
    int outOfOrder = 0;
    int offTime = 0;
    double latestMs = 0;
    const double firstMs = logged[at[0]].lastMs;
    const auto firstUs = records[0].last.wallUs;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const double sentMs = logged[at[i]].lastMs - firstMs;
        outOfOrder += sentMs < latestMs - ToleranceMs;
        latestMs = std::max(latestMs, sentMs);
        const double seenMs = static_cast<double>(records[i].last.wallUs - firstUs) / 1000;
        offTime += std::abs(seenMs - sentMs) > ToleranceMs;
    }
    EXPECT_LE(outOfOrder * 10, static_cast<int>(records.size())) << outOfOrder << " out of order";
    EXPECT_LE(offTime * 10, static_cast<int>(records.size()))
        << offTime << " of " << records.size() << " frames further than " << ToleranceMs
        << " ms from the simulator's times";
}

}  // namespace
