#include "core/table.h"

#include <algorithm>

namespace tallyforge {

namespace {
const std::string kEmpty;
}

Table::Table(int colCount, int rowCount)
    : m_colCount(std::max(1, colCount)), m_rowCount(std::max(1, rowCount)) {}

void Table::setColCount(int count) {
    m_colCount = std::max(1, count);
}

void Table::setRowCount(int count) {
    m_rowCount = std::max(1, count);
}

const std::string& Table::cell(int col, int row) const {
    if (col < 0 || row < 0 || col >= m_colCount || row >= m_rowCount ||
        row >= static_cast<int>(m_rows.size())) {
        return kEmpty;
    }
    const auto& cells = m_rows[row];
    return col < static_cast<int>(cells.size()) ? cells[col] : kEmpty;
}

void Table::setCell(int col, int row, std::string text) {
    if (col < 0 || row < 0) {
        return;
    }
    if (row >= static_cast<int>(m_rows.size())) {
        if (text.empty()) {
            return;
        }
        m_rows.resize(row + 1);
    }
    auto& cells = m_rows[row];
    if (col >= static_cast<int>(cells.size())) {
        if (text.empty()) {
            return;
        }
        // Room for the visible columns at once, so that a row written cell by cell grows once.
        cells.reserve(std::max(col + 1, m_colCount));
        cells.resize(col + 1);
    }
    cells[col] = std::move(text);
}

void Table::setRowCells(int row, std::vector<std::string> cells) {
    if (row < 0) {
        return;
    }
    if (row >= static_cast<int>(m_rows.size())) {
        m_rows.resize(row + 1);
    }
    auto& stored = m_rows[row];
    if (stored.size() <= cells.size()) {
        stored = std::move(cells);
    } else {
        std::move(cells.begin(), cells.end(), stored.begin());
    }
}

void Table::swapCells(int rowA, int rowB, int colCount) {
    auto& a = m_rows[rowA];
    auto& b = m_rows[rowB];
    if (static_cast<int>(a.size()) <= colCount && static_cast<int>(b.size()) <= colCount) {
        a.swap(b);
        return;
    }
    const size_t width = std::min(static_cast<size_t>(colCount), std::max(a.size(), b.size()));
    a.resize(std::max(a.size(), width));
    b.resize(std::max(b.size(), width));
    std::swap_ranges(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(width), b.begin());
}

void Table::reorderRows(const std::vector<int>& order, int colCount) {
    if (order.empty() || colCount <= 0) {
        return;
    }
    if (order.size() > m_rows.size()) {
        m_rows.resize(order.size());
    }
    // Follows each cycle of the permutation, swapping a row's cells into place at each step.
    std::vector<bool> placed(order.size(), false);
    for (size_t start = 0; start < order.size(); ++start) {
        size_t row = start;
        while (!placed[row] && static_cast<size_t>(order[row]) != start) {
            swapCells(static_cast<int>(row), order[row], colCount);
            placed[row] = true;
            row = static_cast<size_t>(order[row]);
        }
        placed[row] = true;
    }
}

void Table::clearRow(int row) {
    if (row >= 0 && row < static_cast<int>(m_rows.size())) {
        m_rows[row].clear();
    }
}

void Table::clearColumn(int col) {
    for (auto& cells : m_rows) {
        if (col >= 0 && col < static_cast<int>(cells.size())) {
            cells[col].clear();
        }
    }
}

void Table::clearAll() {
    m_rows.clear();
}

int Table::colWidth(int col) const {
    return col >= 0 && col < static_cast<int>(m_widths.size()) ? m_widths[col] : kDefaultColumnWidth;
}

void Table::setColWidth(int col, int width) {
    if (col < 0) {
        return;
    }
    if (col >= static_cast<int>(m_widths.size())) {
        m_widths.resize(col + 1, kDefaultColumnWidth);
    }
    m_widths[col] = width;
}

}  // namespace tallyforge
