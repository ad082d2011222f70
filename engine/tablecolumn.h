#pragma once
// Writes a decoded column into a status table, row = bit + 1.
#include "decode/codetable.h"
#include "engine/TextTable.h"

#include <span>

namespace engine {
// Rows without a text keep theirs.
void writeColumn(TextTable& table, int column, const decode::ColumnTexts& texts);
// Every row from 1 on.
void writeColumn(TextTable& table, int column, std::span<const QString> texts);
}  // namespace engine
