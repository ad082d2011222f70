#include "cli/extcap.h"

#include "cli/CliApplication.h"
#include "cli/extcapargs.h"
#include "cli/record.h"
#include "serial/AppError.h"
#include "serial/portprobe.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>

namespace cli {

namespace {

// The program's version and help, which Wireshark shows among its extcap programs.
constexpr char ExtcapLine[] = "extcap {version=" QUENLAR_VERSION "}{help=man:quenlar-cli(1)}\n";

// One interface a port the port chooser lists: the device, and an adapter's by-id name.
void writeInterfaces(QTextStream& out) {
    out << ExtcapLine;
    for (const portmap::Port& p : portprobe::availablePorts()) {
        QString display = QStringLiteral("Sony 9-pin COM%1: %2").arg(p.number).arg(p.path);
        if (!p.byId.isEmpty() && p.byId != p.path)
            display += QStringLiteral(" (%1)").arg(QFileInfo(p.byId).fileName());
        out << "interface {value=" << extcap::interfaceOf(p.number) << "}{display=" << display
            << "}\n";
    }
}

// Wireshark's capture dialog. A ring is Wireshark's own business.
void writeConfig(QTextStream& out) {
    out << "arg {number=0}{call=--parity}{display=Parity}{type=selector}{default=odd}"
           "{tooltip=The line's settings: 38400 baud 8O1 as the 9-pin bus has them, or 8N1}\n"
           "value {arg=0}{value=odd}{display=odd (8O1)}{default=true}\n"
           "value {arg=0}{value=none}{display=none (8N1)}\n"
           "arg {number=1}{call=--pair-with}{display=Machine's wire (port number)}"
           "{type=unsigned}{range=1,65535}"
           "{tooltip=For a point-to-point link heard through a Y-cable: the port on the "
           "machine's wire, this interface's port being on the controller's. Empty for a bus}\n";
}

// Why port `n` cannot be recorded, in the words Wireshark shows; empty when it can.
QString refusal(std::uint16_t n) {
    const QString path = portmap::devicePath(n);
    if (path.isEmpty()) return QStringLiteral("COM%1 names no device").arg(n);
    const QString port = QStringLiteral("COM%1 (%2)").arg(n).arg(path);
    switch (portprobe::probe(path)) {
        case portprobe::Probe::Free:
            return {};
        case portprobe::Probe::Busy:
            return port + QStringLiteral(" is in use by another program");
        case portprobe::Probe::NoPermission:
            return port + QStringLiteral(
                              ": permission denied (add the user to the dialout group: "
                              "sudo usermod -aG dialout $USER, then log in again)");
        case portprobe::Probe::Absent:
            break;
    }
    return port + QStringLiteral(" is not there");
}

// The capture of `--capture - PORT` into Wireshark's fifo `fd`.
int capture(const extcap::Args& args, int fd) {
    for (const std::uint16_t port : {args.port, args.pairWith}) {
        if (const QString why = port != 0 ? refusal(port) : QString(); !why.isEmpty()) {
            complain(why);
            return 2;
        }
    }
    commandline::Options options;
    options.mode = commandline::Mode::Capture;
    options.ports << QString::number(args.port);
    if (args.pairWith != 0) {
        options.pair = true;
        options.ports << QString::number(args.pairWith);
    }
    options.parityNone = args.parityNone;
    return record(options, Stream{fd, false});
}

}  // namespace

int extcap(const QStringList& args) {
    const extcap::Args call = extcap::parse(args);
    // Wireshark waits until its fifo is opened: a capture that fails opens it first, so that the
    // failure is seen, with its reason alone. A file named instead is made, as sshdump makes it.
    const int fifo = call.fifo.isEmpty() ? -1
                                         : ::open(QFile::encodeName(call.fifo).constData(),
                                                  O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (!call.fifo.isEmpty() && fifo < 0) {
        complain(QStringLiteral("%1: %2").arg(call.fifo, ioerr::text(ioerr::fromErrno(errno))));
        return 2;
    }
    QTextStream out(stdout);
    switch (call.step) {
        case extcap::Step::Interfaces:
            writeInterfaces(out);
            return 0;
        case extcap::Step::Version:
            out << ExtcapLine;
            return 0;
        case extcap::Step::Dlts:
            out << "dlt {number=147}{name=USER0}{display=Sony 9-pin bus}\n";
            return 0;
        case extcap::Step::Config:
            writeConfig(out);
            return 0;
        case extcap::Step::Capture:
            return capture(call, fifo);
        case extcap::Step::Wrong:
            break;
    }
    complain(call.message);
    return 2;
}

}  // namespace cli
