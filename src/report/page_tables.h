// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/table.h"
#include "spreadsheet/sheet_layout.h"

namespace tallyforge {

// A column of a page's table: rows of a column of a table, which must outlive it unchanged, or
// texts of its own; any cell may be given another text. The cells are read from the table as
// they are asked for, so a figure the table keeps as a number stays one until it is shown.
class PageColumn {
public:
    PageColumn() = default;
    // The cells [col, firstRow] .. [col, firstRow + rows - 1] of `table`.
    PageColumn(const Table& table, int col, int firstRow, int rows)
        : m_table(&table), m_col(col), m_firstRow(firstRow), m_rows(static_cast<size_t>(rows)) {}
    explicit PageColumn(std::vector<std::string_view> texts)
        : m_rows(texts.size()), m_texts(std::move(texts)) {}

    size_t size() const { return m_rows; }
    bool empty() const { return m_rows == 0; }
    CellText cell(size_t row) const {
        if (!m_replaced.empty()) {
            const auto replaced = m_replaced.find(row);
            if (replaced != m_replaced.end()) {
                return CellText(replaced->second);
            }
        }
        return m_table != nullptr ? m_table->cell(m_col, m_firstRow + static_cast<int>(row))
                                  : CellText(m_texts[row]);
    }
    std::string text(size_t row) const { return cell(row).str(); }
    // The row shows `text`, which must outlive the column.
    void replace(size_t row, std::string_view text) { m_replaced[row] = text; }

private:
    const Table* m_table = nullptr;
    int m_col = 0;
    int m_firstRow = 0;
    size_t m_rows = 0;
    std::vector<std::string_view> m_texts;          // without a table
    std::map<size_t, std::string_view> m_replaced;  // by row
};

// One table of the page: its headings, its cells column by column, and the single values
// shown above it ("Speedup over RTL: 2.26"). The texts are views into the tables it was taken
// from or into its part's store.
struct PageTable {
    std::vector<std::string_view> headings;
    std::vector<PageColumn> columns;  // all of the same length
    std::vector<std::pair<std::string_view, std::string_view>> facts;

    size_t rowCount() const { return columns.empty() ? 0 : columns.front().size(); }
    std::vector<std::string> rowTexts(size_t row) const;
};

// Copies of texts that stay where they are while more are added.
class TextArena {
public:
    std::string_view add(std::string_view text);

private:
    static constexpr size_t kFirstBlockSize = size_t{1} << 12;
    static constexpr size_t kBlockSize = size_t{1} << 20;
    std::vector<std::unique_ptr<char[]>> m_blocks;
    size_t m_blockSize = 0;  // of the last block
    size_t m_used = 0;       // of the last block
};

// How a part's first table ranks its rows: not at all, or best first as the blended rankings
// do, or best first by the benchmark figure in its last column as a target's table does.
enum class PartRanking { None, Blended, Target };

// One part of the page, a tab with its address.
struct PagePart {
    PagePart() = default;
    PagePart(std::string partId, std::string partLabel)
        : id(std::move(partId)), label(std::move(partLabel)) {}

    std::string id;     // "penryn", "blended-size-penalty"
    std::string label;  // the tab's text
    std::string_view title;
    std::vector<PageTable> tables;
    std::vector<std::string> text;  // lines shown below the tables
    bool speedVersusSizeChart = false;
    PartRanking ranking = PartRanking::None;
    std::shared_ptr<const TextArena> store;  // the converted texts the views point into
};

// A worksheet as the page shows it: its title, its tables down to their last row that holds a
// text, and its facts with its last table. The part points into the tables of the layout.
PagePart SheetPart(const SheetLayout& sheet);

// The address of a sheet: its name in lower case, a hyphen where a capital follows a small
// letter ("BlendedSizePenalty" is "blended-size-penalty").
std::string PartId(std::string_view sheetName);

// A table of the workspace within its counts, under `headings`; with no headings its first row
// holds them, their texts made into `store`.
PageTable TablePart(const Table& table, std::vector<std::string_view> headings, TextArena& store);

}  // namespace tallyforge
