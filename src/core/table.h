// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/cell_store.h"
#include "core/text.h"

namespace tallyforge {

// A grid of text cells addressed [column, row] from 0. Cells are stored apart from the
// counts: lowering a count hides cells, raising it shows them again. Both counts are at
// least 1, and reading outside them (or an unwritten cell) gives empty text. The texts are
// kept, packed and shared between tables, by a CellStore. Column 0, the row's name, is always
// kept as text; figures in other columns are kept as numbers.
//
// The text of a CellText from cell() is valid while the CellText lives and the table is not
// changed (by any call but setColCount, setRowCount and setColWidth), assigned, moved from or
// destroyed. A text passed back in to write a cell of the same table is read before it would
// move.
class Table {
public:
    static constexpr int kDefaultColumnWidth = 64;

    Table(int colCount = 1, int rowCount = 1);

    int colCount() const { return m_colCount; }
    int rowCount() const { return m_rowCount; }
    void setColCount(int count);
    void setRowCount(int count);

    CellText cell(int col, int row) const {
        return isVisible(col, row) ? m_store.text(indexOf(col, row)) : CellText();
    }
    // Column 0's text, valid as a view from cell() is.
    std::string_view name(int row) const {
        return isVisible(0, row) ? m_store.storedText(indexOf(0, row)) : std::string_view();
    }
    // Writes the stored cell, also beyond the counts.
    // Throws Error when the table would hold more than 1 GiB of text of its own.
    void setCell(int col, int row, std::string_view text);
    // Makes room for `cols` by `rows` stored cells and `textBytes` more text, so that
    // filling a large table does not move it again and again.
    void reserve(int cols, int rows, size_t textBytes);
    // For a table filled a row at a time from a source of `sourceBytes` bytes, called with
    // each row put: once `rowsRead` rows from its first `bytesRead` bytes are in, enough to
    // tell their rate, makes room for the rows of the rest at that rate, with as much text a
    // row as the rows within the count hold.
    void reserveAtReadRate(int rowsRead, uintmax_t bytesRead, uintmax_t sourceBytes);
    // Writes the text of `other`'s cell [otherCol, otherRow]. One that lies in a shared block
    // both tables use is held there without its text being read.
    void copyCell(int col, int row, const Table& other, int otherCol, int otherRow);
    // Writes cells [0, row] .. [cells.size() - 1, row] at once; stored cells further right stay.
    void setRowCells(int row, std::span<const std::string_view> cells);

    // Row i takes the cells of columns 0 .. colCount - 1 that row order[i] held, for every i
    // below order.size(); `order` is a permutation of those rows. Cells further right stay
    // where they are.
    void reorderRows(const std::vector<int>& order, int colCount);

    // A copy whose row i holds the cells of row rows[i], as many rows as `rows` lists, with room
    // for at least `storedCols` columns; texts, counts but the row count, and widths as here.
    Table withRowsInOrder(std::span<const int> rows, int storedCols) const;

    // Whether no stored cell, hidden or not, holds text.
    bool isBlank() const;

    // Moves the longer texts into a shared block, which copies of the table share.
    void shareText();
    // Longer texts written from now on that are cells of `other`'s shared block are held in it
    // rather than copied. Cells held in a block the table used before are copied first.
    void useTextOf(const Table& other);
    // Gives up the texts of its own that no cell holds any more.
    void releaseUnusedText();
    // Takes the cells and counts of `other`; the column widths stay.
    void takeCells(Table&& other);
    // The rows of `tables` (at least one, none of them using a shared block) one below the
    // other, each table's row count of them, with the column count of the last: the table
    // that writing their rows one after the other gives. The widths are the first's.
    static Table Stacked(std::vector<Table>&& tables);

    // Empties every stored cell of the row; the counts stay.
    void clearRow(int row);
    // Empties every stored cell of the column, also rows hidden beyond the row count.
    void clearColumn(int col);
    // Empties every stored cell, also those hidden beyond the counts.
    void clearAll();

    int colWidth(int col) const;
    void setColWidth(int col, int width);

private:
    using Cell = CellStore::Cell;

    // Row i of `to` (rows of `toCols` cells) gets the first `cols` cells of row rows[i] of `from`
    // (rows of `fromCols`; none for a row beyond them), on threads a block of rows each.
    static void copyRows(std::span<const Cell> from, int fromCols, std::span<const int> rows,
                         std::vector<Cell>& to, int toCols, int cols);
    bool isVisible(int col, int row) const {
        return col >= 0 && row >= 0 && col < m_colCount && row < m_rowCount && col < m_storedCols &&
               row < m_storedRows;
    }
    size_t indexOf(int col, int row) const { return static_cast<size_t>(row) * m_storedCols + col; }
    static CellStore::Figures FiguresIn(int col) {
        return col == 0 ? CellStore::Figures::AsText : CellStore::Figures::AsNumbers;
    }
    // The index of the stored cell, which is added when there is none yet.
    size_t storedCell(int col, int row);
    void widen(int storedCols);
    void storeRows(int rows);

    int m_colCount;
    int m_rowCount;
    int m_storedCols = 0;  // cells per stored row
    int m_storedRows = 0;
    CellStore m_store;  // row by row, m_storedCols cells a row
    std::vector<int> m_widths;
};

// For NamingPlace: the place "function NAME" of a row whose column 0 holds a function name.
inline auto FunctionAt(const Table& table, int row) {
    return [&table, row] { return "function " + Excerpt(table.name(row)); };
}

}  // namespace tallyforge
