// Trace files and the protocol documents in outside programs. The desktop's default
// application opens each file; the path is one argument, never parsed by a shell. The program
// is "xdg-open" unless QUENLAR_OPEN names another one. A program that cannot be started says so
// in an error box (a system installed without recommends has no xdg-open); what the program
// does with the file once started is its own affair.
#include "app/Zr8a.h"
#include "engine/LineEngine.h"
#include "serial/AppError.h"
#include "trace/tracetext.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

// Codes of a file the opener did not get, apart from the port's (2xxx) and the capture's (3xxx).
constexpr int OpenerNotFound = 4001;
constexpr int OpenerNotStarted = 4002;

// A bare name is looked for on PATH, as the start does; a path is taken from the folder the
// opener starts in.
bool openerExists(const QString& opener, const QString& workingDirectory) {
    if (opener.contains(QLatin1Char('/')))
        return QFileInfo::exists(QDir(workingDirectory).filePath(opener));
    return !QStandardPaths::findExecutable(opener).isEmpty();
}

void openInViewer(const QString& path, const QString& workingDirectory) {
    const QString opener = qEnvironmentVariable("QUENLAR_OPEN", QStringLiteral("xdg-open"));
    QProcess start;
    start.setProgram(opener);
    start.setArguments({path});
    start.setWorkingDirectory(workingDirectory);
    if (start.startDetached()) return;
    if (!openerExists(opener, workingDirectory)) {
        throw AppError(OpenerNotFound,
                       QStringLiteral("Cannot open %1: %2 not found").arg(path, opener));
    }
    // The toolkit's text names the failed call first ("execv: Permission denied").
    const QString reason = start.errorString().section(QStringLiteral(": "), -1);
    throw AppError(
        OpenerNotStarted,
        QStringLiteral("Cannot open %1: %2 could not be started: %3").arg(path, opener, reason));
}

// Beside the program, or in the installed share folder; AppDir until start-up has chosen.
QString documentsFolder(const Tzr8f& w) {
    return w.DocumentsDir.isEmpty() ? w.AppDir : w.DocumentsDir;
}

}  // namespace

// The file the Edit buttons open is the trace most recently switched on or edited, or the
// protocol text: the engine's trace file name.
void Tzr8f::EditallClick() {
    if (traceAllOn()) {
        tall();
        return;
    }
    Engine->Traces.fileName = tracetext::inFolder(AppDir, tracetext::traceAllFile());
    editfname();
}

void Tzr8f::editcmdClick() {
    if (traceCmdOn()) {
        tcmd();
        return;
    }
    Engine->Traces.fileName = tracetext::inFolder(AppDir, tracetext::commandTraceFile());
    editfname();
}

void Tzr8f::editfname() {
    if (Engine->Traces.fileName.isEmpty()) return;
    openInViewer(Engine->Traces.fileName, AppDir);
}

void Tzr8f::editprotocol() {
    Engine->Traces.fileName =
        tracetext::inFolder(documentsFolder(*this), tracetext::protocolText());
    editfname();
}

void Tzr8f::ProtocolClick() {
    openInViewer(tracetext::inFolder(documentsFolder(*this), tracetext::protocolDocument()),
                 AppDir);
}
