#pragma once
// A table of texts addressed as (col, row), as a grid shows it: the raw-traffic tables and the
// decoded status tables of one line, kept as data so that a line is analysed without a window.
// It remembers which rows were written since a view last took its marks, and whether it was
// emptied, so that a view redraws only what changed.
#include <QString>

#include <cstdint>
#include <vector>

namespace engine {

class TextTable {
  public:
    // At most MaxRows rows: one mark bit a row.
    static constexpr int MaxRows = 32;
    TextTable(int cols, int rows);

    int ColCount() const { return cols_; }
    int RowCount() const { return rows_; }

    // Reading outside the table gives an empty text; writing there does nothing.
    const QString& cell(int col, int row) const;
    // Returns true when the cell's text changed.
    bool setCell(int col, int row, const QString& text);
    void clearCells();

    struct Marks {
        std::uint32_t rows = 0;  // bit r: row r changed
        bool cleared = false;    // emptied, whatever was written since
        bool any() const { return rows != 0 || cleared; }
    };
    Marks takeMarks();

  private:
    int cols_;
    int rows_;
    std::vector<QString> cells_;
    Marks marks_;
};

}  // namespace engine
