#include "app/headless.h"

#include "app/Zr8a.h"
#include "app/startup.h"
#include "capture/ring.h"
#include "serial/FailureEdge.h"
#include "timing/model.h"
#include "timing/texts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTextStream>

#include <fcntl.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>

namespace headless {

namespace {

QString csvField(const QString& text) {
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// The Timing window's table of commands, a row a command name.
void writeTimingTable(QTextStream& out, const timing::Model& model) {
    out << "command,count,replies,min ms,median ms,p99 ms,max ms,late,no reply\n";
    for (const timing::CommandRow& c : model.commandRows()) {
        out << csvField(c.name) << ',' << c.count << ',' << c.replies << ','
            << timing::msText(c.minMs) << ',' << timing::msText(c.medianMs) << ','
            << timing::msText(c.p99Ms) << ',' << timing::msText(c.maxMs) << ',' << c.late << ','
            << c.noReply << '\n';
    }
}

bool copyToStdout(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    constexpr qint64 Chunk = 1 << 16;
    while (!file.atEnd()) {
        const QByteArray bytes = file.read(Chunk);
        if (bytes.isEmpty()) return false;
        if (std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout) !=
            static_cast<std::size_t>(bytes.size()))
            return false;
    }
    return std::fflush(stdout) == 0;
}

void complain(const QString& text) {
    QTextStream(stderr) << "quenlar: " << text << Qt::endl;
}

// A main window in a folder that goes with it.
struct Session {
    QTemporaryDir dir;
    Tzr8f window;

    explicit Session(const QStringList& args)
        : window(args, QCoreApplication::applicationFilePath()) {
        window.AppDir = dir.path() + QLatin1Char('/');
        QDir().mkpath(window.AppDir + QStringLiteral("temp"));
    }
};

// The write end of the pipe the signal handler wakes the event loop through.
int wakeFd = -1;

extern "C" void onStopSignal(int) {
    const char byte = 1;
    // Nothing to do on failure: a full pipe already holds a wake-up.
    [[maybe_unused]] const ssize_t n = ::write(wakeFd, &byte, 1);
}

}  // namespace

int decode(const commandline::Options& options) {
    Session s({QLatin1String(startup::NoPortOption)});
    if (!s.dir.isValid()) {
        complain(QStringLiteral("no temporary folder: %1").arg(s.dir.errorString()));
        return 2;
    }
    Tzr8f& w = s.window;
    if (options.output == commandline::Output::TraceAll) w.tall();
    if (options.output == commandline::Output::CommandTrace) w.tcmd();
    capture::ReadStop stop;
    // A file that cannot be read at all fails at the edge, whose sink prints it.
    if (!edge::atEdge([&] { stop = w.replay(options.file); })) return 2;
    if (options.output == commandline::Output::Timing) {
        QTextStream out(stdout);
        writeTimingTable(out, *w.Timing);
    } else {
        w.Traces.file.close();
        if (!copyToStdout(w.Traces.fileName)) {
            complain(QStringLiteral("the trace could not be written out"));
            return 2;
        }
    }
    if (stop.code == capture::ReadError::None) return 0;
    complain(QStringLiteral("%1: %2 at byte %3 (block %4)")
                 .arg(options.file, stop.text)
                 .arg(stop.offset)
                 .arg(stop.block));
    return 1;
}

int record(const commandline::Options& options) {
    std::array<int, 2> pipe{-1, -1};
    if (::pipe2(pipe.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        complain(QStringLiteral("no pipe for the stop signals"));
        return 2;
    }
    wakeFd = pipe[1];
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    Session s(options.port.isEmpty() ? QStringList{} : QStringList{options.port});
    Tzr8f& w = s.window;
    if (!w.serial->Open()) return 2;  // the port's failure is already on standard error
    std::uint64_t frames = 0;
    std::uint64_t dropped = 0;
    w.FrameTaps.emplace_back(
        [&](const ReceivedFrame&, const decode::DecodedFrame&) { frames += w.capturing(); });
    w.DroppedTaps.emplace_back([&](std::uint8_t, const Arrival&) { dropped += w.capturing(); });
    w.CaptureRing = options.ring;
    if (!edge::atEdge([&] { w.capturestart(QFileInfo(options.file).absoluteFilePath()); }))
        return 2;
    int status = 0;
    QString lastFile = options.file;  // a ring's newest file
    QSocketNotifier wake(pipe[0], QSocketNotifier::Read);
    edge::connect(&wake, &QSocketNotifier::activated, &wake, [&] {
        char byte = 0;
        while (::read(pipe[0], &byte, 1) > 0) {
        }
        // Not capturing any more: a write failed earlier and ended the capture.
        const bool whole = w.capturing();
        if (whole) lastFile = w.Capture->path();
        // Quit first: a close that fails ends the run all the same.
        QCoreApplication::quit();
        if (!whole || !edge::atEdge([&] { w.capturestop(); })) status = 2;
    });
    QCoreApplication::exec();
    w.serial->setOpen(false);
    QTextStream(stdout) << frames << " frames, " << dropped << " dropped bytes, "
                        << QFileInfo(lastFile).size() << " bytes in " << lastFile << Qt::endl;
    return status;
}

}  // namespace headless
