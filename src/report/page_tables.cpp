#include "report/page_tables.h"

#include <algorithm>

namespace tallyforge {

namespace {

constexpr int kTitleRow = 1;
constexpr int kHeadingRow = 3;
constexpr int kFirstDataRow = 4;

// A sheet's cells by column: the title, each column's heading and its texts from the first
// data row down to its last text.
class SheetColumns {
public:
    explicit SheetColumns(const SheetContent& sheet) {
        for (const StoredCell& cell : sheet.cells()) {
            const std::string_view text = sheet.text(cell);
            if (text.empty()) {
                continue;
            }
            if (cell.row() == kTitleRow && cell.col() == 1) {
                m_title = text;
            }
            if (cell.row() < kHeadingRow) {
                continue;
            }
            Column& column = columnAt(cell.col());
            if (cell.row() == kHeadingRow) {
                column.heading = text;
            } else {
                column.texts.resize(static_cast<size_t>(cell.row() - kHeadingRow));
                column.texts.back() = text;
            }
        }
    }

    std::string_view title() const { return m_title; }
    int cols() const { return static_cast<int>(m_columns.size()); }
    std::string_view heading(int col) const { return m_columns[col - 1].heading; }
    // The data rows down to the column's last text.
    int dataRows(int col) const { return static_cast<int>(m_columns[col - 1].texts.size()); }
    bool isGap(int col) const { return heading(col).empty() && dataRows(col) == 0; }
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

    Column& columnAt(int col) {
        if (col > cols()) {
            m_columns.resize(static_cast<size_t>(col));
        }
        return m_columns[col - 1];
    }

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
        const int dataRows = sheet.dataRows(col);
        table.facts.emplace_back(sheet.heading(col),
                                 dataRows == 0 ? std::string_view() : sheet.take(col, 1)[0]);
    }
    return table;
}

}  // namespace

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
    SheetColumns columns(sheet);
    PagePart part{PartId(sheet.name), sheet.name, columns.title(), {}, {}, false};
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

PageTable TablePart(const Table& table, std::vector<std::string_view> headings) {
    PageTable part;
    int firstRow = 0;
    if (headings.empty()) {
        for (int col = 0; col < table.colCount(); ++col) {
            headings.push_back(table.cell(col, 0));
        }
        firstRow = 1;
    }
    part.headings = std::move(headings);
    for (int col = 0; col < table.colCount(); ++col) {
        std::vector<std::string_view>& column = part.columns.emplace_back();
        for (int row = firstRow; row < table.rowCount(); ++row) {
            column.push_back(table.cell(col, row));
        }
    }
    return part;
}

}  // namespace tallyforge
