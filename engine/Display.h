#pragma once
// What the windows show of one line, as data: the tables and the texts the analysis writes, each
// named after the grid or label that shows it. The engine writes them; a view takes the changes
// and writes its widgets from them, and a line analysed without a window keeps them all the same.
#include "engine/TextTable.h"

#include <QString>

#include <array>
#include <cstdint>

namespace engine {

enum class Table : std::uint8_t { grid1, grid2, mcngrid, Grid4, edpreset, statgrid, SysStatSGrid };
inline constexpr std::size_t TableCount = 7;

struct TableSize {
    int cols;
    int rows;
};
// Columns and rows, by Table.
inline constexpr std::array<TableSize, TableCount> TableSizes{
    {{11, 24}, {20, 10}, {20, 8}, {4, 8}, {15, 4}, {5, 9}, {2, 8}}};
constexpr TableSize sizeOf(Table t) {
    return TableSizes[static_cast<std::size_t>(t)];
}

enum class Text : std::uint8_t {
    MonMcn,  // the monitored machine's letter
    mcnid,
    SonyID,
    tally,
    Mcnpos,
    mcnoff,
    mcnsuboff,
    RecTrks,
    SyncError,
    Position,
    MastMcn,
    CurrMcn,
    command,
    ErrorMsg,     // with its alarm colour
    aciaerr,      // the count of dropped bytes
    aciaerrHint,  // the bytes lost before they could be read
    tracecount,
};
inline constexpr std::size_t TextCount = 17;

// What changed since a view last took the changes.
struct Changes {
    std::array<TextTable::Marks, TableCount> tables{};
    std::uint32_t texts = 0;  // bit per Text

    const TextTable::Marks& of(Table t) const { return tables[static_cast<std::size_t>(t)]; }
    bool has(Text t) const { return (texts & (1u << static_cast<unsigned>(t))) != 0; }
};

class Display {
  public:
    Display();

    TextTable& table(Table t) { return tables_[static_cast<std::size_t>(t)]; }
    const TextTable& table(Table t) const { return tables_[static_cast<std::size_t>(t)]; }

    const QString& text(Text t) const { return texts_[static_cast<std::size_t>(t)]; }
    void setText(Text t, const QString& text);
    // The system error's label is red while an error is shown.
    bool errorAlarm() const { return errorAlarm_; }
    void setErrorAlarm(bool alarm);

    Changes takeChanges();

  private:
    void mark(Text t) { changedTexts_ |= 1u << static_cast<unsigned>(t); }

    std::array<TextTable, TableCount> tables_;
    std::array<QString, TextCount> texts_;
    bool errorAlarm_ = false;
    std::uint32_t changedTexts_ = 0;
};

}  // namespace engine
