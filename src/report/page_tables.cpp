#include "report/page_tables.h"

#include <algorithm>
#include <memory>
#include <span>

namespace tallyforge {

namespace {

constexpr int kTitleRow = 1;
constexpr int kHeadingRow = 3;

// A sheet's cells by column: the title, each column's heading and its texts from the first
// data row down to its last text. The texts are copied into `store` as they are visited: a text
// converted to UTF-8 lasts only for its row.
class SheetColumns {
public:
    SheetColumns(const SheetContent& sheet, TextArena& store) : m_store(store) {
        sheet.forEachRow([this](int row, std::span<const CellView> cells) {
            for (const CellView& cell : cells) {
                add(row, cell.col, cell.text);
            }
        });
    }

    std::string_view title() const { return m_title; }
    int cols() const { return static_cast<int>(m_columns.size()); }
    std::string_view heading(int col) const { return m_columns[col - 1].heading; }
    // The data rows down to the column's last text.
    int dataRows(int col) const { return static_cast<int>(m_columns[col - 1].texts.size()); }
    bool isGap(int col) const { return heading(col).empty() && dataRows(col) == 0; }
    // The column's texts of `rows` data rows; the column gives them up.
    std::vector<std::string_view> take(int col, int rows) {
        std::vector<std::string_view> texts = std::move(m_columns[col - 1].texts);
        texts.resize(static_cast<size_t>(rows));
        return texts;
    }

private:
    struct Column {
        std::string_view heading;
        std::vector<std::string_view> texts;
    };

    void add(int row, int col, std::string_view text) {
        if (text.empty() || (row != kTitleRow && row < kHeadingRow) || (row == kTitleRow && col != 1)) {
            return;
        }
        const std::string_view kept = m_store.add(text);
        if (row == kTitleRow) {
            m_title = kept;
            return;
        }
        if (col > cols()) {
            m_columns.resize(static_cast<size_t>(col));
        }
        Column& column = m_columns[col - 1];
        if (row == kHeadingRow) {
            column.heading = kept;
        } else {
            column.texts.resize(static_cast<size_t>(row - kHeadingRow));
            column.texts.back() = kept;
        }
    }

    TextArena& m_store;
    std::string_view m_title;
    std::vector<Column> m_columns;
};

// Columns first to last; the trailing columns whose only value is in the first data row become
// facts when the columns before them go further down.
PageTable ColumnsTable(SheetColumns& sheet, int first, int last) {
    int rows = 0;
    for (int col = first; col <= last; ++col) {
        rows = std::max(rows, sheet.dataRows(col));
    }
    int lastTableCol = last;
    while (lastTableCol > first && rows > 1 && sheet.dataRows(lastTableCol) <= 1) {
        --lastTableCol;
    }
    PageTable table;
    for (int col = first; col <= lastTableCol; ++col) {
        table.headings.push_back(sheet.heading(col));
        table.columns.push_back(sheet.take(col, rows));
    }
    for (int col = lastTableCol + 1; col <= last; ++col) {
        table.facts.emplace_back(sheet.heading(col), sheet.take(col, 1)[0]);
    }
    return table;
}

}  // namespace

std::string_view TextArena::add(std::string_view text) {
    if (m_blocks.empty() || text.size() > m_blockSize - m_used) {
        m_blockSize = std::max(kBlockSize, text.size());
        m_blocks.push_back(std::make_unique_for_overwrite<char[]>(m_blockSize));
        m_used = 0;
    }
    char* at = m_blocks.back().get() + m_used;
    std::copy(text.begin(), text.end(), at);
    m_used += text.size();
    return {at, text.size()};
}

std::string PartId(std::string_view sheetName) {
    std::string id;
    for (size_t i = 0; i < sheetName.size(); ++i) {
        const char c = sheetName[i];
        const bool capital = c >= 'A' && c <= 'Z';
        if (capital && i > 0 && sheetName[i - 1] >= 'a' && sheetName[i - 1] <= 'z') {
            id += '-';
        }
        id += capital ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return id;
}

PagePart SheetPart(const SheetContent& sheet) {
    PagePart part(PartId(sheet.name), sheet.name);
    auto store = std::make_shared<TextArena>();
    SheetColumns columns(sheet, *store);
    part.store = store;
    part.title = columns.title();
    for (int col = 1; col <= columns.cols();) {
        if (columns.isGap(col)) {
            ++col;
            continue;
        }
        int last = col;
        while (last < columns.cols() && !columns.isGap(last + 1)) {
            ++last;
        }
        part.tables.push_back(ColumnsTable(columns, col, last));
        col = last + 1;
    }
    return part;
}

PageTable TablePart(const Table& table, std::vector<std::string_view> headings, TextArena& store) {
    const auto textAt = [&](int col, int row) {
        const CellText text = table.cell(col, row);
        return text.number() ? store.add(text) : text.view();
    };
    PageTable part;
    int firstRow = 0;
    if (headings.empty()) {
        for (int col = 0; col < table.colCount(); ++col) {
            headings.push_back(textAt(col, 0));
        }
        firstRow = 1;
    }
    part.headings = std::move(headings);
    for (int col = 0; col < table.colCount(); ++col) {
        std::vector<std::string_view>& column = part.columns.emplace_back();
        for (int row = firstRow; row < table.rowCount(); ++row) {
            column.push_back(textAt(col, row));
        }
    }
    return part;
}

}  // namespace tallyforge
