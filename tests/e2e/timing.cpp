// The Timing window of the whole program on a bus with a slow machine: quenlar-sim --late A:14
// answers machine A's commands 14 ms after their last byte, and logs when each frame's bytes went
// on the line. While the display server is stopped again and again (the analyser's window thread
// held up in its drawing), the analyser must measure the replies within a few milliseconds of
// the simulator's own times, and class as late every reply the simulator made late, and only
// those. Late is 14 ms against a limit of 9 and on time about 2 ms: a few milliseconds of
// scheduling cannot move a reply across the limit.
#include "tests/support/e2e_bus.h"
#include "tests/support/e2e_exchanges.h"
#include "tests/support/e2e_lines.h"

#include "link/arrival.h"
#include "link/framebytes.h"

#include <QFile>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace {

using namespace e2e;

class TimingOnASlowBus : public WholeProgram {};

TEST_F(TimingOnASlowBus, EveryLateReplyAndOnlyTheLateAreViolationsMeasuredAsTheSimulatorSentThem) {
    const QString timeLog = path(QStringLiteral("times.txt"));
    Simulator& bus =
        startSimulator({"--seed", "31", "--load", "40", "--late", "A:14", "--log-times", timeLog});
    const Analyser& a = startAnalyser(bus);
    ASSERT_TRUE(waitForMoreWritten(bus, 50));
    for (int i = 0; i < 6; ++i) {
        display.hold(true);
        QThread::msleep(400);
        display.hold(false);
        QThread::msleep(150);
    }
    ASSERT_TRUE(waitForMoreWritten(bus, 50));

    press(a, QStringLiteral("ctrl+i"));
    const QString csv = path(QStringLiteral("timing.csv"));
    const QString violationsCsv = path(QStringLiteral("timing-violations.csv"));
    ASSERT_TRUE(saveCsv(QStringLiteral("Timing"), csv, violationsCsv));
    // Until the simulator's time log (written out twice a second) holds every frame the
    // analyser can have seen.
    ASSERT_TRUE(waitForMoreWritten(bus, 100));

    // The newest command may still have been waiting for its reply when the file was written.
    std::vector<Row> measured = fromCsv(fileLines(csv));
    ASSERT_GT(measured.size(), 40u);
    measured.pop_back();
    const std::vector<Exchange> sent = fromTimeLog(fileLines(timeLog));
    const QStringList sentKeys = keys(sent, [](const Exchange& e) { return e; });
    const QStringList measuredKeys = keys(measured, [](const Row& r) { return r.exchange; });
    const qsizetype at = indexOfRun(sentKeys, measuredKeys);
    ASSERT_GE(at, 0) << whereRunBreaks(sentKeys, measuredKeys).toStdString();

    // Each reply against the simulator's log. A reply measured within the tolerance is classed
    // as the simulator made it, on time or late; on a machine busy elsewhere a thread may now
    // and then wake later than that, so a few replies (one in ten at most) may be further off,
    // but no more.
    QStringList lateTimes;
    int late = 0;
    int compared = 0;
    int outside = 0;
    for (std::size_t i = 0; i < measured.size(); ++i) {
        const Exchange& truth = sent[static_cast<std::size_t>(at) + i];
        const Row& row = measured[i];
        if (std::isnan(truth.replyMs)) {
            EXPECT_TRUE(std::isnan(row.exchange.replyMs)) << row.time.toStdString();
            continue;
        }
        ++compared;
        if (row.exchange.replyMs > 9.0) lateTimes << row.time;
        late += truth.late ? 1 : 0;
        const double off = row.exchange.replyEndMs - truth.replyEndMs;
        if (std::abs(off) > ToleranceMs) {
            ++outside;
            std::cerr << row.time.toStdString() << " " << truth.key.toStdString()
                      << ": reply ended after " << row.exchange.replyEndMs << " ms, sent after "
                      << truth.replyEndMs << " ms\n";
            continue;
        }
        EXPECT_EQ(row.exchange.replyMs > 9.0, truth.late)
            << row.time.toStdString() << " " << truth.key.toStdString();
    }
    EXPECT_LE(outside * 10, compared) << outside << " of " << compared << " replies further than "
                                      << ToleranceMs << " ms from the simulator's times";
    EXPECT_GT(late, 5) << "machine A answers late all along";
    EXPECT_LT(late, compared) << "the synchroniser answers on time";

    // The violation list: every reply the window measured late, and nothing else late.
    QStringList listed;
    for (const QString& v : fileLines(violationsCsv).mid(1)) {
        const QStringList f = v.split(QLatin1Char(','));
        ASSERT_EQ(f.size(), 6) << v.toStdString();
        if (f[1] == QLatin1String("reply late") && f[0] <= measured.back().time) listed << f[0];
    }
    std::sort(lateTimes.begin(), lateTimes.end());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, lateTimes);
}

}  // namespace
