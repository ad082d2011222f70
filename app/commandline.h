#pragma once
// The program's command line: the window on a port (the port number, as ever), a capture shown in
// the window (--open), a capture decoded to standard output (--decode) or ports recorded into a
// capture without a window (--capture), and for every capture recorded, a ring of files (--ring).
// Read before any application object exists: the modes without a window hand over to the program
// that has none (quenlar-cli). "-" as a file is standard input (--decode, --open) or standard
// output (--capture).
#include "capture/ringlimits.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace commandline {

enum class Mode { Window, Help, Decode, Capture, Wrong };
enum class Output { CommandTrace, TraceAll, Timing };

struct Options {
    Mode mode = Mode::Window;
    Output output = Output::CommandTrace;
    QString file;       // the capture of --decode and --capture; "-" the standard stream
    QStringList ports;  // the port numbers of --capture, as given; empty: port 1
    // --capture FILE --pair A B: the two wires of one point-to-point link, A the controller's and
    // B the machine's, recorded as one line (ports holds A and B).
    bool pair = false;
    bool parityNone = false;   // --parity none: the ports without parity (odd by default)
    bool wires = false;        // --decode --all --wires: each trace-all line marked with its wire
    QString message;           // what is wrong with the command line
    capture::RingLimits ring;  // for every capture recorded; none: one file however long
};

// `args` are the parameters after the program's name.
Options parse(const QStringList& args);

// The parameters without --ring and its limits, as the main window reads them.
QStringList withoutRing(const QStringList& args);

// The --help text.
QString helpText();

// The program's parameters, argv[1] on.
QStringList arguments(int argc, char** argv);
// `args` as the program's parameters (argv[1] on), parsed.
Options parse(int argc, char** argv);
// What a command line of help or of a mistake gets at once: the help on standard output (0), the
// mistake on standard error (2); nothing for any other.
std::optional<int> answered(const Options& options);

}  // namespace commandline
