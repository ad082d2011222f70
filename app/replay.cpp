// Playing a capture into the windows instead of a port: every record in order through the same
// dispatch and dropped-byte path as the live line, at once rather than at the line's pace. A frame
// keeps the capture's times on both clocks (a file has only the wall clock), so the differences
// the Timing window and the Sync Chart measure are those the live run measured.
#include "app/Zr8a.h"
#include "capture/capturereader.h"
#include "link/ring.h"
#include "serial/AppError.h"
#include "serial/FailureEdge.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

namespace {

// The first code of the capture's read errors in the error box; the reader's own code is added.
constexpr int CaptureErrorBase = 3000;

ReceivedFrame toFrame(const capture::Record& r) {
    ReceivedFrame f;
    const auto n = std::min<qsizetype>(r.bytes.size(), static_cast<qsizetype>(f.bytes.size()));
    std::copy_n(r.bytes.constData(), n, reinterpret_cast<char*>(f.bytes.data()));
    f.length = static_cast<int>(n);
    f.first = r.first;
    f.last = r.last;
    f.longestGapUs = r.longestGapUs;
    return f;
}

// What an earlier session left in the windows goes, so that the capture is shown as a fresh start
// would show it.
void forgetSession(Tzr8f& w) {
    w.clear();
    w.timingreset();
    ring::discardAll(w.Rx.state(), [](std::uint8_t, const Arrival&) {});
    w.Rx.errorCount = 0;
    w.aciaerr->setText(QString::number(w.Rx.errorCount));
    w.aciaerr->setToolTip({});
}

// The bytes of one read are dated one character apart back from the moment of the read
// (link/arrival.h): a record whose first byte comes exactly one character after the one before
// came in the same read. The capture keeps no reads, so this is how the Timing window's
// resolution sees the pieces the live run saw.
bool sameRead(const capture::Record& before, const capture::Record& next) {
    const std::int64_t apart = next.first.monoUs - before.last.monoUs;
    return apart == arrival::CharacterNs / 1000 || apart == arrival::CharacterNs / 1000 + 1;
}

}  // namespace

std::uint64_t Tzr8f::bytesLost() const {
    return NoPort ? ReplayLost : serial->BytesLost();
}

capture::ReadStop Tzr8f::replay(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        const int code = file.exists() ? ioerr::AccessDenied : ioerr::FileNotFound;
        throw AppError(code, QStringLiteral("%1: %2").arg(path, ioerr::text(code)));
    }
    capture::Reader reader(file);
    // One record is held back until the next shows whether the device's piece ended with it.
    std::optional<capture::Record> held;
    std::size_t pieceBytes = 0;
    const auto play = [&](const capture::Record& r, bool endsPiece) {
        ReplayLost += r.driverLostBefore;
        ReplayEnd = r.last;
        pieceBytes += static_cast<std::size_t>(r.bytes.size());
        if (endsPiece) {
            for (const auto& tap : PieceTaps) tap(static_cast<std::uint16_t>(pieceBytes), r.last);
            pieceBytes = 0;
        }
        if (r.kind == capture::Kind::Dropped) {
            if (!r.bytes.isEmpty()) takedropped(static_cast<std::uint8_t>(r.bytes[0]), r.last);
        } else {
            dispatchframe(toFrame(r));
        }
        notelost();
    };
    while (std::optional<capture::Record> r = reader.next()) {
        if (held) {
            play(*held, !sameRead(*held, *r));
        } else {
            // The chart's times count from the capture's first record, as live from start-up.
            SyncStart = r->first;
        }
        held = std::move(r);
    }
    if (held) play(*held, true);
    return reader.error();
}

void Tzr8f::opencapture(const QString& path) {
    capturestop();
    serial->setOpen(false);
    NoPort = true;
    ReplayPath = path;
    ReplayLost = 0;
    captureShown();
    const capture::ReadStop stop = replay(path);
    if (stop.code == capture::ReadError::None) return;
    throw AppError(CaptureErrorBase + static_cast<int>(stop.code),
                   QStringLiteral("%1: %2 at byte %3 (block %4)")
                       .arg(QFileInfo(path).fileName(), stop.text)
                       .arg(stop.offset)
                       .arg(stop.block));
}

void Tzr8f::openclick() {
    const QString path = QFileDialog::getOpenFileName(this, tr("Open capture"), AppDir,
                                                      tr("Captures (*.pcapng);;All files (*)"),
                                                      nullptr, QFileDialog::DontUseNativeDialog);
    if (path.isEmpty()) return;
    forgetSession(*this);
    opencapture(path);
}

void Tzr8f::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void Tzr8f::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile()) return;
    event->acceptProposedAction();
    const QString path = urls.first().toLocalFile();
    edge::atEdge([this, &path] {
        forgetSession(*this);
        opencapture(path);
    });
}
