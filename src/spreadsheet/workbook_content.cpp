// SPDX-License-Identifier: MIT
#include "spreadsheet/workbook_content.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <deque>

#include "core/parallel.h"
#include "core/text.h"

namespace tallyforge {

namespace {

// The spreadsheet application's default palette, entries 1 to 56.
constexpr std::array<uint32_t, WorkbookContent::kPaletteSize> kDefaultPalette{
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000,
    0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF,
    0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000,
    0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966,
    0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333,
};

// Both bounds are allowed values. `what` opens the message, as in "Column 0 is outside 1 to 256".
void CheckRange(int value, int lowest, int highest, const std::string& what) {
    if (value < lowest || value > highest) {
        throw Error(what + " " + std::to_string(value) + " is outside " + std::to_string(lowest) + " to " +
                    std::to_string(highest));
    }
}

// Why the spreadsheet application would refuse `name`, or empty when it is a valid name.
std::string SheetNameProblem(const std::string& name) {
    // The limit counts UTF-16 code units, so a character outside the basic plane counts as two.
    // The name must already be UTF-8, as setSheetName passes it.
    const size_t length = Utf16Length(name);
    if (length < 1 || length > WorkbookContent::kMaxSheetNameLength) {
        return "it must have 1 to 31 characters";
    }
    // The cast matters where char is signed: the bytes of non-ASCII UTF-8 characters would be
    // negative and pass for control characters.
    if (std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; })) {
        return "it must not contain control characters";
    }
    if (name.find_first_of(":\\/?*[]") != std::string::npos) {
        return "it must not contain any of : \\ / ? * [ ]";
    }
    // front() and back() need a name that is not empty, which the length check above has made sure
    // of.
    if (name.front() == '\'' || name.back() == '\'') {
        return "it must not begin or end with an apostrophe";
    }
    return {};
}

// Text bytes are never fewer than the UTF-16 code units they decode to, as UTF-8 or as Latin-1,
// so only a text of more bytes than a cell holds needs to be counted.
void CheckTextLength(const std::string& sheet, int row, int col, std::string_view text) {
    constexpr size_t kLimit = WorkbookContent::kMaxTextLength;
    if (text.size() <= kLimit) {
        return;
    }
    const size_t length = Utf16Length(ToUtf8(text));
    if (length > kLimit) {
        Error tooLong("The text is " + WithThousandsSeparators(length) + " characters long, over the " +
                      WithThousandsSeparators(kLimit) + " a cell holds");
        tooLong.setWhere("sheet " + sheet + ", cell " + CellReference(row, col));
        throw tooLong;
    }
}

}  // namespace

// Gives plain numbers because checkCell reports cells outside the sheet with it; for a column of 0
// or less AppendColumnName would write no letter at all.
std::string CellName(int row, int col) {
    return "(row " + std::to_string(row) + ", column " + std::to_string(col) + ")";
}

// Column names have no digit for zero, so 1 is taken off before each division. Column 28: 27 % 26
// = 1 gives 'B', 27 / 26 = 1 then gives 'A', together "AB". Column 26 gives 25, 'Z', and then 0,
// which ends the loop.
void AppendColumnName(std::string& out, int col) {
    // Four letters reach up to column 475254; a larger column would need a longer array.
    char letters[4];
    int count = 0;
    for (; col > 0; col = (col - 1) / 26) {
        letters[count++] = static_cast<char>('A' + (col - 1) % 26);
    }
    // The letters were found from the last to the first, so they are appended backwards.
    while (count > 0) {
        out += letters[--count];
    }
}

std::string CellReference(int row, int col) {
    std::string reference;
    AppendColumnName(reference, col);
    return reference + std::to_string(row);
}

std::string WithThousandsSeparators(size_t value) {
    std::string digits = std::to_string(value);
    // Goes from the right, so an inserted comma does not shift the places still to come: "1234567"
    // becomes "1234,567" at 4 and "1,234,567" at 1. The index is signed because it falls below 0
    // for one or two digits.
    for (auto i = static_cast<std::ptrdiff_t>(digits.size()) - 3; i > 0; i -= 3) {
        digits.insert(digits.begin() + i, ',');
    }
    return digits;
}

// The flag is separate from the offset because 0 is a real offset, that of the sheet's first text.
void StoredCell::setText(uint32_t start) {
    m_textStart = start;
    m_hasText = 1;
}

// Takes over what `later` sets and keeps the rest. A later text wins even when it is empty, since
// the flag decides and not the length. Bold and border can only be added, and a font size or fill
// of 0 means that none was set.
void StoredCell::merge(const StoredCell& later) {
    if (later.m_hasText != 0) {
        setText(later.m_textStart);
    }
    m_bold |= later.m_bold;
    m_thinBorder |= later.m_thinBorder;
    if (later.m_fontSize != 0) {
        m_fontSize = later.m_fontSize;
    }
    if (later.m_fillColour != 0) {
        m_fillColour = later.m_fillColour;
    }
}

// Only the newest record is compared, so calls in a row for one cell share a record without any
// search. Coming back to a cell later adds a second record, which finish() merges. The reference
// holds until the next record is added.
StoredCell& SheetContent::change(int row, int col) {
    const StoredCell cell(row, col);
    if (m_cells.empty() || !m_cells.back().sameCell(cell)) {
        m_cells.push_back(cell);
    }
    return m_cells.back();
}

void SheetContent::setText(int row, int col, std::string_view utf8) {
    // The text is stored first, so if storeText throws, no record has been added for the cell.
    const uint32_t start = storeText(utf8);
    change(row, col).setText(start);
}

// A text's length goes before it in seven-bit groups, the lowest first, each but the last with
// the high bit set: one byte for the short texts of table cells.
uint32_t SheetContent::storeText(std::string_view utf8) {
    // A length below 2^32 needs at most five groups of seven bits.
    constexpr size_t kLongestLength = 5;
    // Subtracts on the right instead of adding all three, which could wrap where size_t has 32
    // bits. The check keeps every offset within the uint32_t of a record.
    if (utf8.size() + kLongestLength > UINT32_MAX - m_texts.size()) {
        throw Error("The worksheet '" + name + "' holds more than 4 GiB of text");
    }
    const auto start = static_cast<uint32_t>(m_texts.size());
    size_t length = utf8.size();
    // A length of 300 is stored as 0xAC, its low seven bits 0x2C with the high bit set, followed
    // by 300 >> 7 = 0x02.
    for (; length >= 0x80; length >>= 7) {
        m_texts += static_cast<char>(0x80 | (length & 0x7F));
    }
    m_texts += static_cast<char>(length);
    m_texts += utf8;
    return start;
}

// Reads the length back group by group: 0xAC gives 44, 0x02 shifted by 7 gives 256, together 300.
// The view points into m_texts, so storing another text may invalidate it.
std::string_view SheetContent::text(const StoredCell& cell) const {
    if (!cell.hasText()) {
        return {};
    }
    size_t at = cell.textStart();
    size_t length = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<unsigned char>(m_texts[at++]);
        length |= static_cast<size_t>(byte & 0x7F) << shift;
        if (byte < 0x80) {
            break;
        }
    }
    return std::string_view(m_texts).substr(at, length);
}

// The table replaces texts set earlier under it, while the records keep their styles; a text set
// afterwards stays in force. The block keeps a pointer to the table along with its counts, so the
// table must stay alive and unchanged until the sheet is written.
void SheetContent::addTable(int firstRow, int firstCol, const Table& table) {
    const TableBlock block{&table, firstRow, firstCol, table.rowCount(), table.colCount()};
    for (StoredCell& cell : m_cells) {
        if (block.covers(cell.row(), cell.col())) {
            cell.clearText();
        }
    }
    m_blocks.push_back(block);
}

// Blocks are kept in the order they were added, so the search runs backwards and the latest table
// that covers the cell is found first.
const TableBlock* SheetContent::lastBlockCovering(int row, int col) const {
    for (auto it = m_blocks.rbegin(); it != m_blocks.rend(); ++it) {
        if (it->covers(row, col)) {
            return &*it;
        }
    }
    return nullptr;
}

// Brings the records into the state the reading methods need: in reading order, one for each cell,
// with their texts filled in. It has to run after the last change and before hasRecord, lastRow or
// forEachRow.
void SheetContent::finish() {
    const auto inReadingOrder = [](const StoredCell& a, const StoredCell& b) { return a.before(b); };
    if (!std::is_sorted(m_cells.begin(), m_cells.end(), inReadingOrder)) {
        // The sort must be stable: records of the same cell have to stay in call order, or merge()
        // would let an earlier text or style win.
        std::stable_sort(m_cells.begin(), m_cells.end(), inReadingOrder);
    }
    // Compacts in place. `kept` never passes the record being read, so nothing unread is
    // overwritten.
    size_t kept = 0;
    for (const StoredCell& cell : m_cells) {
        if (kept > 0 && m_cells[kept - 1].sameCell(cell)) {
            m_cells[kept - 1].merge(cell);
        } else {
            m_cells[kept++] = cell;
        }
    }
    m_cells.erase(m_cells.begin() + static_cast<std::ptrdiff_t>(kept), m_cells.end());
    for (StoredCell& cell : m_cells) {
        // In forEachRow a record stands for its whole cell, so one that only carries a style must
        // take over the table's text here, or a bold or bordered table cell would come out blank.
        const TableBlock* block = cell.hasText() ? nullptr : lastBlockCovering(cell.row(), cell.col());
        if (block != nullptr) {
            const CellText tableText =
                block->table->cell(cell.col() - block->firstCol, cell.row() - block->firstRow);
            cell.setText(storeText(ToUtf8(tableText)));
        }
    }
    // Comes last because it looks records up by binary search and reads the texts just filled in.
    checkTextLengths();
}

// Works only on records in reading order, as finish() leaves them.
bool SheetContent::hasRecord(int row, int col) const {
    const StoredCell wanted(row, col);
    const auto at = std::lower_bound(m_cells.begin(), m_cells.end(), wanted,
                                     [](const StoredCell& a, const StoredCell& b) { return a.before(b); });
    return at != m_cells.end() && at->sameCell(wanted);
}

// Every text the sheet shows: the records' own, then each block's cells that no record and no
// later block stands in for.
void SheetContent::checkTextLengths() const {
    for (const StoredCell& cell : m_cells) {
        CheckTextLength(name, cell.row(), cell.col(), text(cell));
    }
    for (const TableBlock& block : m_blocks) {
        for (int r = 0; r < block.rowCount; ++r) {
            for (int c = 0; c < block.colCount; ++c) {
                const CellText tableText = block.table->cell(c, r);
                const int row = block.firstRow + r;
                const int col = block.firstCol + c;
                // The cheap size test comes first, so the searches through blocks and records run
                // only for the rare long text. A text hidden by a later block or a record is not
                // shown and does not count.
                if (tableText.size() > WorkbookContent::kMaxTextLength &&
                    lastBlockCovering(row, col) == &block && !hasRecord(row, col)) {
                    CheckTextLength(name, row, col, tableText);
                }
            }
        }
    }
}

// The text is a view into the sheet's storage, so the result must not outlive the sheet or a
// change to its texts.
CellView SheetContent::view(const StoredCell& record) const {
    const std::string_view utf8 = text(record);
    return {record.col(), utf8, record.style(), ReadCellNumber(utf8, decimalSeparator)};
}

namespace {

// The number format that shows the cell's value.
int NumberFormatOf(const CellView& cell) {
    if (!cell.number) {
        return 0;
    }
    return cell.number->decimals == 0 ? 1 : cell.number->decimals;
}

}  // namespace

int NumberFormatId(int numberFormat) {
    // Formats 0 to 2 are their own ids, as spreadsheet files have these built in. From 3 on the
    // custom ids count up: 3 gives kFirstCustomNumberFormat, 4 the one after it.
    return numberFormat <= 2 ? numberFormat : kFirstCustomNumberFormat + numberFormat - 3;
}

// Three decimals give "0.000". Needs at least one decimal, since 0 would leave a bare point.
std::string DecimalFormatCode(int decimals) {
    return "0." + std::string(static_cast<size_t>(decimals), '0');
}

// The first row from `row` on that a record from index `record` or a block reaches, or 0.
int SheetContent::nextRowFrom(int row, size_t record) const {
    // `record` must be the first record not yet passed; the records are sorted, so its row is the
    // lowest of those left. 0 can mean none because rows count from 1.
    int next = record < m_cells.size() ? m_cells[record].row() : 0;
    for (const TableBlock& block : m_blocks) {
        if (block.colCount > 0 && block.lastRow() >= row) {
            // A block that has already begun gives `row` itself. With row 6, a block over rows 4
            // to 20 and the next record in row 10, the answer is 6.
            const int first = std::max(block.firstRow, row);
            next = next == 0 ? first : std::min(next, first);
        }
    }
    return next;
}

namespace {

// The cells that a row's table blocks give, by column; where blocks overlap the later one's.
class BlockRow {
public:
    // The entries hold views into the two deques, so all three are emptied together.
    void clear() {
        m_cells.clear();
        m_converted.clear();
        m_figures.clear();
    }

    void add(const TableBlock& block, int row, size_t order) {
        for (int col = block.firstCol; col <= block.lastCol(); ++col) {
            const CellText text = block.table->cell(col - block.firstCol, row - block.firstRow);
            if (!text.empty()) {
                m_cells.push_back({col, order, utf8(text)});
            }
        }
    }

    // Sorted by column with one cell a column, once every block was added.
    void settle(bool overlapping) {
        // A single block adds its columns in rising order, one entry each, so there is nothing to
        // sort or merge.
        if (!overlapping) {
            return;
        }
        // Stable, so entries of one column stay in the order their blocks were added and the loop
        // below leaves the last of them.
        std::stable_sort(m_cells.begin(), m_cells.end(),
                         [](const Entry& a, const Entry& b) { return a.col < b.col; });
        size_t kept = 0;
        for (const Entry& entry : m_cells) {
            if (kept > 0 && m_cells[kept - 1].col == entry.col) {
                m_cells[kept - 1] = entry;
            } else {
                m_cells[kept++] = entry;
            }
        }
        m_cells.resize(kept);
    }

    struct Entry {
        int col;
        size_t order;
        std::string_view text;
    };
    const std::vector<Entry>& cells() const { return m_cells; }

private:
    // The text as UTF-8: as it is when it already is, else converted into storage of its own
    // that lasts until the row is cleared (a deque keeps its texts in place as it grows). A
    // figure's digits are kept there too.
    std::string_view utf8(const CellText& text) {
        // `text` is a local of add(), so the view has to come from the copy kept in the deque.
        if (text.number()) {
            return m_figures.emplace_back(text);
        }
        if (IsValidUtf8(text)) {
            return text;
        }
        m_converted.push_back(ToUtf8(text));
        return m_converted.back();
    }

    std::vector<Entry> m_cells;
    std::deque<std::string> m_converted;
    std::deque<CellText> m_figures;
};

}  // namespace

// back() is the lowest record on the sheet only after finish() has sorted them. An empty sheet
// gives 0.
int SheetContent::lastRow() const {
    int last = m_cells.empty() ? 0 : m_cells.back().row();
    for (const TableBlock& block : m_blocks) {
        last = block.colCount > 0 ? std::max(last, block.lastRow()) : last;
    }
    return last;
}

void SheetContent::forEachRow(const RowVisitor& visit, int firstRow, int lastRow) const {
    BlockRow blockRow;
    std::vector<CellView> cells;
    // The binary search finds the first record at or below firstRow, so a range of rows can be
    // visited without walking through those above it.
    auto record = static_cast<size_t>(
        std::partition_point(m_cells.begin(), m_cells.end(),
                             [firstRow](const StoredCell& cell) { return cell.row() < firstRow; }) -
        m_cells.begin());
    // Jumps from one used row to the next, so long empty stretches cost nothing. By the time the
    // next row is asked for, the inner loop has moved `record` past this one.
    for (int row = nextRowFrom(firstRow, record); row != 0 && row <= lastRow;
         row = nextRowFrom(row + 1, record)) {
        blockRow.clear();
        int covering = 0;
        for (size_t i = 0; i < m_blocks.size(); ++i) {
            const TableBlock& block = m_blocks[i];
            if (row >= block.firstRow && row <= block.lastRow()) {
                blockRow.add(block, row, i);
                ++covering;
            }
        }
        blockRow.settle(covering > 1);
        cells.clear();
        // A record stands for its whole cell; the blocks fill the columns between.
        auto fromBlock = blockRow.cells().begin();
        const auto blockEnd = blockRow.cells().end();
        // Adds the block cells left of `col`, then drops the one at `col`, whose record takes its
        // place. With block cells in columns 1, 2 and 3 and a record in 2, the first call adds 1
        // and drops 2, the record follows, and the last call adds 3.
        const auto addFromBlocksBefore = [&](int col) {
            for (; fromBlock != blockEnd && fromBlock->col < col; ++fromBlock) {
                cells.push_back(
                    {fromBlock->col, fromBlock->text, {}, ReadCellNumber(fromBlock->text, decimalSeparator)});
            }
            if (fromBlock != blockEnd && fromBlock->col == col) {
                ++fromBlock;
            }
        };
        for (; record < m_cells.size() && m_cells[record].row() == row; ++record) {
            const StoredCell& stored = m_cells[record];
            addFromBlocksBefore(stored.col());
            // A record with neither text nor style gives no cell. It has still displaced the
            // block's cell, so an empty text set over a table blanks that place.
            if (!text(stored).empty() || !stored.style().isDefault()) {
                cells.push_back(view(stored));
            }
        }
        // No column reaches INT_MAX, so this adds all that remains to the right of the last
        // record.
        addFromBlocksBefore(INT_MAX);
        if (!cells.empty()) {
            // The vector and the texts converted for the row are reused for the next one, so the
            // visitor must copy what it wants to keep.
            visit(row, cells);
        }
    }
}

CellFormats::CellFormats(const std::vector<SheetContent>& sheets, size_t limit, std::string_view fileKind) {
    // The unstyled formats come first, each at the index equal to its number format, which lets
    // indexOf answer for plain cells without a lookup.
    for (int numberFormat = 0; numberFormat < kNumberFormatCount; ++numberFormat) {
        m_formats.push_back({CellStyle{}, numberFormat});
    }
    for (const SheetContent& sheet : sheets) {
        // Looking at the records is enough, because cells that come straight from a table block
        // have the default style. The sheets must be finished, or a styled record could still lack
        // its table's text and get the wrong number format.
        for (const StoredCell& record : sheet.records()) {
            const CellView cell = sheet.view(record);
            const CellFormat format{cell.style, NumberFormatOf(cell)};
            // The size before the push is the index the new format will get. try_emplace reports
            // whether the format was new, so each goes into the list once.
            if (!format.style.isDefault() &&
                m_indexes.try_emplace(format, static_cast<int>(m_formats.size())).second) {
                m_formats.push_back(format);
            }
        }
    }
    if (m_formats.size() > limit) {
        throw Error("The workbook has more different cell formats than " + std::string(fileKind) +
                    " can hold");
    }
}

int CellFormats::indexOf(const CellView& cell) const {
    const int numberFormat = NumberFormatOf(cell);
    // at() throws for a style that was not collected, so the cell must come from the sheets given
    // to the constructor.
    return cell.style.isDefault() ? numberFormat : m_indexes.at({cell.style, numberFormat});
}

WorkbookContent::WorkbookContent(SheetLimits limits, char decimalSeparator, int sheetCount)
    : m_limits(limits), m_sheets(static_cast<size_t>(sheetCount)) {
    for (int i = 0; i < sheetCount; ++i) {
        m_sheets[i].name = "Sheet" + std::to_string(i + 1);
        m_sheets[i].decimalSeparator = decimalSeparator;
    }
}

SheetContent& WorkbookContent::sheetAt(int sheet) {
    CheckRange(sheet, 1, static_cast<int>(m_sheets.size()), "Worksheet");
    // Sheets are numbered from 1 for the caller and from 0 in the vector.
    return m_sheets[sheet - 1];
}

void WorkbookContent::checkColumn(int col) const {
    CheckRange(col, 1, m_limits.columns, "Column");
}

void WorkbookContent::checkCell(int row, int col) const {
    if (row < 1 || row > m_limits.rows || col < 1 || col > m_limits.columns) {
        throw Error("Cell " + CellName(row, col) + " is outside the worksheet: rows 1 to " +
                    std::to_string(m_limits.rows) + ", columns 1 to " + std::to_string(m_limits.columns));
    }
}

// Both checks come before change(), so a refused call leaves no record behind.
StoredCell& WorkbookContent::changeCell(int sheet, int row, int col) {
    SheetContent& content = sheetAt(sheet);
    checkCell(row, col);
    return content.change(row, col);
}

const std::vector<SheetContent>& WorkbookContent::finishedSheets() {
    // finish() changes nothing but its own sheet, so the sheets can be done side by side.
    ParallelFor(m_sheets.size(), [this](size_t i) { m_sheets[i].finish(); });
    return m_sheets;
}

void WorkbookContent::setSheetName(int sheet, const std::string& name) {
    SheetContent& content = sheetAt(sheet);
    const std::string utf8 = ToUtf8(name);
    std::string problem = SheetNameProblem(utf8);
    for (int other = 1; other <= static_cast<int>(m_sheets.size()) && problem.empty(); ++other) {
        // The sheet itself is left out, so it may be given its present name again. Case is ignored
        // for ASCII letters only: "blended" clashes with "Blended". Names not yet replaced count
        // too, so sheet 1 cannot become "Sheet2" while sheet 2 still has that name.
        if (other != sheet && AsciiLower(m_sheets[other - 1].name) == AsciiLower(utf8)) {
            problem = "worksheet " + std::to_string(other) + " has that name";
        }
    }
    if (!problem.empty()) {
        throw Error("'" + utf8 + "' is not a valid worksheet name: " + problem);
    }
    content.name = utf8;
}

void WorkbookContent::setCell(int sheet, int row, int col, const std::string& text) {
    SheetContent& content = sheetAt(sheet);
    checkCell(row, col);
    content.setText(row, col, ToUtf8(text));
}

void WorkbookContent::setBold(int sheet, int row, int col) {
    changeCell(sheet, row, col).setBold();
}

void WorkbookContent::setFontSize(int sheet, int row, int col, int points) {
    CheckRange(points, 1, kMaxFontSize, "Font size");
    changeCell(sheet, row, col).setFontSize(points);
}

void WorkbookContent::setColumnWidth(int sheet, int col, int width) {
    SheetContent& content = sheetAt(sheet);
    checkColumn(col);
    CheckRange(width, 1, kMaxColumnWidth, "Column width");
    content.columnWidths[col] = width;
}

void WorkbookContent::setFillColour(int sheet, int row, int col, int paletteIndex) {
    CheckRange(paletteIndex, 1, kPaletteSize, "Palette index");
    changeCell(sheet, row, col).setFillColour(paletteIndex);
}

void WorkbookContent::setThinBorder(int sheet, int row, int col) {
    changeCell(sheet, row, col).setThinBorder();
}

void WorkbookContent::setTable(int sheet, int firstRow, int firstCol, const Table& table) {
    SheetContent& content = sheetAt(sheet);
    checkCell(firstRow, firstCol);
    // Checking two opposite corners covers the whole rectangle: a table of 10 rows from row 4 ends
    // in row 4 + 10 - 1 = 13.
    checkCell(firstRow + table.rowCount() - 1, firstCol + table.colCount() - 1);
    content.addTable(firstRow, firstCol, table);
}

void WorkbookContent::freezeRows(int sheet, int rows) {
    SheetContent& content = sheetAt(sheet);
    // One row fewer than the sheet has, so at least one is left to scroll.
    CheckRange(rows, 0, m_limits.rows - 1, "Frozen rows");
    content.frozenRows = rows;
}

void WorkbookContent::setPrintLayout(int sheet, int titleRows) {
    SheetContent& content = sheetAt(sheet);
    CheckRange(titleRows, 1, m_limits.rows, "Print title rows");
    content.printTitleRows = titleRows;
}

void WorkbookContent::setAutoFilter(int sheet, int headingRow, int firstCol, int lastRow, int lastCol) {
    SheetContent& content = sheetAt(sheet);
    checkCell(headingRow, firstCol);
    checkCell(lastRow, lastCol);
    // A last row above the heading is raised to it: heading row 3 with lastRow 2 gives a range of
    // row 3 alone.
    content.autoFilter =
        CellRange{headingRow, firstCol, std::max(headingRow, lastRow), std::max(firstCol, lastCol)};
}

// An apostrophe inside the name is doubled, so that it does not end the quotation: Bob's becomes
// 'Bob''s'.
std::string QuotedSheetName(std::string_view name) {
    std::string quoted = "'";
    for (const char c : name) {
        quoted += c;
        if (c == '\'') {
            quoted += c;
        }
    }
    return quoted + "'";
}

// Rows 3 to 20 of columns 1 to 9 give "$A$3:$I$20". The text is empty only at the first corner, so
// the colon comes before the second.
std::string AbsoluteRange(const CellRange& range) {
    std::string text;
    for (const auto& [row, col] :
         {std::pair{range.firstRow, range.firstCol}, std::pair{range.lastRow, range.lastCol}}) {
        text += text.empty() ? "$" : ":$";
        AppendColumnName(text, col);
        // Appended in two steps: "$" + std::to_string(row) sets off GCC 12's false -Wrestrict.
        text += '$';
        text += std::to_string(row);
    }
    return text;
}

uint32_t PaletteRgb(int paletteIndex) {
    // Palette indexes start at 1, so 8 reads entry 7, 0x00FFFF. An index of 0 turns into a huge
    // size_t, and at() throws.
    return kDefaultPalette.at(static_cast<size_t>(paletteIndex - 1));
}

std::string WorkbookWriteFailure(const std::string& path, const std::string& reason) {
    return SaveFailureText("Cannot write the workbook", path, reason);
}

SaveFailure WorkbookWriteFailure(const std::string& path) {
    // The path is captured by value, since the returned function may be called after the argument
    // is gone.
    return [path](const std::string& reason) { return WorkbookWriteFailure(path, reason); };
}

}  // namespace tallyforge
