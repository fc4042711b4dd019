#pragma once

#include <cstdint>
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
// A text of up to seven bytes, as most figures are, lies in the cell's own eight bytes; longer
// texts lie end to end in one buffer, so such a cell costs its text and eight bytes. Rows move
// without copying text.
class Table {
public:
    static constexpr int kDefaultColumnWidth = 64;

    Table(int colCount = 1, int rowCount = 1);

    int colCount() const { return m_colCount; }
    int rowCount() const { return m_rowCount; }
    void setColCount(int count);
    void setRowCount(int count);

    // The cell's text, valid until the table is next changed.
    std::string_view cell(int col, int row) const;
    // Writes the stored cell, also beyond the counts; `text` may be a cell of this table.
    // Throws Error when the table would hold more than 4 GiB of text.
    void setCell(int col, int row, std::string_view text);
    // Makes room for `cols` by `rows` stored cells and `textBytes` more text, so that
    // filling a large table does not move it again and again.
    void reserve(int cols, int rows, size_t textBytes);
    // Writes cells [0, row] .. [cells.size() - 1, row] at once; stored cells further right stay.
    void setRowCells(int row, std::span<const std::string_view> cells);

    // Row i takes the cells of columns 0 .. colCount - 1 that row order[i] held, for every i
    // below order.size(); `order` is a permutation of those rows. Cells further right stay
    // where they are.
    void reorderRows(const std::vector<int>& order, int colCount);

    // Whether no stored cell, hidden or not, holds text.
    bool isBlank() const;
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
    // Where a cell's text lies in m_text, or, with kInline set in `length`, the text itself:
    // its bytes from the span's first byte, its length in the last.
    struct Span {
        uint32_t offset = 0;
        uint32_t length = 0;
    };
    static constexpr size_t kInlineBytes = sizeof(Span) - 1;
    static constexpr uint32_t kInline = 0x80000000u;

    static bool isInline(const Span& span) { return (span.length & kInline) != 0; }
    // The bytes of the buffer the span holds; none for an inline text.
    static size_t bufferedLength(const Span& span) { return isInline(span) ? 0 : span.length; }
    static void putInline(Span& span, std::string_view text);
    std::string_view textOf(const Span& span) const;

    Span& storedSpan(int col, int row);
    void widen(int storedCols);
    bool holds(std::string_view text) const;
    bool holdsInline(std::string_view text) const;
    void forget(Span& span);
    void makeRoom(size_t bytes);
    void place(Span& span, std::string_view text);
    void compact();

    int m_colCount;
    int m_rowCount;
    int m_storedCols = 0;  // spans per stored row
    int m_storedRows = 0;
    std::vector<Span> m_spans;  // row by row
    std::string m_text;         // every stored text end to end, and the texts overwritten since
    size_t m_unused = 0;        // bytes of m_text that no span points at
    std::vector<int> m_widths;
};

// For NamingPlace: the place "function NAME" of a row whose column 0 holds a function name.
inline auto FunctionAt(const Table& table, int row) {
    return [&table, row] { return "function " + Excerpt(table.cell(0, row)); };
}

}  // namespace tallyforge
