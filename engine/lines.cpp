#include "engine/lines.h"

#include <QRegularExpression>

namespace engine {

QString lineName(const capture::Interface& line, int index) {
    if (!line.name.isEmpty()) return line.name;
    return QStringLiteral("line %1").arg(index + 1);
}

QString portName(const capture::Interface& line) {
    static const QRegularExpression port(QStringLiteral("^(COM\\d+)\\b"));
    const QRegularExpressionMatch m = port.match(line.description);
    return m.hasMatch() ? m.captured(1) : QString();
}

std::optional<int> findLine(std::span<const capture::Interface> lines, const QString& name) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int index = static_cast<int>(i);
        const QString port = portName(lines[i]);
        if (lineName(lines[i], index) == name ||
            (!port.isEmpty() && port.compare(name, Qt::CaseInsensitive) == 0))
            return index;
    }
    return std::nullopt;
}

}  // namespace engine
