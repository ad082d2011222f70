// Recording a capture file (Ctrl+R): every good frame and every dropped byte with its times, in
// the order the receive ring decided them, alongside whatever else runs. The file goes where the
// traces go, named by the moment it was started so that captures never overwrite each other. It
// is flushed every second, so a crash or a power cut loses at most the last second; a write that
// fails ends the capture with one error box, and reception goes on.
#include "app/Zr8a.h"
#include "app/startup.h"
#include "capture/ring.h"
#include "serial/AppError.h"
#include "serial/FailureEdge.h"
#include "serial/portmap.h"
#include "trace/tracetext.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr int FlushIntervalMs = 1000;

// A ring's files carry the moment each began and their number: two can begin within one second.
QString ringSuffix(const QDateTime& begins, int number) {
    return begins.toString(QStringLiteral("'-'yyyyMMdd-HHmmss")) +
           QStringLiteral("-%1").arg(number, 5, 10, QLatin1Char('0'));
}

QString captureName(const QDateTime& begins, int number, bool ring) {
    const QString name = ring ? QStringLiteral("capture") + ringSuffix(begins, number)
                              : begins.toString(QStringLiteral("'capture-'yyyyMMdd-HHmmss"));
    return QStringLiteral("temp") + QDir::separator() + name + QStringLiteral(".pcapng");
}

// A name already taken (a capture begun in the same second) is asked for again with "-2", "-3"...
// before its suffix.
QString attemptName(const QString& path, int attempt) {
    if (attempt == 0) return path;
    const QFileInfo named(path);
    const QString suffix = named.suffix().isEmpty() ? QString() : QLatin1Char('.') + named.suffix();
    return named.dir().filePath(named.completeBaseName() + QStringLiteral("-%1").arg(attempt + 1) +
                                suffix);
}

}  // namespace

void Tzr8f::buildCapture() {
    CaptureFlush = new QTimer(this);
    CaptureFlush->setInterval(FlushIntervalMs);
    edge::connect(CaptureFlush, &QTimer::timeout, this, [this] {
        captureWrite([this] { Capture->flush(arrival::now()); });
        // A ring may have begun its next file since the last second.
        if (capturing() && Capture->path() != CapturePath) captureShown();
    });
    FrameTaps.emplace_back([this](const ReceivedFrame& f, const decode::DecodedFrame&) {
        captureWrite([&] { Capture->writeFrame(0, f, captureLostSince()); });
    });
    DroppedTaps.emplace_back([this](std::uint8_t byte, const Arrival& at) {
        captureWrite([&] { Capture->writeDropped(0, byte, at, captureLostSince()); });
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
    const QString appDir = AppDir;
    const bool ring = CaptureRing.rotates();
    capturestart([appDir, ring](int number, const QDateTime& begins) {
        return tracetext::inFolder(appDir, captureName(begins, number, ring));
    });
}

// A ring's files carry the moment each began and their number after the name the user gave.
void Tzr8f::capturestart(const QString& path) {
    const bool ring = CaptureRing.rotates();
    capturestart([path, ring](int number, const QDateTime& begins) {
        if (!ring) return path;
        const QFileInfo named(path);
        return named.dir().filePath(named.completeBaseName() + ringSuffix(begins, number) +
                                    QLatin1Char('.') + named.suffix());
    });
}

void Tzr8f::capturestart(const std::function<QString(int, const QDateTime&)>& nameFor) {
    if (capturing()) return;
    auto madeFor = [nameFor](int number, const QDateTime& begins, int attempt) {
        const QString path = attemptName(nameFor(number, begins), attempt);
        QDir().mkpath(QFileInfo(path).path());
        return path;
    };
    Capture = std::make_unique<capture::Ring>(
        madeFor,
        std::vector{capture::Interface{portmap::devicePath(serial->ComNumber()),
                                       QStringLiteral("Sony 9-pin bus, 38400 baud 8O1")}},
        QStringLiteral(QUENLAR_VERSION), QStringLiteral("Linux"), CaptureRing, arrival::now());
    CaptureLostSeen = bytesLost();
    CaptureLostStart = CaptureLostSeen;
    CaptureFlush->start();
    captureShown();
}

void Tzr8f::capturestop() {
    if (!capturing()) return;
    // Gone before the close, which may fail: a capture that cannot be finished is over too.
    const std::unique_ptr<capture::Ring> writer = std::move(Capture);
    captureShown();
    const std::uint64_t lost = bytesLost();
    writer->close(std::array{lost - std::min(lost, CaptureLostStart)}, arrival::now());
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
    CapturePath = Capture->path();
    setWindowTitle(tr("%1 - recording %2").arg(caption, QFileInfo(CapturePath).fileName()));
}
