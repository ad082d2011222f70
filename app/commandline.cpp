/*
 * Turns the program's parameters into an Options value. parse() first takes "--ring" and its
 * limits from anywhere in the list, then decides by the first remaining parameter: "--help" or
 * "-h", "--decode", "--capture", or default Options for anything else. A parameter that cannot be
 * used becomes Mode::Wrong with a message. answered() then prints the help (exit 0) or that
 * message (exit 2), or returns nothing so that the caller carries on.
 */
#include "app/commandline.h"

#include <QTextStream>

#include <optional>

namespace commandline {

namespace {

// Every parse error ends here; its message is what answered() prints after the program's name.
Options wrong(const QString& message) {
    Options o;
    o.mode = Mode::Wrong;
    o.message = message;
    return o;
}

// args.mid(1) skips "--decode" itself. Flags may come before or after the file, and the last
// output flag wins, so "--all --timing" gives Timing. Only one file is taken: "--decode a b" fails
// on 'b'. "-" is accepted as a file because it does not start with "--".
Options decode(const QStringList& args) {
    Options o;
    o.mode = Mode::Decode;
    for (const QString& a : args.mid(1)) {
        if (a == QLatin1String("--all")) {
            o.output = Output::TraceAll;
        } else if (a == QLatin1String("--timing")) {
            o.output = Output::Timing;
        } else if (a == QLatin1String("--wires")) {
            o.wires = true;
        } else if (a.startsWith(QLatin1String("--")) || !o.file.isEmpty()) {
            return wrong(QStringLiteral("unexpected '%1' after --decode").arg(a));
        } else {
            o.file = a;
        }
    }
    if (o.file.isEmpty()) return wrong(QStringLiteral("--decode needs a capture file"));
    return o;
}

// The file must directly follow "--capture", so "--capture --pair 1 2" fails. Any word that does
// not start with "--" is kept as a port, unchecked.
Options record(const QStringList& args) {
    Options o;
    o.mode = Mode::Capture;
    if (args.size() < 2 || args.at(1).isEmpty() || args.at(1).startsWith(QLatin1String("--")))
        return wrong(QStringLiteral("--capture needs a file and the port numbers"));
    o.file = args.at(1);
    for (qsizetype i = 2; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--pair")) {
            o.pair = true;
        } else if (a == QLatin1String("--parity") && i + 1 < args.size() &&
                   (args.at(i + 1) == QLatin1String("odd") ||
                    args.at(i + 1) == QLatin1String("none"))) {
            o.parityNone = args.at(++i) == QLatin1String("none");
        } else if (a.startsWith(QLatin1String("--"))) {
            return wrong(QStringLiteral("unexpected '%1' after --capture").arg(a));
        } else {
            o.ports << a;
        }
    }
    // removeDuplicates() returns how many it removed, so "--capture f 1 1" gives 1 and fails here.
    if (o.ports.removeDuplicates() != 0)
        return wrong(QStringLiteral("--capture records each port once"));
    // Without "--pair", any number of ports passes, including none.
    if (o.pair && o.ports.size() != 2)
        return wrong(QStringLiteral("--pair needs the controller's port and the machine's"));
    return o;
}

// Everything but the ring.
Options parseRest(const QStringList& args) {
    // An empty list yields default Options.
    if (args.isEmpty()) return {};
    const QString& first = args.first();
    if (first == QLatin1String("--help") || first == QLatin1String("-h")) {
        Options o;
        o.mode = Mode::Help;
        return o;
    }
    if (first == QLatin1String("--decode")) return decode(args);
    if (first == QLatin1String("--capture")) return record(args);
    // Any other first parameter, such as a port number, "--open" or "--pair", also yields default
    // Options, whatever follows it.
    return {};
}

}  // namespace

// Removes every "--ring" together with the word after it. A trailing "--ring" is dropped alone,
// since the skipped index lies past the end.
QStringList withoutRing(const QStringList& args) {
    QStringList rest;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--ring")) {
            ++i;  // its limits
        } else {
            rest << args.at(i);
        }
    }
    return rest;
}

Options parse(const QStringList& all) {
    capture::RingLimits ring;
    // Only the first "--ring" supplies limits. If it is the last word, limits stays empty and the
    // parse fails.
    const qsizetype at = all.indexOf(QLatin1String("--ring"));
    if (at >= 0) {
        const std::optional<capture::RingLimits> limits =
            at + 1 < all.size() ? capture::parseRingLimits(all.at(at + 1)) : std::nullopt;
        if (!limits)
            return wrong(QStringLiteral("--ring needs limits such as duration:3600,files:24"));
        ring = *limits;
    }
    // Removing the ring first means "--capture f 1 --ring files:3" does not reach record() as an
    // unexpected flag.
    Options o = parseRest(withoutRing(all));
    // A rotating ring needs files it can name and close, which standard output cannot be.
    if (o.mode == Mode::Capture && o.file == QLatin1String("-") && ring.rotates())
        return wrong(QStringLiteral("--ring needs a file, not standard output"));
    // The ring is stored on every result that gets this far, a Wrong result included.
    o.ring = ring;
    return o;
}

// Starts at 1, skipping the program's own name. Each word is decoded with the local 8-bit
// encoding.
QStringList arguments(int argc, char** argv) {
    QStringList parameters;
    for (int i = 1; i < argc; ++i) parameters << QString::fromLocal8Bit(argv[i]);
    return parameters;
}

Options parse(int argc, char** argv) {
    return parse(arguments(argc, argv));
}

// Help and errors are fully answered here. Any other mode returns nullopt so that the caller runs
// it.
std::optional<int> answered(const Options& options) {
    if (options.mode == Mode::Help) {
        QTextStream(stdout) << helpText();
        return 0;
    }
    if (options.mode == Mode::Wrong) {
        QTextStream(stderr) << "quenlar: " << options.message << "\nTry 'quenlar --help'.\n";
        return 2;
    }
    return std::nullopt;
}

QString helpText() {
    return QStringLiteral(
        "Usage: quenlar [PORT | --pair PORT PORT] [--ring LIMITS]\n"
        "       quenlar --open FILE [--line NAME]\n"
        "       quenlar --decode [--all [--wires] | --timing] FILE\n"
        "       quenlar --capture FILE [PORT... | --pair PORT PORT] [--parity odd|none]\n"
        "                         [--ring LIMITS]\n"
        "Analyses the Sony 9-pin RS-422 bus on serial port PORT (a number, default 1;\n"
        "0 asks for one).\n"
        "\n"
        "  --pair A B         hear the two wires of one point-to-point link through a Y-cable:\n"
        "                     A on the controller's wire, B on the machine's; merged into one\n"
        "                     line by when their frames came; nothing is sent\n"
        "  --open FILE        show the capture FILE in the windows instead of a port; no port\n"
        "                     is opened and nothing is sent (Ctrl+O opens one from the window);\n"
        "                     - reads it from standard input as it comes\n"
        "    --line NAME      of a capture of several lines, show the one captured on the\n"
        "                     device or port NAME (/dev/ttyUSB0, COM33); without it the\n"
        "                     window asks\n"
        "  --no-port          start without a port\n"
        "  --decode FILE      print the command trace of the capture FILE, with its times, as\n"
        "                     it is read (- reads standard input); a capture of several lines\n"
        "                     puts the line's name before each output line\n"
        "    --all            print the trace-all lines instead\n"
        "      --wires        a pair's frames marked with their wire: \"> \" the controller's,\n"
        "                     \"< \" the machine's\n"
        "    --timing         print the violations of the time rules as they are found, then\n"
        "                     the Timing window's table of commands (one a line), as CSV\n"
        "  --capture FILE [PORT...]\n"
        "                     record the ports (default 1) into the capture FILE without a\n"
        "                     window, one interface a port, until interrupted (Ctrl+C, SIGTERM\n"
        "                     or SIGHUP); then print the frames and dropped bytes kept.\n"
        "                     - writes the capture to standard output as it comes (the summary\n"
        "                     then goes to standard error)\n"
        "    --pair A B       the two wires of one point-to-point link, heard through a Y-cable:\n"
        "                     A on the controller's wire, B on the machine's; an interface a wire\n"
        "    --parity none    the ports without parity (odd by default)\n"
        "  --ring filesize:KB,duration:SECONDS,files:N\n"
        "                     record captures (Ctrl+R or --capture) as a ring of files, as\n"
        "                     dumpcap's -b: the next file once one reaches KB kilobytes or\n"
        "                     covers SECONDS, keeping only the newest N files; each file is\n"
        "                     named by the moment it began and its number\n"
        "  --help             show this text\n"
        "\n"
        "--decode exits with 0 when the capture was read whole, 1 when it is damaged (what\n"
        "was read before the damage is printed), 2 when it cannot be read at all.\n"
        "--capture exits with 0 once the capture is closed whole (or its reader went away),\n"
        "2 when a port cannot be opened or the capture cannot be written.\n"
        "Neither --decode nor --capture needs a display: both are run by quenlar-cli, which\n"
        "machines that only record can have without the window.\n");
}

}  // namespace commandline
