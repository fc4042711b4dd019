// SPDX-License-Identifier: MIT
#include "report/page_tables.h"

#include <algorithm>
#include <memory>

#include "core/text.h"

namespace tallyforge {

namespace {

// The rows down to the last that holds a text.
int RowsWithText(const Table& table) {
    // Searching from the bottom drops only trailing empty rows: with texts in rows 0, 1 and 6 of
    // ten, the result is 7 and the gap stays.
    for (int row = table.rowCount() - 1; row >= 0; --row) {
        for (int col = 0; col < table.colCount(); ++col) {
            if (!table.cell(col, row).empty()) {
                return row + 1;
            }
        }
    }
    return 0;
}

// The table's columns under their headings; a column the layout heads none is headed "".
PageTable LayoutTable(const SheetTable& layout, TextArena& store) {
    const Table& table = *layout.table;
    const int rows = RowsWithText(table);
    PageTable part;
    for (int col = 0; col < table.colCount(); ++col) {
        const auto at = static_cast<size_t>(col);
        // Headings are matched to columns by position. The converted text is a temporary, so the
        // store must keep it for the view to stay good.
        part.headings.push_back(at < layout.columns.size() ? store.add(ToUtf8(layout.columns[at].heading))
                                                           : "");
        PageColumn& column = part.columns.emplace_back(table, col, 0, rows);
        for (int row = 0; row < rows; ++row) {
            const CellText text = table.cell(col, row);
            // Only texts that are not valid UTF-8 are replaced by a converted copy; numbers need
            // no check.
            if (!text.number() && !IsValidUtf8(text)) {
                column.replace(static_cast<size_t>(row), store.add(ToUtf8(text)));
            }
        }
    }
    return part;
}

}  // namespace

std::string_view TextArena::add(std::string_view text) {
    // The space left in the last block decides; when it is too small it stays unused and a new
    // block is begun. Older blocks are never moved or resized, so views given out earlier stay
    // good for the arena's life.
    if (m_blocks.empty() || text.size() > m_blockSize - m_used) {
        // Blocks grow from small ones, as most parts hold few texts of their own.
        m_blockSize = std::max(std::clamp(2 * m_blockSize, kFirstBlockSize, kBlockSize), text.size());
        m_blocks.push_back(std::make_unique_for_overwrite<char[]>(m_blockSize));
        m_used = 0;
    }
    char* at = m_blocks.back().get() + m_used;
    std::copy(text.begin(), text.end(), at);
    m_used += text.size();
    return {at, text.size()};
}

std::vector<std::string> PageTable::rowTexts(size_t row) const {
    std::vector<std::string> texts;
    texts.reserve(columns.size());
    for (const PageColumn& column : columns) {
        texts.push_back(column.text(row));
    }
    return texts;
}

std::string PartId(std::string_view sheetName) {
    std::string id;
    for (size_t i = 0; i < sheetName.size(); ++i) {
        const char c = sheetName[i];
        const bool capital = c >= 'A' && c <= 'Z';
        // A hyphen goes only between a small letter and a capital: "BlendedSizePenalty" becomes
        // "blended-size-penalty", while "AMD64X2" becomes "amd64x2" without one.
        if (capital && i > 0 && sheetName[i - 1] >= 'a' && sheetName[i - 1] <= 'z') {
            id += '-';
        }
        id += capital ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return id;
}

PagePart SheetPart(const SheetLayout& sheet) {
    PagePart part(PartId(sheet.name), sheet.name);
    // The title, headings and facts are views into this store, so the part has to hold it for as
    // long as they are read.
    auto store = std::make_shared<TextArena>();
    part.title = store->add(ToUtf8(sheet.title));
    for (const SheetTable& table : sheet.tables) {
        part.tables.push_back(LayoutTable(table, *store));
    }
    // The facts stand above the last table, which they follow on the sheet.
    for (const SheetFact& fact : sheet.facts) {
        // back() needs a table to be there, so a sheet with facts must have at least one.
        part.tables.back().facts.emplace_back(store->add(ToUtf8(fact.column.heading)),
                                              store->add(ToUtf8(fact.value)));
    }
    // Moving the pointer leaves the arena where it is, so the views made above stay good.
    part.store = std::move(store);
    return part;
}

PageTable TablePart(const Table& table, std::vector<std::string_view> headings, TextArena& store) {
    PageTable part;
    int firstRow = 0;
    // Without headings from the caller, row 0 supplies them and the data begins at row 1.
    if (headings.empty()) {
        for (int col = 0; col < table.colCount(); ++col) {
            const CellText heading = table.cell(col, 0);
            headings.push_back(store.add(heading));
        }
        firstRow = 1;
    }
    part.headings = std::move(headings);
    for (int col = 0; col < table.colCount(); ++col) {
        // With eight rows in the table, seven are data when the first gave the headings, and eight
        // when the caller did.
        part.columns.emplace_back(table, col, firstRow, std::max(0, table.rowCount() - firstRow));
    }
    return part;
}

}  // namespace tallyforge
