// quenlar-cli: the analyser without a window, as tshark is to Wireshark. It decodes captures to
// standard output (--decode) and records ports into captures (--capture) on a core application:
// no display, no GUI library, the same engine as the window. `quenlar --decode ...` and
// `quenlar --capture ...` hand over to it, so both command lines work.
#include "app/commandline.h"
#include "cli/CliApplication.h"
#include "cli/decode.h"
#include "cli/record.h"

#include <QTextStream>

int main(int argc, char** argv) {
    QStringList parameters;
    for (int i = 1; i < argc; ++i) parameters << QString::fromLocal8Bit(argv[i]);
    const commandline::Options options = commandline::parse(parameters);
    switch (options.mode) {
        case commandline::Mode::Help:
            QTextStream(stdout) << commandline::helpText();
            return 0;
        case commandline::Mode::Wrong:
            QTextStream(stderr) << "quenlar: " << options.message << "\nTry 'quenlar --help'.\n";
            return 2;
        case commandline::Mode::Window:
            QTextStream(stderr) << "quenlar: the window is the program quenlar; quenlar-cli only "
                                   "decodes (--decode) and records (--capture)\n";
            return 2;
        case commandline::Mode::Decode:
        case commandline::Mode::Capture:
            break;
    }
    CliApplication app(argc, argv);
    int status = 2;
    edge::atEdge([&] {
        status =
            options.mode == commandline::Mode::Decode ? cli::decode(options) : cli::record(options);
    });
    return status;
}
