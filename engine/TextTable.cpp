/*
 * Keeps a fixed grid of texts row-major in one vector; each write that changes a cell sets its
 * row's bit, emptying sets a flag, and takeMarks hands both to a view and resets them.
 */
#include "engine/TextTable.h"

namespace engine {

namespace {
const QString Empty;
}

TextTable::TextTable(int cols, int rows)
    : cols_(cols), rows_(rows), cells_(static_cast<std::size_t>(cols * rows)) {
    Q_ASSERT(rows <= MaxRows);
}

const QString& TextTable::cell(int col, int row) const {
    // Out-of-range reads return a shared static empty text, so the returned reference stays valid.
    if (col < 0 || row < 0 || col >= cols_ || row >= rows_) return Empty;
    return cells_[static_cast<std::size_t>(row * cols_ + col)];
}

bool TextTable::setCell(int col, int row, const QString& text) {
    if (col < 0 || row < 0 || col >= cols_ || row >= rows_) return false;
    QString& cell = cells_[static_cast<std::size_t>(row * cols_ + col)];
    if (cell == text) return false;
    cell = text;
    // Row 31 is the highest bit a 32-bit mask holds, which is why the constructor asserts MaxRows.
    marks_.rows |= 1u << row;
    return true;
}

void TextTable::clearCells() {
    for (QString& c : cells_) c.clear();
    marks_.cleared = true;
}

TextTable::Marks TextTable::takeMarks() {
    const Marks taken = marks_;
    marks_ = {};
    return taken;
}

}  // namespace engine
