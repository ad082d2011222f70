// The Timing window of the whole program on a bus with a slow machine: quenlar-sim --late A:14
// answers machine A's commands 14 ms after their last byte, and logs when each frame's bytes went
// on the line. While the display server is stopped again and again (the analyser's window thread
// held up in its drawing), the analyser must measure the replies within a few milliseconds of
// the simulator's own times, and class as late every reply the simulator made late, and only
// those. Late is 14 ms against a limit of 9 and on time about 2 ms: a few milliseconds of
// scheduling cannot move a reply across the limit.
#include "tests/support/e2e_bus.h"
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

// How far a measured reply time may be from the simulator's: the scheduling of two programs on
// a busy machine, the pseudo-terminal's hand-over, the rounding of the log.
constexpr double ToleranceMs = 4.0;
constexpr double CharacterMs = arrival::CharacterNs / 1e6;

// A command and its reply. The simulator hands a whole frame to the pseudo-terminal at once, and
// the analyser dates its first byte one character time a byte before the read, as a line would
// have carried them: what both sides agree on is the reply's last byte, so that is compared.
struct Exchange {
    QString key;              // "<command hex>|<reply hex>", the reply empty when none came
    double replyMs = NAN;     // from the command's last byte to the reply's first
    double replyEndMs = NAN;  // from the command's last byte to the reply's last
    bool late = false;        // the simulator held the reply back
};

int groupOf(const QString& hex) {
    return frame::group(static_cast<std::uint8_t>(hex.left(2).toInt(nullptr, 16)));
}
bool extended(const QString& hex) {
    return hex.mid(3, 2) == QLatin1String("A0");
}
bool isReply(const QString& hex) {
    return groupOf(hex) == 1 || groupOf(hex) == 7;
}

// The simulator's time log ("first last tag hex"): each command of the controller with the reply
// that followed it before the next command; a Sony command is answered by a plain reply, not by a
// tally the synchroniser sent meanwhile.
std::vector<Exchange> fromTimeLog(const QStringList& lines) {
    struct Frame {
        double firstMs, lastMs;
        QString tag, hex;
    };
    std::vector<Frame> frames;
    for (const QString& l : lines) {
        const QStringList f = l.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (f.size() < 5) continue;
        frames.push_back({f[0].toDouble() / 1000, f[1].toDouble() / 1000, f[2],
                          f.mid(3).join(QLatin1Char(' '))});
    }
    std::vector<Exchange> out;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (!frames[i].tag.startsWith(QLatin1String("ctl"))) continue;
        Exchange e{frames[i].hex + QLatin1Char('|')};
        for (std::size_t j = i + 1; j < frames.size(); ++j) {
            if (frames[j].tag.startsWith(QLatin1String("ctl"))) break;
            if (!isReply(frames[j].hex) || (extended(frames[j].hex) && !extended(frames[i].hex)))
                continue;
            e.key += frames[j].hex;
            e.replyMs = frames[j].firstMs - frames[i].lastMs;
            e.replyEndMs = frames[j].lastMs - frames[i].lastMs;
            e.late = frames[j].tag.contains(QLatin1String("+late"));
            break;
        }
        out.push_back(e);
    }
    return out;
}

// The analyser's CSV: time,command,hex,reply,reply ms.
struct Row {
    QString time;
    Exchange exchange;
};
std::vector<Row> fromCsv(const QStringList& rows) {
    std::vector<Row> out;
    for (const QString& r : rows.mid(1)) {
        const QStringList f = r.split(QLatin1Char(','));
        if (f.size() != 5) continue;
        const double replyMs = f[4].isEmpty() ? NAN : f[4].toDouble();
        const auto replyBytes = static_cast<double>(f[3].split(QLatin1Char(' ')).size());
        out.push_back(
            {f[0],
             {f[2] + QLatin1Char('|') + f[3], replyMs, replyMs + (replyBytes - 1) * CharacterMs}});
    }
    return out;
}

QStringList keys(const auto& exchanges, const auto& of) {
    QStringList out;
    for (const auto& e : exchanges) out << of(e).key;
    return out;
}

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
