// The raw-traffic grids and the per-machine tally counts: their look, their resets and the rows a
// frame changed, written from the engine's tables.
#include "app/Zr8a.h"
#include "app/link/StringGrid.h"
#include "app/link/showtable.h"
#include "engine/LineEngine.h"

#include <QLabel>

#include <array>
#include <span>

namespace {

using engine::Table;

struct Format {
    std::span<const int> widths;
    const char* hint;
    bool showHint;
    bool scrolls;
};

constexpr std::array<int, 11> Grid1Widths{16, 13, 12, 20, 20, 20, 17, 20, 20, 20, 93};
constexpr std::array<int, 20> LongWidths{16, 13, 12, 20, 20, 20, 20, 20, 20, 20,
                                         20, 20, 20, 20, 20, 20, 20, 20, 20, 93};
constexpr std::array<int, 4> Grid4Widths{31, 23, 24, 24};
constexpr const char* LongHint = "Long Commands or Long Status Replies";

void applyFormat(StringGrid& grid, const Format& f) {
    for (std::size_t c = 0; c < f.widths.size(); ++c)
        grid.setColWidth(static_cast<int>(c), f.widths[c]);
    grid.setHint(QLatin1String(f.hint), f.showHint);
    grid.setVerticalScrollBarPolicy(f.scrolls ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

// The grid as the table holds it after a reset, the top-left data cell selected.
void resetRawGrid(StringGrid& grid, const Format& f, const engine::TextTable& table) {
    grid.clearCells();
    applyFormat(grid, f);
    showtable::all(grid, table);
    grid.setFixedRows(1);
    grid.setFixedCols(1);
    grid.selectCell(1, 1);
}

}  // namespace

// A raw-traffic grid or the tally counts as the engine reset them: their look, every cell, the
// selection back at the start.
void Tzr8f::showrawreset(engine::Table t) {
    const engine::TextTable& table = Engine->display.table(t);
    switch (t) {
        case Table::grid1:
            resetRawGrid(*grid1, {Grid1Widths, "Short Comands", false, true}, table);
            break;
        case Table::grid2:
            resetRawGrid(*grid2, {LongWidths, LongHint, false, true}, table);
            break;
        case Table::mcngrid:
            resetRawGrid(*mcngrid, {LongWidths, LongHint, false, false}, table);
            break;
        case Table::Grid4:
            applyFormat(*Grid4,
                        {Grid4Widths, "Right Click to select machine to display", true, false});
            Grid4->setFixedCols(0);
            Grid4->setRowSelect(true);
            showtable::all(*Grid4, table);
            Grid4->selectCell(0, 1);
            break;
        default:
            break;
    }
}

void Tzr8f::buildgrid1(const engine::Changes& changed) {
    showtable::rows(*grid1, Engine->display.table(Table::grid1), changed.of(Table::grid1));
}

void Tzr8f::buildgrid2(const engine::Changes& changed) {
    showtable::rows(*grid2, Engine->display.table(Table::grid2), changed.of(Table::grid2));
}

// The monitored machine's tallies and every machine's tally counts.
void Tzr8f::buildmcngrid(const engine::Changes& changed) {
    showtable::rows(*mcngrid, Engine->display.table(Table::mcngrid), changed.of(Table::mcngrid));
    showtable::rows(*Grid4, Engine->display.table(Table::Grid4), changed.of(Table::Grid4));
}

void Tzr8f::clear() {
    Engine->clear();
    refresh();
}

void Tzr8f::clearkeyClick() {
    Engine->clear();
    Engine->clearrx();
    refresh();
}
