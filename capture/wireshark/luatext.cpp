/*
 * Turns names and codes into lines of Lua source: string literals that stay plain ASCII, hex
 * codes, decimal numbers, and tables with one indented row per code.
 */
#include "capture/wireshark/luatext.h"

#include <limits>

namespace dissector {

namespace {
// 256, the byte values luaByteTable asks textOf about.
constexpr int ByteValues = std::numeric_limits<std::uint8_t>::max() + 1;

QString row(int code, const QString& text) {
    return QStringLiteral("  [%1] = %2,\n").arg(luaHex(code), luaString(text));
}
}  // namespace

QString luaString(const QString& text) {
    // Decimal escapes for everything outside printable ASCII keep the file plain ASCII.
    QString out = QStringLiteral("\"");
    // Works on the UTF-8 bytes, so é comes out as \195\169.
    for (const char c : text.toUtf8()) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '"' || byte == '\\') {
            out += QLatin1Char('\\');
            out += QLatin1Char(static_cast<char>(byte));
        } else if (byte < ' ' || byte > '~') {
            // Always three digits, because Lua's decimal escape takes up to three: a newline
            // before the digit 1 becomes \0101, where \101 would read as a different single
            // character.
            out += QStringLiteral("\\%1").arg(byte, 3, 10, QLatin1Char('0'));
        } else {
            out += QLatin1Char(static_cast<char>(byte));
        }
    }
    return out + QLatin1Char('"');
}

QString luaHex(int code) {
    // At least two uppercase hex digits: 10 gives 0x0A, and 160 gives 0xA0.
    return QStringLiteral("0x") + QStringLiteral("%1").arg(code, 2, 16, QLatin1Char('0')).toUpper();
}

QString luaConstant(const QString& name, int code) {
    return QStringLiteral("Q.%1 = %2\n").arg(name, luaHex(code));
}

QString luaNumber(const QString& name, std::int64_t value) {
    return QStringLiteral("Q.%1 = %2\n").arg(name).arg(value);
}

QString luaTable(const QString& name, std::span<const decode::CodeName> table) {
    QString out = QStringLiteral("Q.%1 = {\n").arg(name);
    for (const decode::CodeName& r : table) out += row(r.code, decode::text(r.name));
    return out + QStringLiteral("}\n");
}

QString luaByteTable(const QString& name,
                     const std::function<std::optional<QString>(std::uint8_t)>& textOf) {
    QString out = QStringLiteral("Q.%1 = {\n").arg(name);
    for (int code = 0; code < ByteValues; ++code) {
        if (const auto text = textOf(static_cast<std::uint8_t>(code))) out += row(code, *text);
    }
    return out + QStringLiteral("}\n");
}

}  // namespace dissector
