/*
 * Turns command-line parameters and the program path into start-up values: port numbers, the
 * capture and line to open, the port pair, the program's folder and the port button's caption.
 * Each bad parameter throws an AppError with code 0.
 */
#include "app/startup.h"

#include "serial/AppError.h"

#include <limits>

namespace startup {

std::uint16_t portNumberArgument(const QString& text) {
    bool decimal = false;
    // Base 10 only, so "0x3" or "3a" fails the conversion; "65536" passes it but fails the range
    // check below.
    const qlonglong n = text.toLongLong(&decimal, 10);
    if (!decimal) throw AppError(0, QStringLiteral("'%1' is not a valid integer value").arg(text));
    // A port number wider than 16 bits would otherwise wrap round and open some other port.
    if (n < 0 || n > std::numeric_limits<std::uint16_t>::max()) {
        throw AppError(0, QStringLiteral("'%1' is not a valid port number").arg(text));
    }
    return static_cast<std::uint16_t>(n);
}

bool noPort(const QStringList& args) {
    // Opening a capture counts as starting without a port, since the capture is played instead of
    // one.
    return !args.isEmpty() && (args.first() == QLatin1String(OpenOption) ||
                               args.first() == QLatin1String(NoPortOption));
}

QString openArgument(const QStringList& args) {
    if (args.isEmpty() || args.first() != QLatin1String(OpenOption)) return {};
    if (args.size() < 2 || args.at(1).isEmpty())
        throw AppError(0, QStringLiteral("'%1' needs a capture file").arg(args.first()));
    return args.at(1);
}

QString lineArgument(const QStringList& args) {
    // Without --open a --line is ignored, not rejected; with it, a --line anywhere in the
    // parameters counts.
    if (openArgument(args).isEmpty()) return {};
    const qsizetype at = args.indexOf(QLatin1String(LineOption));
    if (at < 0) return {};
    if (at + 1 >= args.size() || args.at(at + 1).isEmpty())
        throw AppError(0, QStringLiteral("'%1' needs a line's name").arg(args.at(at)));
    return args.at(at + 1);
}

QString programFolder(const QString& programPath, const QString& currentDir) {
    const qsizetype slash = programPath.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) return currentDir;
    // "/usr/bin/quenlar" gives "/usr/bin/", with the slash kept.
    return programPath.left(slash + 1);
}

QString portCaption(std::uint16_t comNumber, std::uint16_t machineWire) {
    if (machineWire != 0) return QStringLiteral("Com%1+%2").arg(comNumber).arg(machineWire);
    return QStringLiteral("Com%1").arg(comNumber);
}

std::optional<std::pair<std::uint16_t, std::uint16_t>> pairArgument(const QStringList& args) {
    if (args.isEmpty() || args.first() != QLatin1String(PairOption)) return std::nullopt;
    // Needs the option and two values; any further parameters are ignored, and each value goes
    // through the decimal port check.
    if (args.size() < 3)
        throw AppError(
            0,
            QStringLiteral("'%1' needs the controller's port and the machine's").arg(args.first()));
    return std::pair{portNumberArgument(args.at(1)), portNumberArgument(args.at(2))};
}

}  // namespace startup
