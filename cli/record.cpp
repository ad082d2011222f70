// Ports recorded into one capture without a window: an engine for each port, each keeping only
// what its capture needs (the receive ring cuts the frames; nothing is decoded or kept), all
// writing into one recorder, one interface a port. Into a file (or a ring of files), or into a
// stream that another program reads as it comes: standard output, or Wireshark's fifo.
#include "cli/record.h"

#include "app/startup.h"
#include "cli/CliApplication.h"
#include "cli/stopsignals.h"
#include "engine/LineEngine.h"
#include "engine/Recorder.h"
#include "serial/AppError.h"
#include "serial/portmap.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <poll.h>
#include <unistd.h>
#include <memory>
#include <vector>

namespace cli {

namespace {

// A ring's files carry, after the name given, the moment each began and their number, as the
// window's do; a name already taken gets "-2", "-3" ... before the suffix. The one file of a
// capture without a ring is the file named, and is never overwritten.
capture::Ring::NameFor namesFor(const QString& given, bool ring) {
    const QFileInfo named(QFileInfo(given).absoluteFilePath());
    return [named, ring](int number, const QDateTime& begins, int attempt) {
        if (!ring) return named.filePath();
        QString base = named.completeBaseName() +
                       begins.toString(QStringLiteral("'-'yyyyMMdd-HHmmss")) +
                       QStringLiteral("-%1").arg(number, 5, 10, QLatin1Char('0'));
        if (attempt > 0) base += QStringLiteral("-%1").arg(attempt + 1);
        return named.dir().filePath(base + QLatin1Char('.') + named.suffix());
    };
}

// Nothing is shown: the port's data events come as often as a stream is flushed, not as often as a
// window repaints. The bytes' times are taken as they come, whatever the spacing.
constexpr std::chrono::milliseconds EventSpacing{100};

// A port that cannot be opened is named with its device: a recording without a window is read
// in a journal, far from the command line that named the port.
void openPort(TComPort& port, const QString& number, bool parityNone) {
    port.setEventSpacing(EventSpacing);
    if (parityNone) port.setParity(TParity::pNone);
    port.setComNumber(startup::portNumberArgument(number));
    try {
        port.setOpen(true);
    } catch (const AppError& e) {
        throw AppError(e.code(), QStringLiteral("COM%1 (%2): %3")
                                     .arg(port.ComNumber())
                                     .arg(portmap::devicePath(port.ComNumber()), e.text()));
    }
}

// A line on one port, or the two wires of a pair: the controller's port, then the machine's.
std::unique_ptr<engine::LineEngine> openLine(const QStringList& ports, bool parityNone) {
    auto line = std::make_unique<engine::LineEngine>(TComPort::DeviceFactory{},
                                                     engine::Keeps{false, false, false, false});
    openPort(*line->serial, ports.first(), parityNone);
    if (ports.size() == 2) {
        line->pairWith(startup::portNumberArgument(ports.last()));
        openPort(*line->serial2, ports.last(), parityNone);
    }
    return line;
}

// True when nobody reads the other end of the pipe, fifo or socket `fd` any more.
bool writeEndClosed(int fd) {
    pollfd end{fd, POLLOUT, 0};
    return ::poll(&end, 1, 0) == 1 && (end.revents & (POLLERR | POLLHUP)) != 0;
}

}  // namespace

int record(const commandline::Options& options) {
    if (options.file == QLatin1String("-")) return record(options, Stream{});
    return record(options, std::nullopt);
}

int record(const commandline::Options& options, const std::optional<Stream>& stream) {
    const bool toStream = stream.has_value();
    std::vector<std::unique_ptr<engine::LineEngine>> lines;
    std::vector<capture::Interface> interfaces;
    std::vector<int> firstInterface;  // of each line
    const QStringList ports =
        options.ports.isEmpty() ? QStringList{QStringLiteral("1")} : options.ports;
    const auto add = [&](const QStringList& linePorts) {
        lines.push_back(openLine(linePorts, options.parityNone));
        firstInterface.push_back(static_cast<int>(interfaces.size()));
        for (const capture::Interface& i : lines.back()->captureInterfaces())
            interfaces.push_back(i);
    };
    if (options.pair) {
        add(ports);
    } else {
        for (const QString& port : ports) add({port});
    }

    QFile out;
    std::unique_ptr<engine::Recorder> recorder;
    if (toStream) {
        out.open(stream->fd, QIODevice::WriteOnly | QIODevice::Unbuffered,
                 QFileDevice::DontCloseHandle);
        recorder = std::make_unique<engine::Recorder>(out, interfaces);
    } else {
        recorder = std::make_unique<engine::Recorder>(
            namesFor(options.file, options.ring.rotates()), interfaces, options.ring);
    }

    int status = 0;
    // A capture that cannot be written stops at once; a reader of standard output that went
    // away ends it as an interruption would.
    recorder->onFailure = [&status, &recorder](const AppError& e) {
        if (e.code() != ioerr::BrokenPipe) {
            const QString file = recorder->path();
            complain(
                failureText(file.isEmpty() ? e.text() : file + QStringLiteral(": ") + e.text()));
            status = 2;
        }
        QCoreApplication::quit();
    };
    recorder->onProblem = [](const AppError& e) { complain(failureText(e.text())); };
    for (std::size_t i = 0; i < lines.size(); ++i)
        lines[i]->recordInto(recorder.get(), firstInterface[i]);

    const StopSignals stop([] { QCoreApplication::quit(); });
    if (!stop.isValid()) {
        complain(QStringLiteral("no pipe for the stop signals"));
        return 2;
    }
    QCoreApplication::exec();

    // The ports close first: bytes they still hold are recorded.
    std::vector<std::uint64_t> lost;
    for (const auto& line : lines) {
        line->serial->setOpen(false);
        if (line->serial2 != nullptr) line->serial2->setOpen(false);
        // A pair's driver losses are counted on its first wire's interface.
        lost.push_back(line->stopRecording());
        if (line->serial2 != nullptr) lost.push_back(0);
    }
    const QString path = recorder->path();
    // A stream whose reader went away before the stop (Wireshark closes its fifo, then stops the
    // capture) takes no closing blocks: it ended as an interruption would.
    const bool readerGone = toStream && writeEndClosed(stream->fd);
    if (recorder->isOpen() && !readerGone && !edge::atEdge([&] { recorder->close(lost); }))
        status = 2;

    QString kept = QStringLiteral("%1 frames, %2 dropped bytes, ")
                       .arg(recorder->frames())
                       .arg(recorder->droppedBytes());
    if (toStream) {
        if (!stream->summary) return status;
        kept += QStringLiteral("%1 bytes to standard output").arg(recorder->bytesKept());
    } else {
        kept += QStringLiteral("%1 bytes in %2").arg(QFileInfo(path).size()).arg(path);
    }
    // Standard output holds the capture itself when it is the stream.
    QTextStream(toStream ? stderr : stdout) << kept << Qt::endl;
    return status;
}

}  // namespace cli
