#pragma once
// A grid written from the engine's table that it shows: the whole of it, or the rows that changed.
#include "engine/TextTable.h"

class StringGrid;

namespace showtable {

void all(StringGrid& grid, const engine::TextTable& table);
void rows(StringGrid& grid, const engine::TextTable& table, const engine::TextTable::Marks& marks);

}  // namespace showtable
