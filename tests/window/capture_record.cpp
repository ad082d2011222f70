// Recording a capture from the main window: Ctrl+R starts and stops it, the caption says so, and
// the file holds every frame and dropped byte the ring decided while it ran, each with the time
// its bytes came off the line. A folder that cannot be written and a write that fails each give
// one error box, and reception goes on.
#include "tests/support/analysertest.h"
#include "tests/support/wait.h"

#include "capture/capturereader.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTest>

#include <sys/resource.h>
#include <csignal>

namespace {

const QString Caption = QStringLiteral("Quenlar : Extended Protocol Analyser : Version 2.20");

class CaptureRecord : public AnalyserTest {
  protected:
    void ctrlR() { QTest::keyClick(w.get(), Qt::Key_R, Qt::ControlModifier); }
    QStringList captures() const {
        return QDir(dir.filePath(QStringLiteral("temp")))
            .entryList({QStringLiteral("capture-*.pcapng")}, QDir::Files);
    }
    // A piece of bytes read at noon plus `ms`.
    void feedAt(double ms, const char* hex) {
        const auto us = static_cast<std::int64_t>(ms * 1000);
        feedAtAndWait(*w->serial, *line, QByteArray::fromHex(hex),
                      {Start.monoUs + us, Start.wallUs + us});
    }
    const Arrival Start{arrival::now().monoUs, 1'797'163'200'000'000};  // 2026-12-13 12:00 UTC
};

struct Kept {
    capture::Kind kind;
    QByteArray hex;
    std::int64_t lastUs;  // after the start
    std::int64_t firstUs;
    friend bool operator==(const Kept&, const Kept&) = default;
};
void PrintTo(const Kept& k, std::ostream* os) {
    *os << (k.kind == capture::Kind::Frame ? "frame " : "dropped ") << k.hex.toStdString() << " "
        << k.firstUs << ".." << k.lastUs;
}

TEST_F(CaptureRecord, CtrlRRecordsEveryFrameAndDroppedByteWithItsTimesUntilCtrlRAgain) {
    feedAt(0, "200121");  // before the capture: not in it
    ctrlR();
    ASSERT_EQ(captures().size(), 1);
    EXPECT_TRUE(w->windowTitle().startsWith(Caption + QStringLiteral(" - recording capture-")))
        << w->windowTitle().toStdString();
    // A damaged Play, then a reply and a Play in the same piece: the ring drops the damaged
    // frame's bytes one at a time until a frame checks out.
    feedAt(100,
           "200122"
           "100111"
           "200121");
    feedAt(200, "100111");
    ctrlR();
    EXPECT_EQ(w->windowTitle(), Caption);
    feedAt(300, "200121");  // after it: not in it either

    QFile file(dir.filePath(QStringLiteral("temp/") + captures().value(0)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    capture::Reader reader(file);
    ASSERT_TRUE(reader.readHeader());
    std::vector<Kept> kept;
    while (const std::optional<capture::Record> r = reader.next()) {
        kept.push_back({r->kind, r->bytes.toHex().toUpper(), r->last.wallUs - Start.wallUs,
                        r->first.wallUs - Start.wallUs});
    }
    EXPECT_EQ(reader.error().code, capture::ReadError::None) << reader.error().text.toStdString();
    // Byte i of a piece of n read at t came n - 1 - i characters before t.
    const auto at = [](std::int64_t t, int charactersBefore) {
        return t - charactersBefore * arrival::CharacterNs / 1000;
    };
    using capture::Kind;
    EXPECT_EQ(kept, (std::vector<Kept>{
                        {Kind::Dropped, "20", at(100'000, 8), at(100'000, 8)},
                        {Kind::Dropped, "01", at(100'000, 7), at(100'000, 7)},
                        {Kind::Dropped, "22", at(100'000, 6), at(100'000, 6)},
                        {Kind::Frame, "100111", at(100'000, 3), at(100'000, 5)},
                        {Kind::Frame, "200121", 100'000, at(100'000, 2)},
                        {Kind::Frame, "100111", 200'000, at(200'000, 2)},
                    }));
    EXPECT_TRUE(testsupport::errorBoxes().isEmpty());
}

TEST_F(CaptureRecord, AFolderThatCannotBeWrittenGivesOneBoxAndNoCapture) {
    // Where the folder should be, a file.
    QFile blocker(dir.filePath(QStringLiteral("temp")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ctrlR();
    EXPECT_EQ(testsupport::errorBoxes().size(), 1);
    EXPECT_EQ(w->windowTitle(), Caption);
    feedAt(0, "200121");
    EXPECT_EQ(testsupport::errorBoxes().size(), 1);
}

// Captures are named to the second: one begun within the second of another gets a name of its own,
// and neither is overwritten.
TEST_F(CaptureRecord, ACaptureNeverOverwritesAnotherBegunInTheSameSecond) {
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("temp")));
    const QDateTime now = QDateTime::currentDateTime();
    for (const QDateTime& second : {now, now.addSecs(1)}) {
        QFile earlier(dir.filePath(
            second.toString(QStringLiteral("'temp/capture-'yyyyMMdd-HHmmss'.pcapng'"))));
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("an earlier capture");
    }
    ctrlR();
    ctrlR();
    const QStringList names = captures();
    ASSERT_EQ(names.size(), 3) << names.join(' ').toStdString();
    int earlierKept = 0;
    for (const QString& name : names) {
        QFile f(dir.filePath(QStringLiteral("temp/") + name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        earlierKept += f.readAll() == "an earlier capture";
    }
    EXPECT_EQ(earlierKept, 2);
    EXPECT_TRUE(testsupport::errorBoxes().isEmpty());
}

// The file may grow no further than its header: the write of the first second's packets fails.
TEST_F(CaptureRecord, AWriteThatFailsEndsTheCaptureWithOneBoxAndReceptionGoesOn) {
    ctrlR();
    ASSERT_EQ(captures().size(), 1);
    const auto header = QFileInfo(dir.filePath(QStringLiteral("temp/") + captures()[0])).size();
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit full = before;
    full.rlim_cur = static_cast<rlim_t>(header);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    feedAt(0, "200121");
    const bool boxShown = waitFor([] { return !testsupport::errorBoxes().isEmpty(); });
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    ASSERT_TRUE(boxShown);
    // The system's own reason, not a full disk it is not.
    EXPECT_EQ(testsupport::errorBoxes(), QStringList{QStringLiteral("File too large.")});
    EXPECT_EQ(w->windowTitle(), Caption);
    feedAt(100, "100111");
    EXPECT_EQ(w->serial->stats().handled, 6u) << "every byte went through dispatch";
    EXPECT_EQ(testsupport::errorBoxes().size(), 1);
}

}  // namespace
