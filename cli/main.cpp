// quenlar-cli: the analyser without a window, as tshark is to Wireshark. It decodes captures to
// standard output (--decode) and records ports into captures (--capture) on a core application:
// no display, no GUI library, the same engine as the window. `quenlar --decode ...` and
// `quenlar --capture ...` hand over to it, so both command lines work. Called with extcap's
// options, it is Wireshark's capture program for the ports.
#include "app/commandline.h"
#include "cli/CliApplication.h"
#include "cli/decode.h"
#include "cli/extcap.h"
#include "cli/extcapargs.h"
#include "cli/record.h"

#include <QTextStream>

int main(int argc, char** argv) {
    if (extcap::isCall(commandline::arguments(argc, argv))) {
        CliApplication app(argc, argv);
        int status = 2;
        edge::atEdge([&] { status = cli::extcap(commandline::arguments(argc, argv)); });
        return status;
    }
    const commandline::Options options = commandline::parse(argc, argv);
    if (const std::optional<int> status = commandline::answered(options)) return *status;
    if (options.mode == commandline::Mode::Window) {
        QTextStream(stderr) << "quenlar: the window is the program quenlar; quenlar-cli only "
                               "decodes (--decode) and records (--capture)\n";
        return 2;
    }
    CliApplication app(argc, argv);
    int status = 2;
    edge::atEdge([&] {
        status =
            options.mode == commandline::Mode::Decode ? cli::decode(options) : cli::record(options);
    });
    return status;
}
