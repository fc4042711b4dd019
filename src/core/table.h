#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/text.h"

namespace tallyforge {

// A grid of text cells addressed [column, row] from 0. Cells are stored apart from the
// counts: lowering a count hides cells, raising it shows them again. Both counts are at
// least 1, and reading outside them (or an unwritten cell) gives empty text.
//
// A cell is four bytes. Texts of up to seven bytes, as figures are, are kept once per table
// however many cells hold them; longer texts lie end to end in one buffer, each after its
// length. Rows move without copying text. A table's longer texts can be made a shared block,
// which copies of the table and tables told to use it hold instead of copies of the texts.
class Table {
public:
    static constexpr int kDefaultColumnWidth = 64;

    Table(int colCount = 1, int rowCount = 1);

    int colCount() const { return m_colCount; }
    int rowCount() const { return m_rowCount; }
    void setColCount(int count);
    void setRowCount(int count);

    // The cell's text: one of up to seven bytes, or one in the shared block, stays valid until
    // the table is cleared or replaced whole, any other until the table is next changed.
    std::string_view cell(int col, int row) const;
    // Writes the stored cell, also beyond the counts; `text` may be a cell of this table.
    // Throws Error when the table would hold more than 1 GiB of text of its own.
    void setCell(int col, int row, std::string_view text);
    // Makes room for `cols` by `rows` stored cells and `textBytes` more text, so that
    // filling a large table does not move it again and again.
    void reserve(int cols, int rows, size_t textBytes);
    // Makes room for `rows` stored rows of the visible columns, and for as much more text a row
    // as the rows within the count hold now.
    void reserveRowsLikeThese(int rows);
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

    // Empties every stored cell of the row; the counts stay.
    void clearRow(int row);
    // Empties every stored cell of the column, also rows hidden beyond the row count.
    void clearColumn(int col);
    // Empties every stored cell, also those hidden beyond the counts.
    void clearAll();

    int colWidth(int col) const;
    void setColWidth(int col, int width);

private:
    // 0 for an empty cell; with kShort set, the index of a short text; else one more than
    // where the cell's text begins (its length first, seven bits to a byte): with kShared set
    // in m_shared, without in m_text.
    using Cell = uint32_t;
    static constexpr Cell kShort = 0x80000000u;
    static constexpr Cell kShared = 0x40000000u;
    static constexpr size_t kShortBytes = 7;

    // Row i of `to` (rows of `toCols` cells) gets the first `cols` cells of row rows[i] of `from`
    // (rows of `fromCols`; none for a row beyond them), on threads a block of rows each.
    static void copyRows(const std::vector<Cell>& from, int fromCols, std::span<const int> rows,
                         std::vector<Cell>& to, int toCols, int cols);
    Cell& storedCell(int col, int row);
    void widen(int storedCols);
    std::string_view shortText(Cell cell) const;
    std::string_view longText(Cell cell) const;
    static bool isOwnLong(Cell cell);
    static bool isSharedLong(Cell cell);
    Cell sharedCellFor(std::string_view text) const;
    void copySharedCells();
    std::string_view textOf(Cell cell) const;
    Cell shortCell(std::string_view text);
    void growShortIndex();
    bool holds(std::string_view text) const;
    void forget(Cell& cell);
    void makeRoom(size_t bytes);
    Cell place(std::string_view text);
    Cell cellFor(std::string_view text);
    void compact();

    int m_colCount;
    int m_rowCount;
    int m_storedCols = 0;  // cells per stored row
    int m_storedRows = 0;
    std::vector<Cell> m_cells;                    // row by row
    std::string m_text;                           // every longer text, and the texts overwritten since
    size_t m_unused = 0;                          // bytes of m_text that no cell points at
    std::shared_ptr<const std::string> m_shared;  // never changed while shared
    // The short texts, each in the bytes of one element with its length in the last; a deque,
    // so that they never move.
    std::deque<uint64_t> m_shortTexts;
    std::vector<uint64_t> m_shortKeys;   // the same, for looking them up
    std::vector<uint32_t> m_shortIndex;  // open addressing: 0 or 1 + an index in m_shortTexts
    int m_shortIndexBits = 0;
    std::vector<int> m_widths;
};

// For NamingPlace: the place "function NAME" of a row whose column 0 holds a function name.
inline auto FunctionAt(const Table& table, int row) {
    return [&table, row] { return "function " + Excerpt(table.cell(0, row)); };
}

}  // namespace tallyforge
