/*
 * Groups a capture's interfaces into lines and resolves the names users give those lines.
 * beginsLine holds the one grouping rule: a Machine wire directly after a Controller wire joins
 * the line before it. lineOf, lineName and findLine are all built on that rule. An interface
 * without a device name is called "line N", with N counting from 1.
 */
#include "engine/lines.h"

#include <QRegularExpression>

namespace engine {

namespace {
const capture::Interface& at(std::span<const capture::Interface> interfaces, int i) {
    return interfaces[static_cast<std::size_t>(i)];
}
QString deviceOf(std::span<const capture::Interface> interfaces, int i) {
    const capture::Interface& line = at(interfaces, i);
    return line.name.isEmpty() ? QStringLiteral("line %1").arg(i + 1) : line.name;
}
}  // namespace

bool beginsLine(std::span<const capture::Interface> interfaces, int interface) {
    return !(interface > 0 && at(interfaces, interface).wire == Wire::Machine &&
             at(interfaces, interface - 1).wire == Wire::Controller);
}

int lineOf(std::span<const capture::Interface> interfaces, int interface) {
    return beginsLine(interfaces, interface) ? interface : interface - 1;
}

QString lineName(std::span<const capture::Interface> interfaces, int interface) {
    // The bound check comes first, so beginsLine is never asked about an index past the span's
    // end.
    const bool pair = interface + 1 < static_cast<int>(interfaces.size()) &&
                      !beginsLine(interfaces, interface + 1);
    return pair ? deviceOf(interfaces, interface) + QLatin1Char('+') +
                      deviceOf(interfaces, interface + 1)
                : deviceOf(interfaces, interface);
}

QString portName(const capture::Interface& line) {
    // Matches only at the start of the description, and the word boundary rejects "COM33x"
    // outright rather than taking "COM3".
    static const QRegularExpression port(QStringLiteral("^(COM\\d+)\\b"));
    const QRegularExpressionMatch m = port.match(line.description);
    return m.hasMatch() ? m.captured(1) : QString();
}

std::optional<int> findLine(std::span<const capture::Interface> interfaces, const QString& name) {
    for (int i = 0; i < static_cast<int>(interfaces.size()); ++i) {
        const QString port = portName(at(interfaces, i));
        const bool named = deviceOf(interfaces, i) == name ||
                           (!port.isEmpty() && port.compare(name, Qt::CaseInsensitive) == 0);
        // Interfaces are tried in order and the first hit wins, so a name shared by two interfaces
        // resolves to the earlier one. A machine wire's own name is mapped back to its
        // controller's line by lineOf.
        if (named || (beginsLine(interfaces, i) && lineName(interfaces, i) == name))
            return lineOf(interfaces, i);
    }
    return std::nullopt;
}

}  // namespace engine
