// A capture played back into a fresh window without a port: every scenario of the golden corpus
// that is line input alone runs live under Ctrl+R, and the capture opened in a window of its own
// leaves the same panels, timing figures and traces (times included) as the live run did. A
// damaged or foreign capture shows what came before the damage and one error box that says where
// the read stopped.
#include "engine/LineEngine.h"
#include "tests/support/analysertest.h"
#include "tests/support/frames.h"
#include "tests/support/paneldump.h"
#include "tests/support/paramname.h"
#include "tests/support/savedialog.h"
#include "tests/support/wait.h"

#include "app/link/StringGrid.h"
#include "app/startup.h"
#include "capture/capturewriter.h"
#include "link/arrival.h"
#include "timing/model.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>
#include <QtEndian>

#include <cmath>
#include <tuple>

#include <unistd.h>
#include <string>
#include <vector>

namespace {

const QString DataFolder = QStringLiteral(QUENLAR_SOURCE_DIR "/tests/data/");

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Scenarios that are bytes and quiet times only: keys and clicks are not on the line, so a
// capture cannot replay them.
std::vector<std::string> lineOnlyScenarios() {
    static const QRegularExpression action(QStringLiteral(R"(^\s*(key|monitor|click|show)\b)"),
                                           QRegularExpression::MultilineOption);
    std::vector<std::string> names;
    const QDir data(DataFolder);
    for (const QString& name : data.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString input = data.filePath(name + QStringLiteral("/input.txt"));
        if (!QFile::exists(input)) continue;
        if (!QString::fromLatin1(readFile(input)).contains(action))
            names.push_back(name.toStdString());
    }
    return names;
}

class CaptureReplay : public AnalyserTest {
  protected:
    void key(Qt::Key k) { QTest::keyClick(w.get(), k, Qt::ControlModifier); }

    // The scenario's lines, on a clock of the line's own: a character time a byte, and the
    // quiet times the scenario asks for.
    void playLive(const QString& name) {
        const Arrival start{arrival::now().monoUs,
                            QDateTime(QDate(2026, 1, 15), QTime(12, 0)).toMSecsSinceEpoch() * 1000};
        std::int64_t ns = 0;
        const QString input = QString::fromLatin1(readFile(DataFolder + name + "/input.txt"));
        for (const QString& text : input.split(QLatin1Char('\n'))) {
            const QString l = text.section(QLatin1Char('#'), 0, 0).simplified();
            if (l.isEmpty()) continue;
            const QString word = l.section(QLatin1Char(' '), 0, 0);
            int times = 1;
            QString hex = l;
            if (word == QLatin1String("wait")) {
                ns += std::llround(l.section(QLatin1Char(' '), 1).toDouble() * 1e6);
                continue;
            }
            if (word == QLatin1String("repeat")) {
                times = l.section(QLatin1Char(' '), 1, 1).toInt();
                hex = l.section(QLatin1Char(' '), 2);
            }
            const QByteArray bytes = QByteArray::fromHex(hex.toLatin1());
            for (int i = 0; i < times; ++i) {
                ns += bytes.size() * arrival::CharacterNs;
                feedAtAndWait(*w->serial, *line, bytes, start.earlierBy(-ns / 1000));
            }
        }
    }

    QString capturePath() const {
        const QStringList found = QDir(dir.filePath(QStringLiteral("temp")))
                                      .entryList({QStringLiteral("capture-*.pcapng")}, QDir::Files);
        return found.isEmpty() ? QString() : dir.filePath(QStringLiteral("temp/") + found.first());
    }

    // The capture holds frames and bytes with their times, not the device's reads: pieces cut
    // inside a frame are gone from it, so the resolution the Timing window judges from them is
    // the one line of the panels a replay cannot give back.
    QString panels() const {
        static const QRegularExpression resolution(QStringLiteral("^timing resolution .*\\n"),
                                                   QRegularExpression::MultilineOption);
        QString all = paneldump::dump(*w) + paneldump::timing(*w->Engine->Timing);
        return all.remove(resolution);
    }
    QByteArray trace(const char* file) const {
        return readFile(w->AppDir + QStringLiteral("temp/") + QLatin1String(file));
    }

    // A window without a port, in a folder of its own, its trace switched on by `traceKey`, and
    // the capture opened in it.
    void replayInto(QTemporaryDir& folder, const QString& capture, Qt::Key traceKey) {
        closeWindows();
        w = std::make_unique<Tzr8f>(QStringList{QLatin1String(startup::NoPortOption)},
                                    folder.path() + QStringLiteral("/quenlar"),
                                    scriptedFactory(line));
        key(traceKey);
        w->opencapture(capture);
    }
};

class ReplayScenario : public CaptureReplay, public ::testing::WithParamInterface<std::string> {};

TEST_P(ReplayScenario, ReplayedCaptureLeavesTheLivePanelsAndTraces) {
    const QString name = QString::fromStdString(GetParam());
    for (const Qt::Key traceKey : {Qt::Key_T, Qt::Key_A}) {
        SCOPED_TRACE(traceKey == Qt::Key_T ? "command trace" : "trace-all");
        closeWindows();
        line = std::make_shared<ScriptedLine>();
        QDir(dir.filePath(QStringLiteral("temp"))).removeRecursively();
        open();
        key(Qt::Key_R);
        key(traceKey);
        playLive(name);
        key(Qt::Key_R);
        const QString livePanels = panels();
        const QByteArray liveTrace = trace(traceKey == Qt::Key_T ? "tracecmd.txt" : "traceall.txt");
        const QString capture = capturePath();
        ASSERT_FALSE(capture.isEmpty());

        QTemporaryDir other;
        replayInto(other, capture, traceKey);
        EXPECT_EQ(panels().toStdString(), livePanels.toStdString());
        EXPECT_EQ(trace(traceKey == Qt::Key_T ? "tracecmd.txt" : "traceall.txt").toStdString(),
                  liveTrace.toStdString());
        EXPECT_TRUE(w->windowTitle().endsWith(QFileInfo(capture).fileName()))
            << w->windowTitle().toStdString();
        EXPECT_FALSE(w->serial->Open());
        EXPECT_TRUE(testsupport::errorBoxes().isEmpty())
            << testsupport::errorBoxes().join('\n').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(LineOnlyScenarios, ReplayScenario,
                         ::testing::ValuesIn(lineOnlyScenarios()), paramname::ByValue());

// ---- Damaged and foreign captures --------------------------------------------------------------

constexpr std::int64_t NoonUs = 1'797'163'200'000'000;  // 2026-12-13 12:00 UTC

ReceivedFrame frameOf(const char* hex, std::int64_t lastUs) {
    return testsupport::frameReadAt(hex, {lastUs, lastUs});
}

// A whole capture of three Play commands 100 ms apart.
QByteArray threePlays() {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    capture::Writer writer(buffer);
    writer.writeHeader({QStringLiteral("/dev/ttyUSB0"), QStringLiteral("test")},
                       QStringLiteral("2.20"));
    for (int i = 0; i < 3; ++i) writer.writeFrame(0, frameOf("200121", NoonUs + i * 100'000), 0);
    writer.close({}, Arrival{NoonUs + 300'000, NoonUs + 300'000});
    return buffer.data();
}

// Two lines: a Play on the first (COM33), two Stops on the second (COM34).
QByteArray playThenTwoStops() {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    capture::Writer writer(buffer);
    const std::array<capture::Interface, 2> lines{
        {{QStringLiteral("/dev/ttyUSB0"), QStringLiteral("COM33, test")},
         {QStringLiteral("/dev/ttyUSB1"), QStringLiteral("COM34, test")}}};
    writer.writeHeader(lines, QStringLiteral("2.20"));
    writer.writeFrame(0, frameOf("200121", NoonUs), 0);
    for (int i = 1; i <= 2; ++i) writer.writeFrame(1, frameOf("200020", NoonUs + i * 100'000), 0);
    writer.close({}, Arrival{NoonUs + 300'000, NoonUs + 300'000});
    return buffer.data();
}

std::uint32_t word(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<std::uint32_t>(b.constData() + at);
}
// Where the n-th block (0 the section header) starts.
qsizetype blockAt(const QByteArray& b, int n) {
    qsizetype at = 0;
    for (int i = 0; i < n; ++i) at += word(b, at + 4);
    return at;
}

// The window's side of a damaged capture (the reader's tests cover every kind of damage): what
// came before the damage is shown, and one error box names the file and where the read stopped.
TEST_F(CaptureReplay, ADamagedCaptureShowsWhatCameBeforeTheDamageAndOneBoxSayingWhere) {
    const QByteArray whole = threePlays();
    const QString path = dir.filePath(QStringLiteral("damaged.pcapng"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(whole.left(blockAt(whole, 3) + 20));  // cut inside the second Play
    }
    closeWindows();
    // As `quenlar --open FILE` starts: the capture plays once the event loop runs.
    w = std::make_unique<Tzr8f>(QStringList{QStringLiteral("--open"), path},
                                dir.path() + QStringLiteral("/quenlar"), scriptedFactory(line));
    ASSERT_TRUE(waitFor([] { return !testsupport::errorBoxes().isEmpty(); }));
    QTest::qWait(0);
    EXPECT_EQ(testsupport::errorBoxes().join(QLatin1Char('\n')).toStdString(),
              QStringLiteral("damaged.pcapng: Capture cut short at byte %1 (block 3)")
                  .arg(blockAt(whole, 3))
                  .toStdString());
    EXPECT_EQ(w->grid1->cell(0, 1), QStringLiteral("1"));
    EXPECT_FALSE(w->serial->Open());
}

// ---- Opening from a live window ----------------------------------------------------------------

class OpenFromLiveWindow : public CaptureReplay {
  protected:
    // A live window with a Play of its own already counted, and a capture of three Plays.
    QString liveWindowAndCapture() {
        feedAtAndWait(*w->serial, *line, QByteArray::fromHex("200121"),
                      Arrival{arrival::now().monoUs, NoonUs - 1'000'000});
        const QString path = dir.filePath(QStringLiteral("three plays.pcapng"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(threePlays());
        return path;
    }
    int playsCounted() const {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral(R"(^timing command Play \|(\d+)\|)"),
                               QRegularExpression::MultilineOption)
                .match(paneldump::timing(*w->Engine->Timing));
        return m.hasMatch() ? m.captured(1).toInt() : 0;
    }
    void expectTheCaptureAlone(const QString& path) {
        EXPECT_FALSE(w->serial->Open());
        EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral(" - three plays.pcapng")))
            << w->windowTitle().toStdString();
        EXPECT_EQ(playsCounted(), 3) << "the live Play is forgotten, the capture's three shown";
        EXPECT_EQ(w->grid1->cell(0, 1), QStringLiteral("3"));
        EXPECT_TRUE(testsupport::errorBoxes().isEmpty())
            << testsupport::errorBoxes().join('\n').toStdString();
        EXPECT_FALSE(path.isEmpty());
    }
};

TEST_F(OpenFromLiveWindow, CtrlOClosesThePortAndShowsTheChosenCaptureAlone) {
    const QString path = liveWindowAndCapture();
    ASSERT_EQ(playsCounted(), 1);
    testsupport::answerSaveDialog(path);  // any file dialog: the name typed, then Return
    key(Qt::Key_O);
    expectTheCaptureAlone(path);
}

// The port button ends the replay: the port opens again with the one DSR watch the window had,
// so a change of DSR is one event, not one for every replay since.
TEST_F(OpenFromLiveWindow, ThePortButtonGoesLiveAgainWithTheWindowsOneDsrWatch) {
    const QString path = liveWindowAndCapture();
    for (int replays = 0; replays < 2; ++replays) {
        testsupport::answerSaveDialog(path);
        key(Qt::Key_O);
        ASSERT_FALSE(w->serial->Open());
        w->serial->setPortChooser([] { return std::uint16_t{1}; });
        QTest::mouseClick(w->Button1, Qt::LeftButton);
        ASSERT_TRUE(w->serial->Open());
    }
    EXPECT_FALSE(w->windowTitle().contains(QStringLiteral("pcapng")))
        << w->windowTitle().toStdString();
    const std::uint64_t before = w->serial->stats().modemEvents;
    line->setModemLines(0x20);
    ASSERT_TRUE(waitFor([&] { return w->serial->stats().modemEvents > before; }));
    ASSERT_TRUE(waitForDispatchPasses(*w->serial));
    EXPECT_EQ(w->serial->stats().modemEvents, before + 1);
    EXPECT_TRUE(w->serial->ModemWatchArmed(w->Engine->ModemWatch));
}

// A capture of two lines shows one: the one --line names (by device or port), or the one picked
// from the list of the capture's lines.
TEST_F(OpenFromLiveWindow, OfACaptureOfTwoLinesTheOneNamedOrPickedIsShown) {
    const QString path = dir.filePath(QStringLiteral("two lines.pcapng"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(playThenTwoStops());
    file.close();
    const auto shows = [this](const char* cmd2, const char* count) {
        return waitFor([&] {
            return w->grid1->cell(3, 1) == QLatin1String(cmd2) && w->grid1->cell(0, 1) == count &&
                   w->grid1->cell(0, 2) == QLatin1String("0");
        });
    };
    for (const auto& [name, cmd2, count] :
         {std::tuple{"/dev/ttyUSB1", "00", "2"}, std::tuple{"com33", "01", "1"}}) {
        closeWindows();
        w = std::make_unique<Tzr8f>(
            QStringList{QStringLiteral("--open"), path, QStringLiteral("--line"), name},
            dir.path() + QStringLiteral("/quenlar"), scriptedFactory(line));
        EXPECT_TRUE(shows(cmd2, count)) << name;
    }
    QStringList offered;
    w->LineChooser = [&offered](const QStringList& lines) {
        offered = lines;
        return 1;
    };
    testsupport::answerSaveDialog(path);  // Ctrl+O: the name typed into the file dialog
    key(Qt::Key_O);
    EXPECT_EQ(offered, (QStringList{QStringLiteral("/dev/ttyUSB0  COM33, test"),
                                    QStringLiteral("/dev/ttyUSB1  COM34, test")}));
    EXPECT_TRUE(shows("00", "2"));
    EXPECT_TRUE(testsupport::errorBoxes().isEmpty())
        << testsupport::errorBoxes().join('\n').toStdString();
}

// Standard input, as from a pipe: each record shows as soon as its block has come.
TEST_F(OpenFromLiveWindow, StandardInputIsShownAsItComes) {
    std::array<int, 2> pipe{};
    ASSERT_EQ(::pipe(pipe.data()), 0);
    const int standardInput = ::dup(STDIN_FILENO);
    ::dup2(pipe[0], STDIN_FILENO);
    ::close(pipe[0]);
    w->opencapture(QStringLiteral("-"));
    const QByteArray capture = threePlays();
    const qsizetype firstPlayEnds = blockAt(capture, 3);
    ASSERT_EQ(::write(pipe[1], capture.constData(), firstPlayEnds), firstPlayEnds);
    EXPECT_TRUE(waitFor([this] { return w->grid1->cell(0, 1) == QLatin1String("1"); }));
    const qsizetype rest = capture.size() - firstPlayEnds;
    ASSERT_EQ(::write(pipe[1], capture.constData() + firstPlayEnds, rest), rest);
    ::close(pipe[1]);
    EXPECT_TRUE(waitFor([this] { return w->grid1->cell(0, 1) == QLatin1String("3"); }));
    w->close();  // the stream goes before the test's standard input comes back
    ::dup2(standardInput, STDIN_FILENO);
    ::close(standardInput);
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral(" - standard input")))
        << w->windowTitle().toStdString();
    EXPECT_TRUE(testsupport::errorBoxes().isEmpty())
        << testsupport::errorBoxes().join('\n').toStdString();
}

TEST_F(OpenFromLiveWindow, AFileDroppedOnTheWindowIsShownAlone) {
    const QString path = liveWindowAndCapture();
    ASSERT_EQ(playsCounted(), 1);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    // As a desktop's drag ends over the window: it enters, moves, and is let go.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.get(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDragMoveEvent move(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.get(), &move);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.get(), &drop);
    expectTheCaptureAlone(path);
}

}  // namespace
