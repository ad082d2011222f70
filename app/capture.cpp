// Recording a capture file (Ctrl+R): every good frame and every dropped byte with its times, in
// the order the receive ring decided them, alongside whatever else runs. The file goes where the
// traces go, named by the moment it was started so that captures never overwrite each other. It
// is flushed every second, so a crash or a power cut loses at most the last second; a write that
// fails ends the capture with one error box, and reception goes on.
#include "app/Zr8a.h"
#include "app/startup.h"
#include "capture/capturewriter.h"
#include "serial/AppError.h"
#include "serial/FailureEdge.h"
#include "serial/portmap.h"
#include "trace/tracetext.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int FlushIntervalMs = 1000;

QString captureName(const QDateTime& started) {
    return QStringLiteral("temp") + QDir::separator() +
           started.toString(QStringLiteral("'capture-'yyyyMMdd-HHmmss'.pcapng'"));
}

}  // namespace

void Tzr8f::buildCapture() {
    CaptureFlush = new QTimer(this);
    CaptureFlush->setInterval(FlushIntervalMs);
    edge::connect(CaptureFlush, &QTimer::timeout, this,
                  [this] { captureWrite([this] { Capture->flush(); }); });
    FrameTaps.emplace_back([this](const ReceivedFrame& f, const decode::DecodedFrame&) {
        captureWrite([&] { Capture->writeFrame(f, captureLostSince()); });
    });
    DroppedTaps.emplace_back([this](std::uint8_t byte, const Arrival& at) {
        captureWrite([&] { Capture->writeDropped(byte, at, captureLostSince()); });
    });
}

bool Tzr8f::capturing() const {
    return Capture != nullptr;
}

std::uint64_t Tzr8f::captureLostSince() {
    const std::uint64_t lost = bytesLost();
    const std::uint64_t since = lost - std::min(lost, CaptureLostSeen);
    CaptureLostSeen = lost;
    return since;
}

// A failed write must not stop the frame being dispatched, nor the other taps: the capture ends
// here and its failure is shown once the event in hand is done.
void Tzr8f::captureWrite(const std::function<void()>& write) {
    if (!Capture) return;
    try {
        write();
    } catch (const AppError& e) {
        Capture.reset();
        captureShown();
        QTimer::singleShot(0, this, [e] { edge::atEdge([&] { throw e; }); });
    }
}

void Tzr8f::capturestart() {
    if (capturing()) return;
    capturestart(tracetext::inFolder(AppDir, captureName(QDateTime::currentDateTime())));
}

void Tzr8f::capturestart(const QString& path) {
    if (capturing()) return;
    QDir().mkpath(QFileInfo(path).path());
    auto writer = std::make_unique<capture::Writer>(path);
    writer->writeHeader({portmap::devicePath(serial->ComNumber()),
                         QStringLiteral("Sony 9-pin bus, 38400 baud 8O1")},
                        QStringLiteral(QUENLAR_VERSION), QStringLiteral("Linux"));
    writer->flush();
    Capture = std::move(writer);
    CapturePath = path;
    CaptureLostSeen = bytesLost();
    CaptureLostStart = CaptureLostSeen;
    CaptureFlush->start();
    captureShown();
}

void Tzr8f::capturestop() {
    if (!capturing()) return;
    // Gone before the close, which may fail: a capture that cannot be finished is over too.
    const std::unique_ptr<capture::Writer> writer = std::move(Capture);
    captureShown();
    const std::uint64_t lost = bytesLost();
    writer->close(lost - std::min(lost, CaptureLostStart), arrival::now());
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
    if (NoPort && !ReplayPath.isEmpty())
        caption = tr("%1 - %2").arg(caption, QFileInfo(ReplayPath).fileName());
    if (!capturing()) {
        CaptureFlush->stop();
        setWindowTitle(caption);
        return;
    }
    setWindowTitle(tr("%1 - recording %2").arg(caption, QFileInfo(CapturePath).fileName()));
}
