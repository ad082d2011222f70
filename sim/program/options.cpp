/*
 * Turns the command line into SimOptions. Each table entry becomes a QCommandLineOption, with a
 * value name when it takes one. After parsing, each given value is range-checked by number, whole
 * or lateMachines; a bad one leaves a message in the result's error while the remaining options
 * are still read. Checks run in a fixed order and each failure overwrites the message, so only the
 * last failing one is reported. help is set independently of error.
 */
#include "sim/program/options.h"

#include <QCommandLineParser>

namespace sim {

namespace {
// One option: its name without dashes and the placeholder shown for its value.
struct Opt {
    const char* name;
    const char* value;  // nullptr for a switch
};

// Any name missing here is rejected by the parser as unknown. Entries with a value consume the
// next argument.
constexpr Opt Options[] = {
    {"load", "PERCENT"},     {"seed", "N"},
    {"duration", "SECONDS"}, {"machines", "N"},
    {"bit-errors", "RATE"},  {"garbage", "RATE"},
    {"stalls", nullptr},     {"no-controller", nullptr},
    {"hold", nullptr},       {"port", "N"},
    {"fifo", "BYTES"},       {"usb", nullptr},
    {"replay", "FILE"},      {"stats", "FILE"},
    {"log-rx", "FILE"},      {"log-tx", "FILE"},
    {"hunt", nullptr},       {"help", nullptr},
    {"late", "MACHINES:MS"}, {"gap", "MS"},
    {"nak-soon", nullptr},   {"log-times", "FILE"},
    {"two-wire", nullptr},
};

// Accepts text that parses as a double within the inclusive range, and only then writes out, so a
// rejected value leaves the default in place; "150" for --load fails the upper bound.
bool number(const QString& text, double lo, double hi, double& out) {
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || v < lo || v > hi) return false;
    out = v;
    return true;
}

// The same for integers: toInt fails on fractions such as "2.5".
bool whole(const QString& text, int lo, int hi, int& out) {
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < lo || v > hi) return false;
    out = v;
    return true;
}
// "B:12" or "B,C:12": the machines' answers wait MS milliseconds.
bool lateMachines(const QString& text, int machines, TimingFaults& timing) {
    // A colon at the start or no colon at all (indexOf gives -1) both fail, so at least one letter
    // must precede it.
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon <= 0) return false;
    int ms = 0;
    if (!whole(text.mid(colon + 1), 1, 10000, ms)) return false;
    // Each comma-separated name must be a single letter. "B,,C" fails on the empty name.
    for (const QString& name : text.left(colon).split(QLatin1Char(','))) {
        if (name.size() != 1) return false;
        // Lower case is accepted. A digit or other character lands outside 1 to machines and
        // fails.
        const int m = name[0].toUpper().toLatin1() - 'A' + 1;
        if (m < 1 || m > machines) return false;
        // A later --late for the same machine overwrites its delay.
        timing.late[static_cast<std::size_t>(m - 1)] = std::chrono::milliseconds(ms);
    }
    return true;
}
}  // namespace

// The ranges stated here match parseOptions' checks, such as load 1 to 100 and machines 1 to 6.
QString helpText() {
    return QStringLiteral(
        "Usage: quenlar-sim [options]\n"
        "\n"
        "Plays a machine-control bus on a pseudo-terminal: a synchroniser with machines A to F\n"
        "and an edit controller of its own, speaking Sony 9-pin with the extended tallies, at\n"
        "38400 baud line pace. It prints the device and the line QUENLAR_COM1=<device>; start\n"
        "the analyser with that line in its environment (quenlar 1) to analyse the bus.\n"
        "\n"
        "Options:\n"
        "  --load PERCENT     share of the line's capacity to fill, 1 to 100 (default 50); the\n"
        "                     master-position tally and one machine tally go out every 40 ms\n"
        "                     whatever the load\n"
        "  --seed N           seed of every random choice; the same seed plays the same bus\n"
        "                     (default: a fresh seed, printed at the start)\n"
        "  --duration SECONDS run this long, then end (default: until Ctrl+C or SIGTERM)\n"
        "  --machines N       machines on the synchroniser, 1 to 6 (default 6)\n"
        "  --bit-errors RATE  chance per byte, 0 to 1, that noise flips one of its bits\n"
        "  --garbage RATE     chance per frame, 0 to 1, of one to three stray bytes before it\n"
        "  --stalls           now and then (at one frame in a hundred) let frames go as one\n"
        "                     block of more than 30 bytes, as a held-up receiver meets them\n"
        "  --no-controller    no controller of its own: only the analyser speaks, and tallies\n"
        "                     flow only while it keeps cyclic data enabled\n"
        "  --hold             keep the line quiet until SIGUSR1 arrives or Enter is pressed\n"
        "  --hunt             a troubled system: every machine runs, chasing the master; B's\n"
        "                     servo hunts (its sync error swings through lock and out again)\n"
        "                     and C drops out for 4 s of every 20 (\"No Comms\"), then locks\n"
        "                     again\n"
        "  --port N           print QUENLAR_COM<N>=... instead of QUENLAR_COM1 (default 1)\n"
        "  --fifo BYTES       hand each frame on in pieces of at most this many bytes, each\n"
        "                     once its last byte would have come over the wire, as a UART's\n"
        "                     receive FIFO does (8 for a 16550); default 0: each frame at\n"
        "                     once. A far side that reopens within a frame may then start\n"
        "                     in the middle of one\n"
        "  --usb              hand the line on as a USB serial adapter at its default 16 ms\n"
        "                     latency timer does: every 16 ms, in one piece of at most 64\n"
        "                     bytes, whatever has come over the wire by then; not with --fifo\n"
        "  --two-wire         the wiring of a controller cabled straight to its machine, heard\n"
        "                     through a Y-cable: what the controller sends goes on one\n"
        "                     pseudo-terminal, what the machines and the synchroniser send\n"
        "                     on a second, printed as QUENLAR_COM<N>=... and\n"
        "                     QUENLAR_COM<N+1>=... (for quenlar --pair); each wire has its\n"
        "                     own receiver and times, the frames keep their turns; the lines\n"
        "                     of --log-tx and --log-times start with the wire, A or B, and a\n"
        "                     blank; not with --replay\n"
        "  --replay FILE      play the frames and dropped bytes of a trace-all file back onto\n"
        "                     the line, in order, once the far side is open; then stay quiet\n"
        "  --late MACHINES:MS the answers of these machines (letters, as B or B,C) come MS\n"
        "                     ms after the command's last byte instead of the usual 2 ms;\n"
        "                     other frames go in the meantime, the controller waits for the\n"
        "                     answer or gives up after 20 ms; may be given more than once\n"
        "  --gap MS           every 50th frame the bus makes pauses MS ms after its second byte\n"
        "  --nak-soon         every 20th command of the controller that a machine answers is\n"
        "                     refused with a NAK for a bad checksum (11 12 04 27), and the\n"
        "                     controller sends it again 3 ms after the NAK's last byte\n"
        "  --stats FILE       write the final counts there, one key=value a line\n"
        "  --log-rx FILE      write what the far side sent, as trace-all lines\n"
        "  --log-tx FILE      write every chunk put on the line, tagged F (frame), D (frame\n"
        "                     hit by a bit error), G (garbage), S (frame of a stall block) or\n"
        "                     P (replayed chunk)\n"
        "  --log-times FILE   write one line per frame put on the line: \"FIRST LAST TAG HEX\",\n"
        "                     FIRST and LAST the monotonic-clock microseconds (the analyser's\n"
        "                     steady clock) at which its first and last byte were off the\n"
        "                     wire (a stall block or a replayed chunk: when it went to the\n"
        "                     pseudo-terminal), TAG who sent it (ctl, A to F, sync; junk for\n"
        "                     garbage, replay for a replayed chunk) with +late, +gap, +nak,\n"
        "                     +soon, +bad (bit error), +stall as they apply, HEX its bytes\n"
        "                     as upper-case pairs; flushed twice a second and at the end\n"
        "  --help             this text\n"
        "\n"
        "A machine answers a command 2 ms after its last byte, whatever the load: the answer's\n"
        "first byte is off the wire then. The far side gets the bytes as its receiver hands\n"
        "them on: a whole frame once its last byte is off the wire, or the pieces of --fifo or\n"
        "--usb.\n"
        "\n"
        "The far side may be opened and closed as often as you like; nothing is written while\n"
        "it is closed. At the end a line \"stats: frames=... bytes=...\" gives the counts.\n");
}

ParsedOptions parseOptions(const QStringList& args) {
    ParsedOptions result;
    QCommandLineParser parser;
    // Single-dash words such as -load are read as long options instead of a cluster of one-letter
    // switches.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const Opt& o : Options) {
        const QString name = QLatin1String(o.name);
        parser.addOption(o.value != nullptr
                             ? QCommandLineOption(name, QString(), QLatin1String(o.value))
                             : QCommandLineOption(name));
    }
    // An unknown option or a missing value stops here with the parser's own message, leaving every
    // option at its default.
    if (!parser.parse(args)) {
        result.error = parser.errorText();
        return result;
    }
    // Positional arguments are not taken; only the first one is named in the message.
    if (!parser.positionalArguments().isEmpty()) {
        result.error =
            QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments()[0]);
        return result;
    }
    result.help = parser.isSet(QStringLiteral("help"));
    SimOptions& o = result.options;
    // The message quotes the raw text given, such as "--load wants a percentage from 1 to 100, not
    // '150'".
    const auto fail = [&](const char* name, const char* range) {
        result.error =
            QStringLiteral("--%1 wants %2, not '%3'")
                .arg(QLatin1String(name), QLatin1String(range), parser.value(QLatin1String(name)));
    };
    const auto get = [&](const char* name) { return parser.value(QLatin1String(name)); };
    const auto has = [&](const char* name) { return parser.isSet(QLatin1String(name)); };

    // Each check runs only when its option was given, so absent options keep the SimOptions
    // defaults.
    if (has("load") && !number(get("load"), 1, 100, o.load))
        fail("load", "a percentage from 1 to 100");
    if (has("duration") && !number(get("duration"), 0, 1e7, o.duration))
        fail("duration", "a number of seconds");
    // machines is settled before --late is parsed below, so --late's letters are limited by the
    // count given, or by the default.
    if (has("machines") && !whole(get("machines"), 1, 6, o.machines)) fail("machines", "1 to 6");
    if (has("bit-errors") && !number(get("bit-errors"), 0, 1, o.bitErrors))
        fail("bit-errors", "a rate from 0 to 1");
    if (has("garbage") && !number(get("garbage"), 0, 1, o.garbage))
        fail("garbage", "a rate from 0 to 1");
    if (has("port") && !whole(get("port"), 1, 9999, o.port)) fail("port", "a port number from 1");
    if (has("fifo") && !whole(get("fifo"), 0, 64, o.fifo)) fail("fifo", "0 to 64 bytes");
    // The seed takes any whole number a 64-bit unsigned value holds; a fractional text fails.
    if (has("seed")) {
        bool ok = false;
        const qulonglong s = get("seed").toULongLong(&ok);
        if (ok) {
            o.seed = s;
        } else {
            fail("seed", "a whole number");
        }
    }
    o.usb = has("usb");
    // --fifo 0 counts as absent here, so it may go with --usb.
    if (o.usb && o.fifo != 0)
        result.error = QStringLiteral("--usb and --fifo cannot be given together");
    o.twoWire = has("two-wire");
    if (o.twoWire && has("replay"))
        result.error = QStringLiteral(
            "--two-wire and --replay cannot be given together: a trace-all has one line");
    // Switches and file paths need no checking. A path option not given yields an empty string,
    // which writeStats treats as no file.
    o.stalls = has("stalls");
    o.controller = !has("no-controller");
    o.hold = has("hold");
    o.hunt = has("hunt");
    o.replay = get("replay");
    o.statsFile = get("stats");
    o.logRx = get("log-rx");
    o.logTx = get("log-tx");
    o.logTimes = get("log-times");
    // Each --late is applied in turn. A bad one sets the error while the others still apply, and
    // the message names the highest letter allowed: D with 4 machines.
    for (const QString& late : parser.values(QStringLiteral("late"))) {
        if (!lateMachines(late, o.machines, o.timing))
            result.error = QStringLiteral(
                               "--late wants machine letters A to %1 and milliseconds from 1 to "
                               "10000, as B:12 or B,C:12, not '%2'")
                               .arg(QLatin1Char(static_cast<char>('A' + o.machines - 1)))
                               .arg(late);
    }
    int gap = 0;
    // --gap 0 is refused. Leaving --gap out keeps timing.gap at 0, which means no pauses.
    if (has("gap")) {
        if (whole(get("gap"), 1, 10000, gap)) {
            o.timing.gap = std::chrono::milliseconds(gap);
        } else {
            fail("gap", "milliseconds from 1 to 10000");
        }
    }
    o.timing.nakSoon = has("nak-soon");
    return result;
}

}  // namespace sim
