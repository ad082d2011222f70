// Recording a capture file (Ctrl+R): the engine hands every good frame and dropped byte with its
// times to a recorder of the window's own. The file goes where the traces go, named by the moment
// it was started; a second capture begun within the same second gets a name of its own, so that
// captures never overwrite each other. A write that fails ends the capture with one error box,
// and reception goes on.
#include "app/Zr8a.h"
#include "app/startup.h"
#include "engine/LineEngine.h"
#include "engine/Recorder.h"
#include "serial/AppError.h"
#include "serial/FailureEdge.h"
#include "trace/tracetext.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <array>

namespace {

// A ring's files carry the moment each began and their number: two can begin within one second.
// A name already taken gets "-2", "-3" ... after it.
QString captureName(const QDateTime& begins, int number, int attempt, bool ring) {
    QString name = begins.toString(QStringLiteral("'capture-'yyyyMMdd-HHmmss"));
    if (ring) name += QStringLiteral("-%1").arg(number, 5, 10, QLatin1Char('0'));
    if (attempt > 0) name += QStringLiteral("-%1").arg(attempt + 1);
    return QStringLiteral("temp") + QDir::separator() + name + QStringLiteral(".pcapng");
}

}  // namespace

// A recorder whose write failed is closed; it goes once its failure has been shown.
bool Tzr8f::capturing() const {
    return Capture != nullptr && Capture->isOpen();
}

void Tzr8f::capturestart() {
    if (capturing()) return;
    const QString appDir = AppDir;
    const bool ring = CaptureRing.rotates();
    auto nameFor = [appDir, ring](int number, const QDateTime& begins, int attempt) {
        const QString path =
            tracetext::inFolder(appDir, captureName(begins, number, attempt, ring));
        QDir().mkpath(QFileInfo(path).path());
        return path;
    };
    Capture = std::make_unique<engine::Recorder>(nameFor, Engine->captureInterfaces(), CaptureRing);
    Capture->onNextFile = [this] { captureShown(); };
    // Shown once the event in hand is done: the frame being dispatched goes on.
    Capture->onFailure = [this, failed = Capture.get()](const AppError& e) {
        Engine->stopRecording();
        captureShown();
        QTimer::singleShot(0, this, [this, failed, e] {
            if (Capture.get() == failed) Capture.reset();
            edge::atEdge([&] { throw e; });
        });
    };
    Capture->onProblem = [this](const AppError& e) {
        QTimer::singleShot(0, this, [e] { edge::atEdge([&] { throw e; }); });
    };
    Engine->recordInto(Capture.get(), 0);
    captureShown();
}

void Tzr8f::capturestop() {
    if (!capturing()) return;
    // Gone before the close, which may fail: a capture that cannot be finished is over too.
    const std::unique_ptr<engine::Recorder> recorder = std::move(Capture);
    // A pair's driver losses are counted on its first wire's interface.
    const std::array<std::uint64_t, 2> lost{Engine->stopRecording(), 0};
    captureShown();
    recorder->close(lost);
}

void Tzr8f::capturetoggle() {
    if (capturing()) {
        capturestop();
    } else {
        capturestart();
    }
}

// The caption says which capture is shown instead of a port, and which one is being recorded.
void Tzr8f::captureShown() {
    QString caption = QLatin1String(startup::MainCaption);
    if (Engine->NoPort && !ReplayPath.isEmpty())
        caption = tr("%1 - %2").arg(caption, ReplayPath == QLatin1String("-")
                                                 ? tr("standard input")
                                                 : QFileInfo(ReplayPath).fileName());
    if (!capturing()) {
        setWindowTitle(caption);
        return;
    }
    setWindowTitle(tr("%1 - recording %2").arg(caption, QFileInfo(Capture->path()).fileName()));
}
