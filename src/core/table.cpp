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
        cells.resize(col + 1);
    }
    cells[col] = std::move(text);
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
