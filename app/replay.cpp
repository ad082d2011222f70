// Playing a capture into the windows instead of a port (--open, Ctrl+O, a file dropped on the
// window): the engine plays every record of one line in order through the same dispatch as the
// live line, a file at once, standard input ("-") as its bytes come. A capture of several lines
// shows one: the one --line names, or the one the user picks.
#include "app/Zr8a.h"
#include "capture/capturereader.h"
#include "engine/LineEngine.h"
#include "engine/StreamSource.h"
#include "engine/lines.h"
#include "serial/AppError.h"
#include "serial/FailureEdge.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QMimeData>
#include <QUrl>

#include <unistd.h>
#include <utility>

namespace {

// The first code of the capture's read errors in the error box; the reader's own code is added.
constexpr int CaptureErrorBase = 3000;
constexpr int NoSuchLine = CaptureErrorBase + 100;

QString shownName(const QString& path) {
    return path == QLatin1String("-") ? QStringLiteral("standard input")
                                      : QFileInfo(path).fileName();
}

[[noreturn]] void damaged(const QString& path, const capture::ReadStop& stop) {
    throw AppError(CaptureErrorBase + static_cast<int>(stop.code),
                   QStringLiteral("%1: %2 at byte %3 (block %4)")
                       .arg(shownName(path), stop.text)
                       .arg(stop.offset)
                       .arg(stop.block));
}

// What an earlier session left in the windows goes, so that the capture is shown as a fresh start
// would show it.
void forgetSession(Tzr8f& w) {
    w.clear();
    w.timingreset();
    w.Engine->clearrx();
    w.Engine->Rx.errorCount = 0;
    w.aciaerr->setText(QString::number(w.Engine->Rx.errorCount));
    w.aciaerr->setToolTip({});
}

}  // namespace

// The line --line names (for the capture the command line opens), the only one, or the one the
// user picks (none: nothing is shown).
std::optional<int> Tzr8f::chooseline(const std::vector<capture::Interface>& lines) {
    if (!ReplayLine.isEmpty()) {
        const QString name = std::exchange(ReplayLine, QString());
        if (const auto named = engine::findLine(lines, name)) return named;
        throw AppError(NoSuchLine,
                       QStringLiteral("%1: No line named %2").arg(shownName(ReplayPath), name));
    }
    QStringList items;
    std::vector<int> starts;  // the interface each line begins at
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        if (!engine::beginsLine(lines, i)) continue;
        const QString name = engine::lineName(lines, i);
        const QString& description = lines[static_cast<std::size_t>(i)].description;
        items << (description.isEmpty() ? name : name + QStringLiteral("  ") + description);
        starts.push_back(i);
    }
    if (starts.size() <= 1) return 0;
    const int picked = LineChooser ? LineChooser(items) : -1;
    if (picked < 0 || picked >= static_cast<int>(starts.size())) return std::nullopt;
    return starts[static_cast<std::size_t>(picked)];
}

int Tzr8f::askline(const QStringList& items) {
    bool ok = false;
    const QString item =
        QInputDialog::getItem(this, tr("Lines of the capture"),
                              tr("The capture holds several lines. Show:"), items, 0, false, &ok);
    return ok ? static_cast<int>(items.indexOf(item)) : -1;
}

// One record: the line to show is chosen when the first record comes, once the interfaces
// before it are known.
void Tzr8f::playrecord(const capture::Record& r, const std::vector<capture::Interface>& lines) {
    if (!ReplayChosen) {
        ReplayChosen = true;
        ReplayShown = chooseline(lines);
    }
    if (ReplayShown && engine::lineOf(lines, r.line) == *ReplayShown) Engine->play(r);
}

void Tzr8f::opencapture(const QString& path) {
    capturestop();
    Engine->startPlay();
    ReplayPath = path;
    ReplayChosen = false;
    ReplayShown.reset();
    Stream.reset();
    captureShown();
    if (path == QLatin1String("-")) {
        openstream();
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        const int code = file.exists() ? ioerr::AccessDenied : ioerr::FileNotFound;
        throw AppError(code, QStringLiteral("%1: %2").arg(path, ioerr::text(code)));
    }
    capture::Reader reader(file);
    while (const std::optional<capture::Record> r = reader.next()) playrecord(*r, reader.lines());
    Engine->endPlay();
    refresh();
    if (reader.error().code != capture::ReadError::None) damaged(path, reader.error());
}

// Standard input, played as it comes: what has come is shown whenever the stream pauses.
void Tzr8f::openstream() {
    Stream = std::make_unique<engine::StreamSource>(STDIN_FILENO);
    Stream->onRecord = [this](const capture::Record& r) {
        playrecord(r, Stream->reader().lines());
    };
    Stream->onPause = [this] {
        Engine->endPlay();
        refresh();
    };
    Stream->onEnd = [this](const capture::ReadStop& stop) {
        Engine->endPlay();
        refresh();
        if (stop.code != capture::ReadError::None) damaged(ReplayPath, stop);
    };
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
