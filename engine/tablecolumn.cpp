/*
 * Copies texts into one table column, entry i landing on row i + 1; the first overload leaves rows
 * whose entry has no text unchanged.
 */
#include "engine/tablecolumn.h"

namespace engine {

void writeColumn(TextTable& table, int column, const decode::ColumnTexts& texts) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (texts[i]) table.setCell(column, static_cast<int>(i) + 1, *texts[i]);
    }
}

void writeColumn(TextTable& table, int column, std::span<const QString> texts) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
        table.setCell(column, static_cast<int>(i) + 1, texts[i]);
    }
}

}  // namespace engine
