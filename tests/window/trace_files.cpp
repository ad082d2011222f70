// The two traces as files on disk, switched by their keys and buttons while frames arrive on
// the line: headers, lines and their columns, the line count, the switch rules, and failing
// files.
#include "app/Zr8a.h"
#include "app/control/Mcnctl.h"
#include "app/control/keydefine.h"
#include "app/link/StringGrid.h"
#include "link/frame.h"
#include "tests/support/ScriptedDevice.h"
#include "tests/support/analysertest.h"
#include "tests/support/testmain.h"
#include "tests/support/wait.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

QByteArray hex(const char* text) {
    return QByteArray::fromHex(text);
}

// The command trace's first line; its words sit at fixed offsets (Position at 14, Command/Status
// at 26, Code at 43), and the line tests compare each field's column against these offsets.
const QByteArray Header = "    Time      Position    Command/Status   Code";

// Builds on AnalyserTest's window and scripted line with helpers to feed bytes, press Ctrl keys
// and read the files the traces write under the window's AppDir.
class Traces : public AnalyserTest {
  protected:
    void feed(const QByteArray& bytes) {
        // Feeds in pieces of at most 30 bytes, waiting for each to be handled; 40 bytes go as 30
        // then 10, so a frame can straddle two pieces. Ten Plays (30 bytes) still go as one piece.
        for (qsizetype i = 0; i < bytes.size(); i += 30)
            feedAndWait(*w->serial, *line, bytes.mid(i, 30));
    }
    void keyCtrl(Qt::Key key) { QTest::keyClick(w.get(), key, Qt::ControlModifier); }
    QString path(const char* name) const { return w->AppDir + QLatin1String(name); }
    QByteArray file(const char* name) const {
        QFile f(path(name));
        // A file that cannot be opened reads as "<missing>" rather than as empty bytes, so a test
        // expecting an empty file cannot pass when the file is absent.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // The lines of a trace file, each of which must end in CR LF.
    QList<QByteArray> lines(const char* name) const {
        const QByteArray all = file(name);
        QList<QByteArray> out;
        qsizetype start = 0;
        // Each line ends just before a CR LF, and start moves past it; after the loop, start is
        // where the last CR LF ended.
        for (qsizetype end; (end = all.indexOf("\r\n", start)) >= 0; start = end + 2) {
            out << all.mid(start, end - start);
        }
        // Bytes after the last CR LF leave start short of the size: "A\r\nB" gives one line and
        // start 3 against 4. A missing file ("<missing>") fails here too.
        EXPECT_EQ(start, all.size()) << "unterminated last line";
        // An LF without its CR stays inside a line, so the file then has more LFs than lines.
        EXPECT_EQ(all.count('\n'), out.size()) << "a line ends in LF alone";
        return out;
    }
};

// "HH:MM:SS.mmm" then the rest of the line exactly.
void expectStamped(const QByteArray& line, const QByteArray& rest) {
    // The time of day cannot be predicted here, so only its shape is checked; everything from
    // column 12 on is compared exactly.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d$"))
                    .match(QString::fromLatin1(line.left(12)))
                    .hasMatch())
        << line.constData();
    EXPECT_EQ(line.mid(12), rest);
}

TEST_F(Traces, CommandTraceStartsWithItsHeaderAndCountsItsLines) {
    keyCtrl(Qt::Key_T);
    EXPECT_FALSE(w->ledt->isHidden());
    EXPECT_FALSE(w->tracecount->isHidden());
    // Until a line is traced the count is blank, not "0".
    EXPECT_EQ(w->tracecount->text(), QString());
    feed(hex("200121"));
    EXPECT_EQ(w->tracecount->text(), QStringLiteral("1"));
    keyCtrl(Qt::Key_T);
    EXPECT_TRUE(w->ledt->isHidden());
    EXPECT_TRUE(w->tracecount->isHidden());
    const QList<QByteArray> l = lines("temp/tracecmd.txt");
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0], Header);
}

TEST_F(Traces, PlayLineHasItsFieldsUnderTheHeaderWords) {
    // Sets the position before the trace starts, so the Play line shows it. The Trace button
    // switches the trace as Ctrl+T does.
    feed(hex("74040000010079"));  // LTC time data: master position 00:01:00:00
    ASSERT_EQ(w->Position->text(), QStringLiteral("00:01:00:00"));
    QTest::mouseClick(w->Trace, Qt::LeftButton);
    feed(hex("200121"));
    QTest::mouseClick(w->Trace, Qt::LeftButton);
    const QList<QByteArray> l = lines("temp/tracecmd.txt");
    ASSERT_EQ(l.size(), 2);
    // 12 characters of time and 40 of the rest: Position at 14, "Play" at 26, the code at 43 and
    // its trailing blank at 51.
    ASSERT_EQ(l[1].size(), 52);
    expectStamped(l[1], "  00:01:00:00 Play             20 01 21 ");
    EXPECT_EQ(l[1].indexOf("20 01 21"), Header.indexOf("Code"));
    EXPECT_EQ(l[1].indexOf("Play"), Header.indexOf("Command/Status"));
    EXPECT_EQ(l[1].indexOf("00:01"), Header.indexOf("Position"));
}

TEST_F(Traces, LocateIsTracedWithItsTargetTimeAndShownPlainInTheGrid) {
    keyCtrl(Qt::Key_T);
    // No position has been received, so the Position field is dashes. The trace line adds the
    // target time, while the grid cell holds only "Locate".
    feed(hex("24310000000156"));
    keyCtrl(Qt::Key_T);
    EXPECT_EQ(w->grid1->cell(10, 1), QStringLiteral("Locate"));
    const QList<QByteArray> l = lines("temp/tracecmd.txt");
    ASSERT_EQ(l.size(), 2);
    expectStamped(l[1], "  ---:---:---:--- Locate 01:00:00:00  24 31 00 00 00 01 56 ");
}

TEST_F(Traces, OnlyLongMessagesWhoseShownBytesChangeAreTraced) {
    keyCtrl(Qt::Key_T);
    const QByteArray a =
        frame::complete(std::vector<std::uint8_t>{0x07, 0x11, 1, 2, 3, 4, 5, 6, 7});
    const QByteArray b =
        frame::complete(std::vector<std::uint8_t>{0x07, 0x11, 1, 2, 3, 4, 5, 6, 8});
    // The repeat of a adds no line. b differs only in its last data byte, and its checksum (35
    // against 34) differs with it.
    feed(a);
    feed(a);
    feed(b);
    keyCtrl(Qt::Key_T);
    const QList<QByteArray> l = lines("temp/tracecmd.txt");
    ASSERT_EQ(l.size(), 3);
    EXPECT_TRUE(l[1].endsWith("  07 11 01 02 03 04 05 06 07 34 ")) << l[1].constData();
    EXPECT_TRUE(l[2].endsWith("  07 11 01 02 03 04 05 06 08 35 ")) << l[2].constData();
}

TEST_F(Traces, CyclicRequestIsNotTracedButAnAllDataRequestIs) {
    keyCtrl(Qt::Key_T);
    // The first frame is the cyclic request, the second the all-data request. The count is "1":
    // the no-reply line is in the file but is not counted.
    feed(hex("02A0850128"));
    feed(hex("01A007A8"));
    keyCtrl(Qt::Key_T);
    const QList<QByteArray> l = lines("temp/tracecmd.txt");
    ASSERT_EQ(l.size(), 3);
    // The request got no reply before the next command: that line quotes it, untraced.
    EXPECT_TRUE(l[1].endsWith("  no reply 02 A0 85 01 28 ")) << l[1].constData();
    EXPECT_TRUE(l[2].endsWith("  01 A0 07 A8 ")) << l[2].constData();
    EXPECT_EQ(w->tracecount->text(), QStringLiteral("1"));
}

// Every frame goes in, replies and time data included: each as upper-case hex pairs with a blank
// after each pair, ending in CR LF.
TEST_F(Traces, TraceAllHoldsEveryFrameAsHexWithoutAHeader) {
    keyCtrl(Qt::Key_A);
    EXPECT_FALSE(w->ledta->isHidden());
    feed(
        hex("200121"
            "100111"
            "74000000001084"));
    keyCtrl(Qt::Key_A);
    EXPECT_TRUE(w->ledta->isHidden());
    EXPECT_EQ(file("temp/traceall.txt"),
              QByteArray("20 01 21 \r\n10 01 11 \r\n74 00 00 00 00 10 84 \r\n"));
}

TEST_F(Traces, SwitchingTraceAllOnEndsTheCommandTraceAndKeepsItsCount) {
    keyCtrl(Qt::Key_T);
    feed(hex("200121"));
    // The two traces run one at a time: starting trace-all closes the command trace. The count
    // keeps its last value until the command trace starts again, which blanks it.
    keyCtrl(Qt::Key_A);
    EXPECT_TRUE(w->ledt->isHidden());
    EXPECT_FALSE(w->ledta->isHidden());
    EXPECT_FALSE(w->tracecount->isHidden());
    EXPECT_EQ(w->tracecount->text(), QStringLiteral("1"));
    EXPECT_EQ(lines("temp/tracecmd.txt").size(), 2);  // closed and complete
    // Starting trace-all creates the file at once, empty until a frame comes.
    EXPECT_EQ(file("temp/traceall.txt"), QByteArray());
    feed(hex("200020"));
    keyCtrl(Qt::Key_T);  // and back: the trace-all ends
    EXPECT_TRUE(w->ledta->isHidden());
    EXPECT_FALSE(w->ledt->isHidden());
    EXPECT_EQ(file("temp/traceall.txt"), QByteArray("20 00 20 \r\n"));
    EXPECT_EQ(w->tracecount->text(), QString());
}

TEST_F(Traces, EveryStartEmptiesTheFileItOpens) {
    keyCtrl(Qt::Key_A);
    feed(hex("200121"));
    keyCtrl(Qt::Key_A);
    keyCtrl(Qt::Key_A);
    feed(hex("200020"));
    keyCtrl(Qt::Key_A);
    // Only the Stop is left, so the second start truncated the file rather than appending to it.
    EXPECT_EQ(file("temp/traceall.txt"), QByteArray("20 00 20 \r\n"));
}

TEST_F(Traces, EndingTheProgramKeepsTheLastLinesOfARunningTrace) {
    keyCtrl(Qt::Key_A);
    feed(hex("200121"));
    const QString traceAll = path("temp/traceall.txt");
    // The trace is never switched off; only destroying the window writes out its last line.
    keys.reset();
    control.reset();
    w.reset();
    QFile f(traceAll);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("20 01 21 \r\n"));
}

TEST_F(Traces, AnUnopenableTraceFileGivesOneBoxAndNoTrace) {
    // A folder made at the file's path makes opening the file fail. Decoding goes on, the grid
    // counting the Play, and no second box comes.
    ASSERT_TRUE(QDir(w->AppDir).mkpath(QStringLiteral("temp/traceall.txt")));
    keyCtrl(Qt::Key_A);
    EXPECT_EQ(testsupport::errorBoxes(), QStringList{QStringLiteral("File access denied.")});
    EXPECT_TRUE(w->ledta->isHidden());
    feed(hex("200121"));
    EXPECT_EQ(w->grid1->cell(0, 1), QStringLiteral("1"));
    EXPECT_EQ(testsupport::errorBoxes().size(), 1);
}

TEST_F(Traces, AnUnopenableCommandTraceLeavesNoLedAndNoCount) {
    ASSERT_TRUE(QDir(w->AppDir).mkpath(QStringLiteral("temp/tracecmd.txt")));
    keyCtrl(Qt::Key_T);
    EXPECT_EQ(testsupport::errorBoxes(), QStringList{QStringLiteral("File access denied.")});
    EXPECT_TRUE(w->ledt->isHidden());
    EXPECT_TRUE(w->tracecount->isHidden());
    feed(hex("200121"));
    EXPECT_EQ(testsupport::errorBoxes().size(), 1);
}

TEST_F(Traces, AFullDiskGivesOneBoxWhenTheTraceEnds) {
    ASSERT_TRUE(QDir(w->AppDir).mkpath(QStringLiteral("temp")));
    // Opening /dev/full succeeds but each write to it fails, so the failure shows only when the
    // trace ends and its lines are written out.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), path("temp/traceall.txt")));
    keyCtrl(Qt::Key_A);
    ASSERT_FALSE(w->ledta->isHidden());
    feed(hex("200121"));
    keyCtrl(Qt::Key_A);
    EXPECT_EQ(testsupport::errorBoxes(), QStringList{QStringLiteral("Disk full.")});
    EXPECT_TRUE(w->ledta->isHidden());
}

TEST_F(Traces, AFullDiskDuringALongTraceGivesOneBoxAndTheProgramGoesOn) {
    ASSERT_TRUE(QDir(w->AppDir).mkpath(QStringLiteral("temp")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), path("temp/traceall.txt")));
    keyCtrl(Qt::Key_A);
    // Feeds rounds of ten Plays, at most 1000 frames, until the trace stops itself on the failed
    // write. Afterwards the grid still changes with each new frame.
    for (int i = 0; i < 100 && !w->ledta->isHidden(); ++i) feed(hex("200121").repeated(10));
    EXPECT_TRUE(w->ledta->isHidden());
    EXPECT_EQ(testsupport::errorBoxes(), QStringList{QStringLiteral("Disk full.")});
    const QString before = w->grid1->cell(0, 1);
    feed(hex("200121"));
    EXPECT_NE(w->grid1->cell(0, 1), before);
    EXPECT_EQ(testsupport::errorBoxes().size(), 1);
}

TEST(TracesOfAProgramStartedWithoutAPath, GoIntoTheCurrentFolder) {
    qputenv("QUENLAR_OPEN", "true");
    QTemporaryDir dir;
    const QString before = QDir::currentPath();
    // The window is built without AppDir, so the traces go into the current folder, here the
    // temporary one.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    auto line = std::make_shared<ScriptedLine>();
    {
        // Built inside the block so that it is destroyed, and its trace file closed, before the
        // file is read.
        Tzr8f w({}, QStringLiteral("quenlar"), scriptedFactory(line));
        QTest::keyClick(&w, Qt::Key_A, Qt::ControlModifier);
        feedAndWait(*w.serial, *line, QByteArray::fromHex("200121"));
        QTest::keyClick(&w, Qt::Key_A, Qt::ControlModifier);
    }
    // Restored before any check, so that a failing assert does not leave the process in a folder
    // about to be removed.
    QDir::setCurrent(before);
    QFile f(dir.filePath(QStringLiteral("temp/traceall.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("20 01 21 \r\n"));
}

}  // namespace
