#include "cli/extcapargs.h"

#include <algorithm>
#include <map>
#include <set>

namespace extcap {

namespace {

const QString InterfacePrefix = QStringLiteral("quenlar-com");

// Extcap's steps, and the options that carry a value: extcap's own (a capture filter and the
// control pipes of a toolbar this program has not are taken and left unused) and the dialog's.
const std::set<QString> Steps{"--extcap-interfaces", "--extcap-version", "--extcap-dlts",
                              "--extcap-config", "--capture"};
const std::set<QString> Valued{"--extcap-interface",
                               "--fifo",
                               "--extcap-capture-filter",
                               "--extcap-control-in",
                               "--extcap-control-out",
                               "--parity",
                               "--pair-with"};

// A port number written in decimal, 0 for anything else.
std::uint16_t portNumber(const QString& text) {
    if (text.isEmpty() ||
        !std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }))
        return 0;
    bool ok = false;
    const uint n = text.toUInt(&ok, 10);
    return ok && n <= 0xFFFF ? static_cast<std::uint16_t>(n) : 0;
}

Step stepOf(const std::set<QString>& steps) {
    // Wireshark names one; --extcap-version comes beside --extcap-interfaces.
    for (const auto& [name, step] :
         {std::pair{"--extcap-interfaces", Step::Interfaces}, std::pair{"--capture", Step::Capture},
          std::pair{"--extcap-config", Step::Config}, std::pair{"--extcap-dlts", Step::Dlts},
          std::pair{"--extcap-version", Step::Version}}) {
        if (steps.contains(QLatin1String(name))) return step;
    }
    return Step::Wrong;
}

}  // namespace

bool isCall(const QStringList& args) {
    return std::any_of(args.begin(), args.end(), [](const QString& a) {
        return a.startsWith(QLatin1String("--extcap-")) || a == QLatin1String("--fifo") ||
               a.startsWith(QLatin1String("--fifo="));
    });
}

QString interfaceOf(std::uint16_t port) {
    return InterfacePrefix + QString::number(port);
}

std::uint16_t portOf(const QString& interface) {
    return interface.startsWith(InterfacePrefix) ? portNumber(interface.mid(InterfacePrefix.size()))
                                                 : 0;
}

Args parse(const QStringList& args) {
    Args a;
    // The first thing wrong is told; the fifo is kept whatever is wrong, so that the failure of a
    // capture reaches Wireshark through it.
    const auto wrong = [&a](const QString& message) {
        if (a.message.isEmpty()) a.message = message;
    };
    std::set<QString> steps;
    std::map<QString, QString> values;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const qsizetype eq = args[i].indexOf(QLatin1Char('='));
        const QString name = eq < 0 ? args[i] : args[i].left(eq);
        if (Valued.contains(name) && (eq >= 0 || i + 1 < args.size())) {
            values[name] = eq < 0 ? args[++i] : args[i].mid(eq + 1);
        } else if (Steps.contains(name) && (eq < 0 || name == QLatin1String("--extcap-version"))) {
            steps.insert(name);
        } else {
            wrong(QStringLiteral("unexpected '%1' in an extcap call").arg(args[i]));
        }
    }
    a.fifo = values[QStringLiteral("--fifo")];
    const QString parity = values[QStringLiteral("--parity")];
    if (!parity.isEmpty() && parity != QLatin1String("odd") && parity != QLatin1String("none"))
        wrong(QStringLiteral("--parity is odd or none, not '%1'").arg(parity));
    a.parityNone = parity == QLatin1String("none");
    // Wireshark's dialog may give an option left empty as an empty value.
    if (const QString pair = values[QStringLiteral("--pair-with")]; !pair.isEmpty()) {
        a.pairWith = portNumber(pair);
        if (a.pairWith == 0)
            wrong(QStringLiteral("--pair-with needs a port number, not '%1'").arg(pair));
    }
    if (const auto given = values.find(QStringLiteral("--extcap-interface"));
        given != values.end()) {
        a.port = portOf(given->second);
        if (a.port == 0)
            wrong(QStringLiteral("'%1' is not an interface of quenlar").arg(given->second));
    }

    a.step = stepOf(steps);
    if (a.step == Step::Wrong) wrong(QStringLiteral("an extcap call names no step"));
    if ((a.step == Step::Dlts || a.step == Step::Capture) && a.port == 0)
        wrong(QStringLiteral("--extcap-interface is missing"));
    if (a.step == Step::Capture && a.fifo.isEmpty())
        wrong(QStringLiteral("--capture needs --fifo"));
    if (a.pairWith != 0 && a.pairWith == a.port)
        wrong(QStringLiteral("--pair-with needs the port of the other wire"));
    if (!a.message.isEmpty()) a.step = Step::Wrong;
    return a;
}

}  // namespace extcap
