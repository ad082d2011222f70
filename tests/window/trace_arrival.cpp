// The command trace tells when each frame came off the line, not when the user-interface thread
// got to it: frames that arrive while the window is held up keep their own times, and the "no
// reply" line carries the time of the command that found the previous one unanswered.
#include "tests/support/analysertest.h"
#include "tests/support/wait.h"

#include "decode/timecode.h"

#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QTest>

#include <chrono>
#include <thread>
#include <vector>

namespace {

class TraceArrival : public AnalyserTest {
  protected:
    QList<QByteArray> commandTrace() const {
        QFile f(w->AppDir + QStringLiteral("temp/tracecmd.txt"));
        if (!f.open(QIODevice::ReadOnly)) return {};
        QList<QByteArray> lines = f.readAll().split('\n');
        for (QByteArray& l : lines) l = l.trimmed();
        lines.removeAll(QByteArray());
        return lines;
    }
    static QByteArray timeOf(std::int64_t wallUs) {
        return timecode::timeOfDay(timecode::localTime(wallUs)).toLatin1();
    }
};

// Five Play commands 300 ms apart while this thread takes no events (as a window held up by a
// stopped display server): the component goes on reading meanwhile, so each line carries a time
// after the moment its bytes went on the line and before the next Play was written, not the
// moment the hold-up ended.
TEST_F(TraceArrival, FramesThatCameDuringAHoldUpKeepTheTimesTheyCameAt) {
    QTest::keyClick(w.get(), Qt::Key_T, Qt::ControlModifier);
    const QByteArray play = QByteArray::fromHex("200121");
    constexpr int SpacingMs = 300;
    std::vector<std::int64_t> sent;
    for (int i = 0; i < 5; ++i) {
        sent.push_back(arrival::now().wallUs);
        line->feed(play);
        std::this_thread::sleep_for(std::chrono::milliseconds(SpacingMs));
    }
    ASSERT_TRUE(waitFor([&] { return w->tracecount->text() == QStringLiteral("5"); }));
    QTest::keyClick(w.get(), Qt::Key_T, Qt::ControlModifier);

    const QList<QByteArray> lines = commandTrace();
    ASSERT_EQ(lines.size(), 1 + 5 + 4) << "a header, five Play lines and four no-reply lines";
    std::size_t play_ = 0;
    for (const QByteArray& l : lines.mid(1)) {
        if (l.contains("no reply")) continue;
        ASSERT_LT(play_, sent.size());
        const QByteArray time = l.left(12);
        EXPECT_GE(time, timeOf(sent[play_])) << l.toStdString();
        EXPECT_LT(time, timeOf(sent[play_] + SpacingMs * 1000)) << l.toStdString();
        ++play_;
    }
    EXPECT_EQ(play_, sent.size());
}

// Times supplied with the pieces: the trace and the "no reply" line show exactly the time of
// day of the last byte of the frame they are about.
TEST_F(TraceArrival, LinesCarryTheTimeOfTheFramesLastByte) {
    QTest::keyClick(w.get(), Qt::Key_T, Qt::ControlModifier);
    const std::int64_t noon =
        QDateTime(QDate(2026, 12, 13), QTime(12, 0, 0, 0), Qt::LocalTime).toMSecsSinceEpoch() *
        1000;
    line->feedAt(QByteArray::fromHex("200121"), {1'000'000, noon + 42'000});
    line->feedAt(QByteArray::fromHex("200020"), {1'600'000, noon + 642'900});
    ASSERT_TRUE(waitFor([&] { return w->tracecount->text() == QStringLiteral("2"); }));
    QTest::keyClick(w.get(), Qt::Key_T, Qt::ControlModifier);
    const QList<QByteArray> lines = commandTrace();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[1].startsWith("12:00:00.042  ")) << lines[1].toStdString();
    EXPECT_TRUE(
        lines[1].endsWith("Play           "
                          "  20 01 21"))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith("12:00:00.642  ")) << lines[2].toStdString();
    EXPECT_TRUE(lines[2].contains("no reply")) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].startsWith("12:00:00.642  ")) << lines[3].toStdString();
    EXPECT_TRUE(
        lines[3].endsWith("Stop           "
                          "  20 00 20"))
        << lines[3].toStdString();
}

}  // namespace
