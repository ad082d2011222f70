// Both wires of a point-to-point link: quenlar-sim --two-wire puts the controller's frames on one
// pseudo-terminal and the machines' on another, logging each frame's wire and times; the analyser
// on `--pair 1 2` merges them. Its trace-all holds every frame the simulator wrote, in the order
// it wrote them, whichever wire, and the Timing window measures each reply across the wires as
// the simulator sent it; no frame is on the wrong wire.
#include "tests/support/e2e_bus.h"
#include "tests/support/e2e_exchanges.h"
#include "tests/support/e2e_lines.h"

#include <cmath>

namespace {

using namespace e2e;

// The simulator's logs in two-wire mode begin each line with its wire ("A " or "B ").
QStringList withoutWire(const QStringList& log) {
    QStringList out;
    for (const QString& l : log) out << l.mid(2);
    return out;
}

TEST_F(WholeProgram, APairsWiresMergeIntoTheOrderTheSimulatorWroteAndRepliesAreTimedAcrossThem) {
    const QString timeLog = path(QStringLiteral("times.txt"));
    Simulator& bus =
        startSimulator({"--seed", "91", "--load", "40", "--two-wire", "--log-times", timeLog});
    ASSERT_FALSE(bus.line2.isEmpty()) << bus.program->output().toStdString();
    const Analyser& a = startAnalyser(bus, QStringLiteral("pair"), {"--pair", "1", "2"});
    ASSERT_TRUE(waitForMoreWritten(bus, 50));
    traceAllOn(a);
    ASSERT_TRUE(waitForMoreWritten(bus, 400));
    press(a, QStringLiteral("ctrl+i"));
    const QString csv = path(QStringLiteral("timing.csv"));
    const QString violations = path(QStringLiteral("timing-violations.csv"));
    ASSERT_TRUE(saveCsv(QStringLiteral("Timing"), csv, violations));
    const QStringList trace = traceAllOff(a);
    // Until the simulator's logs (written out twice a second) hold every frame the analyser saw.
    ASSERT_TRUE(waitForMoreWritten(bus, 100));

    const QStringList written = chunksTagged(withoutWire(bus.written()), QLatin1Char('F'));
    ASSERT_GE(trace.size(), 300);
    EXPECT_GE(indexOfRun(written, trace), 0) << whereRunBreaks(written, trace).toStdString();

    std::vector<Row> measured = fromCsv(fileLines(csv));
    ASSERT_GT(measured.size(), 40u);
    measured.pop_back();  // may have been waiting for its reply
    const std::vector<Exchange> sent = fromTimeLog(withoutWire(fileLines(timeLog)));
    const QStringList sentKeys = keys(sent, [](const Exchange& e) { return e; });
    const QStringList measuredKeys = keys(measured, [](const Row& r) { return r.exchange; });
    const qsizetype at = indexOfRun(sentKeys, measuredKeys);
    ASSERT_GE(at, 0) << whereRunBreaks(sentKeys, measuredKeys).toStdString();
    int compared = 0;
    int outside = 0;
    for (std::size_t i = 0; i < measured.size(); ++i) {
        const Exchange& truth = sent[static_cast<std::size_t>(at) + i];
        if (std::isnan(truth.replyMs)) continue;
        ++compared;
        outside += std::abs(measured[i].exchange.replyEndMs - truth.replyEndMs) > ToleranceMs;
    }
    EXPECT_GT(compared, 20);
    EXPECT_LE(outside * 10, compared) << outside << " of " << compared << " replies further than "
                                      << ToleranceMs << " ms from the simulator's times";
    EXPECT_TRUE(fileLines(violations).filter(QStringLiteral("wrong wire")).isEmpty());
}

}  // namespace
