// The raw-traffic tables and the per-machine tally counts: their headers and presets, their
// resets, and the reset of all tables.
#include "engine/LineEngine.h"
#include "link/tallycodes.h"

#include <array>
#include <span>
#include <string_view>

namespace engine {

namespace {

constexpr std::array<std::string_view, 11> Grid1Headers{"Ct", "C",  "1",  "C2", "00",     "01",
                                                        "02", "03", "04", "05", "Command"};
constexpr std::array<std::string_view, 20> Grid2Headers{
    "Ct", "C",  "1",  "C2", "00", "01", "02", "03", "04", "05",
    "06", "07", "08", "09", "0A", "0B", "0C", "0D", "0E", "Long Cmd/Tally"};
constexpr std::array<std::string_view, 20> McnGridHeaders{
    "Ct", "C",  "1",  "C2", "00", "01", "02", "03", "04", "05",
    "06", "07", "08", "09", "0A", "0B", "0C", "0D", "0E", "Machine Tally"};
constexpr std::array<std::string_view, 4> Grid4Headers{"Port", "S", "O", "D"};
constexpr std::array<std::string_view, 7> Ports{"A", "B", "C", "D", "E", "F", "Gen"};

// The extended replies whose rows are there before they first arrive: the kind in column 4,
// the name in the last column.
struct Preset {
    int row;
    std::uint8_t kind;
    std::string_view name;
};
namespace kind = proto::tallykind;
constexpr std::array<Preset, 1> Grid2Presets{{{1, kind::MasterPosition, "Master Position"}}};
constexpr std::array<Preset, 5> McnGridPresets{{{1, kind::MachineStatus, "Mcn Status"},
                                                {2, kind::MachineOffset, "Mcn Offset"},
                                                {3, kind::MachineDetails, "Mcn Details"},
                                                {4, kind::MachineReady, "Ready Data"},
                                                {5, kind::MachineRecord, "Record Data"}}};

QString text(std::string_view s) {
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

void writeHeaders(TextTable& grid, std::span<const std::string_view> headers) {
    for (std::size_t c = 0; c < headers.size(); ++c)
        grid.setCell(static_cast<int>(c), 0, text(headers[c]));
}

// Empties the table, writes its header row and presets and zeroes every count.
void resetRawGrid(TextTable& grid, std::span<const std::string_view> headers,
                  std::span<const Preset> presets) {
    grid.clearCells();
    writeHeaders(grid, headers);
    const int nameColumn = grid.ColCount() - 1;
    for (const Preset& p : presets) {
        grid.setCell(1, p.row, frame::hex1(static_cast<std::uint8_t>(proto::group::Reply)));
        grid.setCell(2, p.row, QStringLiteral("X"));
        grid.setCell(3, p.row, frame::hex2(proto::Extended));
        grid.setCell(4, p.row, frame::hex2(p.kind));
        grid.setCell(nameColumn, p.row, text(p.name));
    }
    for (int r = 1; r < grid.RowCount(); ++r) grid.setCell(0, r, QStringLiteral("0"));
}

}  // namespace

void LineEngine::grid1init() {
    resetRawGrid(display.table(Table::grid1), Grid1Headers, {});
}

void LineEngine::grid2init() {
    resetRawGrid(display.table(Table::grid2), Grid2Headers, Grid2Presets);
}

void LineEngine::mcngridinit() {
    resetRawGrid(display.table(Table::mcngrid), McnGridHeaders, McnGridPresets);
}

// Every cell is written again, so emptying first only tells a view that the table was reset.
void LineEngine::grid4init() {
    TextTable& grid = display.table(Table::Grid4);
    grid.clearCells();
    writeHeaders(grid, Grid4Headers);
    for (std::size_t i = 0; i < Ports.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        grid.setCell(0, row, text(Ports[i]));
        for (int col = 1; col <= 3; ++col) grid.setCell(col, row, QStringLiteral("0"));
    }
}

void LineEngine::clear() {
    grid1init();
    grid2init();
    grid4init();
    mcngridinit();
    edpresetinit();
    mcnstatinit();
    // The letter says machine A, as the cyclic tallies' selection does; the monitored machine
    // agrees with them.
    display.setText(Text::MonMcn, QStringLiteral("A"));
    MonMcn = 1;
    sysstatinit();
    display.setText(Text::command, QString());
}

}  // namespace engine
