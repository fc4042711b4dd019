#pragma once

#include <string>
#include <vector>

namespace tallyforge {

// A grid of text cells addressed [column, row] from 0. Cells are stored apart from the
// counts: lowering a count hides cells, raising it shows them again. Both counts are at
// least 1, and reading outside them (or an unwritten cell) gives empty text.
class Table {
public:
    static constexpr int kDefaultColumnWidth = 64;

    Table(int colCount = 1, int rowCount = 1);

    int colCount() const { return m_colCount; }
    int rowCount() const { return m_rowCount; }
    void setColCount(int count);
    void setRowCount(int count);

    const std::string& cell(int col, int row) const;
    // Writes the stored cell, also beyond the counts.
    void setCell(int col, int row, std::string text);
    // Writes cells [0, row] .. [cells.size() - 1, row] at once; stored cells further right stay.
    void setRowCells(int row, std::vector<std::string> cells);
    // Row i takes the cells of columns 0 .. colCount - 1 that row order[i] held, for every i
    // below order.size(); `order` is a permutation of those rows. Cells further right stay
    // where they are. No text is copied.
    void reorderRows(const std::vector<int>& order, int colCount);

    // Empties every stored cell of the row; the counts stay.
    void clearRow(int row);
    // Empties every stored cell of the column, also rows hidden beyond the row count.
    void clearColumn(int col);
    // Empties every stored cell, also those hidden beyond the counts.
    void clearAll();

    int colWidth(int col) const;
    void setColWidth(int col, int width);

private:
    void swapCells(int rowA, int rowB, int colCount);

    int m_colCount;
    int m_rowCount;
    std::vector<std::vector<std::string>> m_rows;  // m_rows[row][col], grown on write
    std::vector<int> m_widths;
};

}  // namespace tallyforge
