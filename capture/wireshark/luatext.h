#pragma once
// Lua source text for the generated dissector: quoted strings and code-to-text tables, one
// `[0xNN] = "text",` line a code so that the generated file reads (and diffs) as a table.
#include "decode/codetable.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace dissector {

// A Lua string literal holding `text` as UTF-8.
QString luaString(const QString& text);

// "0xA0".
QString luaHex(int code);

// `Q.<name> = 0xNN` for one code of the vocabulary.
QString luaConstant(const QString& name, int code);

// `Q.<name> = n` for a count or a place, in decimal.
QString luaNumber(const QString& name, std::int64_t value);

// `Q.<name> = { [code] = "name", ... }` from a name table.
QString luaTable(const QString& name, std::span<const decode::CodeName> table);

// `Q.<name> = { ... }` with a row for every byte value that `textOf` names.
QString luaByteTable(const QString& name,
                     const std::function<std::optional<QString>(std::uint8_t)>& textOf);

}  // namespace dissector
