/*
 * Writes an engine table into a grid, either every row or only the rows a change mask marks, each
 * row copied column by column.
 */
#include "app/link/showtable.h"

#include "app/link/StringGrid.h"

#include <bit>

namespace showtable {

namespace {
void row(StringGrid& grid, const engine::TextTable& table, int r) {
    for (int c = 0; c < table.ColCount(); ++c) grid.setCell(c, r, table.cell(c, r));
}
}  // namespace

void all(StringGrid& grid, const engine::TextTable& table) {
    for (int r = 0; r < table.RowCount(); ++r) row(grid, table, r);
}

void rows(StringGrid& grid, const engine::TextTable& table, const engine::TextTable::Marks& marks) {
    // Each pass clears the lowest set bit, so a mask of 0b1010 writes row 1, then row 3, then
    // stops at zero.
    for (std::uint32_t left = marks.rows; left != 0; left &= left - 1) {
        row(grid, table, std::countr_zero(left));
    }
}

}  // namespace showtable
