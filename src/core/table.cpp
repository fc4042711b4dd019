// SPDX-License-Identifier: MIT
#include "core/table.h"

#include <algorithm>
#include <climits>

#include "core/parallel.h"

namespace tallyforge {

Table::Table(int colCount, int rowCount)
    : m_colCount(std::max(1, colCount)), m_rowCount(std::max(1, rowCount)) {}

void Table::setColCount(int count) {
    m_colCount = std::max(1, count);
}

void Table::setRowCount(int count) {
    m_rowCount = std::max(1, count);
}

bool Table::isBlank() const {
    return m_store.isBlank();
}

// Lays the cells out `storedCols` to a row.
void Table::widen(int storedCols) {
    const std::span<const Cell> stored = m_store.cells();
    std::vector<Cell> cells(static_cast<size_t>(m_storedRows) * storedCols);
    for (int row = 0; row < m_storedRows; ++row) {
        std::copy_n(stored.begin() + static_cast<std::ptrdiff_t>(row) * m_storedCols, m_storedCols,
                    cells.begin() + static_cast<std::ptrdiff_t>(row) * storedCols);
    }
    m_store.arrange(std::move(cells));
    m_storedCols = storedCols;
}

void Table::storeRows(int rows) {
    m_storedRows = rows;
    m_store.grow(static_cast<size_t>(m_storedRows) * m_storedCols);
}

void Table::reserve(int cols, int rows, size_t textBytes) {
    if (cols > m_storedCols) {
        widen(cols);
    }
    if (rows > m_storedRows) {
        storeRows(rows);
    }
    m_store.reserveText(textBytes);
}

void Table::reserveAtReadRate(int rowsRead, uintmax_t bytesRead, uintmax_t sourceBytes) {
    constexpr int kSampleRows = 4096;
    if (rowsRead != kSampleRows || bytesRead == 0 || bytesRead >= sourceBytes) {
        return;
    }
    // A little more than the rate gives, so that a rest of slightly longer rows does not make
    // the table grow once more; never more cells than the source has bytes, whatever its first
    // rows were like.
    const double atRate = static_cast<double>(rowsRead) * static_cast<double>(sourceBytes) /
                          static_cast<double>(bytesRead) * 1.02;
    const double mostRows = static_cast<double>(sourceBytes) / (4.0 * m_colCount);
    const int rows = static_cast<int>(std::min({atRate, mostRows, double{INT_MAX}}));
    if (rows <= m_rowCount) {
        return;
    }
    const size_t textPerRow = m_store.ownTextBytes() / static_cast<size_t>(m_rowCount);
    if (m_colCount > m_storedCols) {
        widen(m_colCount);
    }
    // Room only: the rate of the first rows can be far from the rest's, and rows made empty
    // up front would take memory that the rows of a shorter file never use.
    m_store.reserveCells(static_cast<size_t>(rows) * static_cast<size_t>(m_storedCols));
    m_store.reserveText(textPerRow * static_cast<size_t>(rows - m_rowCount));
}

size_t Table::storedCell(int col, int row) {
    if (col >= m_storedCols) {
        // Room for the visible columns at once, so that a row written cell by cell widens once.
        widen(std::max(col + 1, m_colCount));
    }
    if (row >= m_storedRows) {
        // Rows come one by one as a file is read; the store makes room for many at a time.
        storeRows(row + 1);
    }
    return indexOf(col, row);
}

void Table::setCell(int col, int row, std::string_view text) {
    if (col < 0 || row < 0 || (text.empty() && (col >= m_storedCols || row >= m_storedRows))) {
        return;
    }
    m_store.write(storedCell(col, row), text, FiguresIn(col));
}

void Table::copyCell(int col, int row, const Table& other, int otherCol, int otherRow) {
    if (col < 0 || row < 0) {
        return;
    }
    if (!other.isVisible(otherCol, otherRow) || other.m_store.isEmpty(other.indexOf(otherCol, otherRow))) {
        setCell(col, row, {});
        return;
    }
    m_store.copy(storedCell(col, row), other.m_store, other.indexOf(otherCol, otherRow), FiguresIn(col));
}

void Table::setRowCells(int row, std::span<const std::string_view> cells) {
    if (row < 0 || cells.empty()) {
        return;
    }
    storedCell(static_cast<int>(cells.size()) - 1, row);
    m_store.write(indexOf(0, row), cells, FiguresIn(0));
}

void Table::copyRows(std::span<const Cell> from, int fromCols, std::span<const int> rows,
                     std::vector<Cell>& to, int toCols, int cols) {
    constexpr size_t kBlockRows = 1 << 14;
    const size_t fromRows = fromCols > 0 ? from.size() / static_cast<size_t>(fromCols) : 0;
    ParallelFor((rows.size() + kBlockRows - 1) / kBlockRows, [&](size_t block) {
        const size_t end = std::min(rows.size(), (block + 1) * kBlockRows);
        for (size_t i = block * kBlockRows; i < end; ++i) {
            const size_t row = static_cast<size_t>(rows[i]);
            if (row < fromRows) {
                std::copy_n(from.begin() + static_cast<std::ptrdiff_t>(row * fromCols), cols,
                            to.begin() + static_cast<std::ptrdiff_t>(i * toCols));
            }
        }
    });
}

void Table::reorderRows(const std::vector<int>& order, int colCount) {
    const int cols = std::min(colCount, m_storedCols);
    if (order.empty() || cols <= 0) {
        return;
    }
    if (static_cast<int>(order.size()) > m_storedRows) {
        storeRows(static_cast<int>(order.size()));
    }
    // Into a new layout; the cells further right stay.
    const std::span<const Cell> stored = m_store.cells();
    std::vector<Cell> cells(stored.begin(), stored.end());
    copyRows(stored, m_storedCols, order, cells, m_storedCols, cols);
    m_store.arrange(std::move(cells));
    // Texts in row order again, so that reading the rows in turn reads the buffer in turn.
    m_store.compact();
}

Table Table::withRowsInOrder(std::span<const int> rows, int storedCols) const {
    Table copy(m_colCount, static_cast<int>(rows.size()));
    copy.m_storedCols = std::max(storedCols, m_storedCols);
    copy.m_storedRows = static_cast<int>(rows.size());
    std::vector<Cell> cells(rows.size() * static_cast<size_t>(copy.m_storedCols), 0);
    copyRows(m_store.cells(), m_storedCols, rows, cells, copy.m_storedCols, m_storedCols);
    copy.m_store = m_store.withCells(std::move(cells));
    copy.m_widths = m_widths;
    return copy;
}

void Table::shareText() {
    m_store.shareText();
}

void Table::useTextOf(const Table& other) {
    m_store.useTextOf(other.m_store);
}

void Table::releaseUnusedText() {
    m_store.releaseUnusedText();
}

void Table::takeCells(Table&& other) {
    m_colCount = other.m_colCount;
    m_rowCount = other.m_rowCount;
    m_storedCols = other.m_storedCols;
    m_storedRows = other.m_storedRows;
    m_store = std::move(other.m_store);
}

Table Table::Stacked(std::vector<Table>&& tables) {
    Table stacked = std::move(tables.front());
    int cols = stacked.m_storedCols;
    // Rows from files, which hold at most 1 GiB each.
    int rows = stacked.m_rowCount;
    size_t textBytes = 0;
    for (size_t i = 1; i < tables.size(); ++i) {
        cols = std::max(cols, tables[i].m_storedCols);
        rows += tables[i].m_rowCount;
        textBytes += tables[i].m_store.ownTextBytes();
    }
    stacked.reserve(cols, rows, textBytes);
    for (size_t i = 1; i < tables.size(); ++i) {
        Table& table = tables[i];
        stacked.m_store.adopt(table.m_store);
        const std::span<const Cell> cells = table.m_store.cells();
        for (int row = 0; row < std::min(table.m_rowCount, table.m_storedRows); ++row) {
            stacked.m_store.setCells(stacked.indexOf(0, stacked.m_rowCount + row),
                                     cells.subspan(table.indexOf(0, row), table.m_storedCols));
        }
        stacked.m_rowCount += table.m_rowCount;
        stacked.m_colCount = table.m_colCount;
        table.clearAll();
    }
    return stacked;
}

void Table::clearRow(int row) {
    if (row < 0 || row >= m_storedRows) {
        return;
    }
    for (int col = 0; col < m_storedCols; ++col) {
        m_store.clear(indexOf(col, row));
    }
}

void Table::clearColumn(int col) {
    if (col < 0 || col >= m_storedCols) {
        return;
    }
    for (int row = 0; row < m_storedRows; ++row) {
        m_store.clear(indexOf(col, row));
    }
}

void Table::clearAll() {
    m_store.clearAll();
    m_storedCols = 0;
    m_storedRows = 0;
}

int Table::colWidth(int col) const {
    return col >= 0 && col < static_cast<int>(m_widths.size()) ? m_widths[col] : kDefaultColumnWidth;
}

void Table::setColWidth(int col, int width) {
    if (col < 0) {
        return;
    }
    if (col >= static_cast<int>(m_widths.size())) {
        // Columns skipped over get the default: setting column 5 first gives columns 0 to 4 a
        // width of 64.
        m_widths.resize(col + 1, kDefaultColumnWidth);
    }
    m_widths[col] = width;
}

}  // namespace tallyforge
