// The Timing window on a scripted line whose pieces say when they came: the table, the
// histogram, the violations and the CSV files show the rules judged on those times, whatever
// the machine's own clock did meanwhile.
#include "tests/support/analysertest.h"
#include "tests/support/savedialog.h"
#include "tests/support/wait.h"

#include "timing/HistogramView.h"
#include "timing/TimingWindow.h"
#include "timing/model.h"
#include "timing/rules.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QThread>
#include <QTimer>

namespace {

class TimingWindowTest : public AnalyserTest {
  protected:
    // The line's clock: monotonic time a minute back, so that anything still waiting has long
    // passed the pairing time when the window looks; the time of day 12:00:00.000.
    const std::int64_t monoStart = arrival::now().monoUs - 60'000'000;
    const std::int64_t noon =
        QDateTime(QDate(2026, 12, 13), QTime(12, 0), Qt::LocalTime).toMSecsSinceEpoch() * 1000;

    // A whole frame whose first byte came `ms` after the start (the piece is read at its last).
    void frameAt(double ms, const char* hex) {
        const QByteArray bytes = QByteArray::fromHex(hex);
        const auto firstUs = static_cast<std::int64_t>(ms * 1000);
        const Arrival first{monoStart + firstUs, noon + firstUs};
        line->feedAt(bytes, first.earlierBy(-(bytes.size() - 1) * arrival::CharacterNs / 1000));
        fed += static_cast<std::uint64_t>(bytes.size());
    }
    // What the table shows in a column, row by row.
    QStringList column(int col) const {
        QStringList out;
        for (int r = 0; r < win()->Commands->rowCount(); ++r)
            out << win()->Commands->item(r, col)->text();
        return out;
    }
    QStringList row(const QTableWidget* t, int r) const {
        QStringList out;
        for (int c = 0; c < t->columnCount(); ++c) out << t->item(r, c)->text();
        return out;
    }
    timing::TimingWindow* win() const { return w->TimingWin; }
    void openTiming() {
        // Until the data handler has been through every byte fed.
        ASSERT_TRUE(waitFor([&] {
            const TComPort::Stats s = w->serial->stats();
            return s.received >= fed && s.handled == s.received;
        }));
        QTest::keyClick(w.get(), Qt::Key_I, Qt::ControlModifier);
        ASSERT_NE(win(), nullptr);
        ASSERT_TRUE(win()->isVisible());
        win()->refresh();
    }
    // A Play answered in 3 ms, a Stop in 12 ms, a Play the Stop overtook, and a Stop that is
    // still waiting.
    void playTheLine() {
        frameAt(0, "200121");
        frameAt(3.0 + 0.572, "100111");
        frameAt(100, "200020");
        frameAt(112 + 0.572, "100111");
        frameAt(200, "200121");
        frameAt(250, "200020");
    }
    std::uint64_t fed = 0;
};

QStringList fileLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {QStringLiteral("<missing>")};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TEST_F(TimingWindowTest, TableHistogramAndViolationsShowTheRulesJudgedOnTheLinesTimes) {
    playTheLine();
    openTiming();
    EXPECT_EQ(win()->windowTitle(), QStringLiteral("Timing"));
    // Command, count, replies, min, median, 99 %, max, late, no reply.
    ASSERT_EQ(win()->Commands->rowCount(), 2);
    EXPECT_EQ(row(win()->Commands, 0),
              (QStringList{"Play", "2", "1", "3.0", "3.0", "3.0", "3.0", "0", "1"}));
    EXPECT_EQ(row(win()->Commands, 1),
              (QStringList{"Stop", "2", "1", "12.0", "12.0", "12.0", "12.0", "1", "1"}));
    EXPECT_EQ(win()->Commands->item(1, 7)->foreground().color(), QColor(0xc6, 0x28, 0x28))
        << "a row with broken rules stands out";

    // Sorted by the number of late replies, most first.
    win()->Commands->sortByColumn(7, Qt::DescendingOrder);
    EXPECT_EQ(column(0), (QStringList{"Stop", "Play"}));

    timing::Histogram all{};
    all[3] = 1;
    all[12] = 1;
    EXPECT_EQ(win()->Histogram->bins(), all);
    win()->Commands->selectRow(0);
    timing::Histogram stop{};
    stop[12] = 1;
    EXPECT_EQ(win()->Histogram->bins(), stop);
    EXPECT_TRUE(win()->Histogram->caption().startsWith(QStringLiteral("Reply times of Stop: 1")))
        << win()->Histogram->caption().toStdString();

    // Newest first: the Stop left waiting (judged when the window looked), the Play the Stop
    // overtook, the late reply.
    ASSERT_EQ(win()->Violations->rowCount(), 3);
    EXPECT_EQ(row(win()->Violations, 0).mid(1, 3), (QStringList{"no reply", "Stop", ""}));
    EXPECT_EQ(row(win()->Violations, 1),
              (QStringList{"12:00:00.200", "no reply", "Play", "", "49.4", "10.0"}));
    EXPECT_EQ(row(win()->Violations, 2),
              (QStringList{"12:00:00.100", "reply late", "Stop", "", "12.0", "9.0"}));
    EXPECT_TRUE(win()->ResolutionText->text().contains(QStringLiteral("whole frames")))
        << win()->ResolutionText->text().toStdString();

    // Ctrl+L on the main window clears the figures too.
    QTest::keyClick(w.get(), Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(win()->Commands->rowCount(), 0);
    EXPECT_EQ(win()->Violations->rowCount(), 0);
    // Ctrl+I again closes the window.
    QTest::keyClick(w.get(), Qt::Key_I, Qt::ControlModifier);
    EXPECT_FALSE(win()->isVisible());
}

// The receive path held up for longer than the pairing time: the reply came 4 ms after the
// command, but still waits in the port's buffer when the window first looks. The command is not
// judged unanswered; the reply pairs with it once read.
TEST_F(TimingWindowTest, AReplyStillWaitingToBeReadIsNotJudgedMissing) {
    const Arrival sent = arrival::now();
    const QByteArray play = QByteArray::fromHex("200121");
    const QByteArray reply = QByteArray::fromHex("100111");
    feedAtAndWait(*w->serial, *line, play, sent);
    line->feedAt(reply, sent.earlierBy(-(4000 + 2 * arrival::CharacterNs / 1000)));
    // This thread, held here, reads nothing, while the component takes the reply and the
    // pairing time passes.
    const auto taken = [&] { return w->serial->stats().received == 6; };
    const auto horizonPassed = [&] {
        return arrival::now().monoUs - sent.monoUs > timing::PairingHorizonUs + 50'000;
    };
    for (int waited = 0; !(taken() && horizonPassed()) && waited < HangGuardMs; waited += 5)
        QThread::msleep(5);
    ASSERT_TRUE(taken());
    ASSERT_EQ(w->serial->stats().handled, 3u);
    w->timingshow();
    ASSERT_TRUE(waitFor([&] { return w->serial->stats().handled == 6; }));
    win()->refresh();
    ASSERT_EQ(win()->Commands->rowCount(), 1);
    EXPECT_EQ(row(win()->Commands, 0),
              (QStringList{"Play", "1", "1", "4.0", "4.0", "4.0", "4.0", "0", "0"}));
    EXPECT_EQ(win()->Violations->rowCount(), 0);
}

TEST_F(TimingWindowTest, SaveCsvWritesEveryCommandAndTheViolationsBesideIt) {
    playTheLine();
    openTiming();
    const QString path = dir.filePath(QStringLiteral("timing.csv"));
    testsupport::answerSaveDialog(path);
    win()->SaveCsv->click();
    EXPECT_EQ(
        fileLines(path),
        (QStringList{"time,command,hex,reply,reply ms", "12:00:00.000,Play,20 01 21,10 01 11,3.0",
                     "12:00:00.100,Stop,20 00 20,10 01 11,12.0", "12:00:00.200,Play,20 01 21,,",
                     "12:00:00.250,Stop,20 00 20,,"}));
    const QStringList violations = fileLines(dir.filePath(QStringLiteral("timing-violations.csv")));
    ASSERT_EQ(violations.size(), 4);
    EXPECT_EQ(violations[0], QStringLiteral("time,rule,command,machine,measured ms,limit ms"));
    EXPECT_EQ(violations[1], QStringLiteral("12:00:00.100,reply late,Stop,,12.0,9.0"));
    EXPECT_EQ(violations[2], QStringLiteral("12:00:00.200,no reply,Play,,49.4,10.0"));
    EXPECT_TRUE(violations[3].startsWith(QStringLiteral("12:00:00.250,no reply,Stop,,")));
    EXPECT_TRUE(testsupport::errorBoxes().isEmpty());
}

}  // namespace
