/*
 * Starts and drives the processes of a whole-program test on the fixture's Xvfb display, with each
 * one's files kept under the test's temporary directory. startSimulator reads the pseudo-terminal
 * names the simulator prints, and startAnalyser passes them on as QUENLAR_COM1 and QUENLAR_COM2.
 * startAnalyser then finds the analyser's window by process id and waits until it stands at the
 * top edge. The trace helpers press a key, then watch the process's open files in /proc until the
 * trace file is opened or closed. The wait helpers poll the simulator's log files, and TearDown
 * keeps the directory and a screenshot when the test has failed.
 */
#include "tests/support/e2e_bus.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <iostream>

#include <unistd.h>

namespace e2e {

namespace {
const QString MainTitle = QStringLiteral("Quenlar : Extended Protocol Analyser");

// The program under its own folder: a hard link where the file system allows, else a copy. (A
// symbolic link would not do: the program finds its folder from its resolved file.)
bool placeProgram(const QString& from, const QString& to) {
    // On any failure of the hard link, a copy is tried instead.
    if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    return QFile::copy(from, to);
}
}  // namespace

bool Analyser::holdsOpen(const QString& file) const {
    // The path is resolved so that it compares with /proc link targets; a file that does not exist
    // gives an empty path and so counts as not open.
    const QString target = QFileInfo(file).canonicalFilePath();
    if (target.isEmpty()) return false;
    // Each entry under /proc/<pid>/fd is a link to what that descriptor has open.
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(program->pid()));
    for (const QFileInfo& fd :
         fds.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        if (fd.symLinkTarget() == target) return true;
    }
    return false;
}

void WholeProgram::SetUp() {
    ASSERT_TRUE(display.ok()) << "no Xvfb display could be started";
    ASSERT_TRUE(dir.isValid());
}

void WholeProgram::TearDown() {
    // The directory is kept only when the test has failed.
    if (HasFailure()) {
        // Keep what the programs left (logs, traces) and a picture of the screen for a look.
        dir.setAutoRemove(false);
        display.screenshot(path(QStringLiteral("screen.png")));
        std::cerr << "whole-program test files kept in " << dir.path().toStdString() << "\n";
    }
    // Analysers are dropped before the simulators.
    analysers.clear();
    simulators.clear();
}

Simulator& WholeProgram::startSimulator(const QStringList& options) {
    auto bus = std::make_unique<Simulator>();
    // The index of the new simulator names its logs: the first gets sim0-tx.txt and so on.
    const int n = static_cast<int>(simulators.size());
    bus->txLog = path(QStringLiteral("sim%1-tx.txt").arg(n));
    bus->rxLog = path(QStringLiteral("sim%1-rx.txt").arg(n));
    bus->stats = path(QStringLiteral("sim%1-stats.txt").arg(n));
    QStringList args = options;
    args << QStringLiteral("--log-tx") << bus->txLog << QStringLiteral("--log-rx") << bus->rxLog
         << QStringLiteral("--stats") << bus->stats;
    bus->program = std::make_unique<Program>(QStringLiteral(QUENLAR_BINARY_DIR "/quenlar-sim"),
                                             args, display.environment());
    const QString line =
        bus->program->waitForLine(QRegularExpression(QStringLiteral("^QUENLAR_COM1=")), LongWaitMs);
    bus->line = line.section(QLatin1Char('='), 1);
    // A two-wire simulator names both wires at once.
    static const QRegularExpression second(QStringLiteral("^QUENLAR_COM2=(.*)$"),
                                           QRegularExpression::MultilineOption);
    // The whole output so far is searched; with no such line, line2 stays empty and startAnalyser
    // sets no QUENLAR_COM2.
    bus->line2 = second.match(bus->program->output()).captured(1).trimmed();
    // A non-fatal check, so the simulator is still kept and returned, and TearDown drops it.
    EXPECT_FALSE(bus->line.isEmpty()) << bus->program->errors().toStdString();
    simulators.push_back(std::move(bus));
    return *simulators.back();
}

Analyser& WholeProgram::startAnalyser(const Simulator& bus, const QString& name,
                                      const QStringList& args) {
    auto a = std::make_unique<Analyser>();
    const QString folder = path(name);
    QDir().mkpath(folder);
    const QString program = folder + QStringLiteral("/quenlar");
    EXPECT_TRUE(placeProgram(QStringLiteral(QUENLAR_BINARY_DIR "/quenlar"), program));
    // The trailing separator lets traceAllPath and commandTracePath simply append their relative
    // paths.
    a->appDir = folder + QLatin1Char('/');
    QProcessEnvironment env = display.environment();
    env.insert(QStringLiteral("QUENLAR_COM1"), bus.line);
    if (!bus.line2.isEmpty()) env.insert(QStringLiteral("QUENLAR_COM2"), bus.line2);
    env.insert(QStringLiteral("QUENLAR_OPEN"), QStringLiteral("true"));  // no text editor
    a->program = std::make_unique<Program>(program, args, env, folder);
    // Other analysers' windows have the same title: take this program's own.
    const qint64 pid = a->program->pid();
    // The wait also ends when the program has exited, so a crash does not run out the whole
    // timeout; the check below then reports it. The first of several matching ids is taken.
    waitUntil(
        [&] {
            if (!a->program->running()) return true;
            a->window = display
                            .xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                      QStringLiteral("--pid"), QString::number(pid),
                                      QStringLiteral("--name"), MainTitle})
                            .section(QLatin1Char('\n'), 0, 0);
            return !a->window.isEmpty();
        },
        LongWaitMs);
    EXPECT_TRUE(a->program->running() && !a->window.isEmpty())
        << "the analyser's window did not come up: " << a->program->errors().toStdString();
    // Activated, the main window moves to the top edge of the screen; clicks land where the
    // window stands once it is there.
    display.xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), a->window});
    // The geometry reads "Position: X,0 " once the window's top edge is at the screen's top.
    EXPECT_TRUE(waitUntil(
        [&] {
            return display.xdotool({QStringLiteral("getwindowgeometry"), a->window})
                .contains(QRegularExpression(QStringLiteral("Position: \\d+,0 ")));
        },
        LongWaitMs));
    analysers.push_back(std::move(a));
    return *analysers.back();
}

void WholeProgram::traceAllOn(const Analyser& a) {
    press(a, QStringLiteral("ctrl+a"));
    // Trace-all counts as on once the program holds its file open.
    ASSERT_TRUE(waitUntil([&] { return a.holdsOpen(a.traceAllPath()); }, LongWaitMs));
}

QStringList WholeProgram::traceAllOff(const Analyser& a) {
    press(a, QStringLiteral("ctrl+a"));
    EXPECT_TRUE(waitUntil([&] { return !a.holdsOpen(a.traceAllPath()); }, LongWaitMs));
    // The file is read only after the program has closed it, so its lines are complete.
    return fileLines(a.traceAllPath());
}

void WholeProgram::commandTraceOn(const Analyser& a) {
    press(a, QStringLiteral("ctrl+t"));
    ASSERT_TRUE(waitUntil([&] { return a.holdsOpen(a.commandTracePath()); }, LongWaitMs));
}

QStringList WholeProgram::commandTraceOff(const Analyser& a) {
    press(a, QStringLiteral("ctrl+t"));
    EXPECT_TRUE(waitUntil([&] { return !a.holdsOpen(a.commandTracePath()); }, LongWaitMs));
    return fileLines(a.commandTracePath());
}

bool WholeProgram::waitForMoreWritten(const Simulator& bus, int frames) {
    // Counts lines of the simulator's tx log, one per chunk, against the count at the call.
    const qsizetype start = bus.written().size();
    return waitUntil([&] { return bus.written().size() >= start + frames; }, LongWaitMs);
}

bool WholeProgram::waitForReceived(const Simulator& bus, const QString& frameLine) {
    // The frame must match a whole line of the rx log exactly.
    return waitUntil([&] { return bus.received().contains(frameLine); }, LongWaitMs);
}

bool WholeProgram::saveCsv(const QString& title, const QString& path, const QString& written) {
    // Each step waits for its window; a missing window or dialog ends the save with false.
    const QString window = display.waitForWindow(title, LongWaitMs);
    if (window.isEmpty()) return false;
    display.key(window, QStringLiteral("ctrl+s"));
    const QString dialog = display.waitForWindow(QStringLiteral("Save CSV"), LongWaitMs);
    if (dialog.isEmpty()) return false;
    display.xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), dialog});
    // Typed one key each 20 ms.
    display.xdotool(
        {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), path});
    display.key(dialog, QStringLiteral("Return"));
    // Only existence is checked; the file may still be being written when this returns.
    return waitUntil([&] { return QFile::exists(written); }, LongWaitMs);
}

}  // namespace e2e
