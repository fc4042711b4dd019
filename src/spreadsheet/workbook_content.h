// SPDX-License-Identifier: MIT
#pragma once

#include <climits>
#include <compare>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/error.h"
#include "core/file_saving.h"
#include "core/table.h"
#include "spreadsheet/cell_number.h"
#include "spreadsheet/workbook.h"

namespace tallyforge {

struct CellStyle {
    bool bold = false;
    int fontSize = 0;    // points; 0 keeps the size of the format's default font
    int fillColour = 0;  // palette index; 0 for no fill
    bool thinBorder = false;

    bool isDefault() const { return *this == CellStyle{}; }
    auto operator<=>(const CellStyle&) const = default;
};

// One cell as the operations left it, or one change to it, in 12 bytes: a sheet of the largest
// challenge holds millions of cells. The text lies in the sheet's text store.
class StoredCell {
public:
    static constexpr int kRowBits = 21;
    static constexpr int kColumnBits = 15;

    StoredCell(int row, int col) : m_row(static_cast<uint32_t>(row)), m_col(static_cast<uint32_t>(col)) {}

    int row() const { return static_cast<int>(m_row); }
    int col() const { return static_cast<int>(m_col); }
    CellStyle style() const {
        return {m_bold != 0, static_cast<int>(m_fontSize), static_cast<int>(m_fillColour), m_thinBorder != 0};
    }
    bool hasText() const { return m_hasText != 0; }
    // Where the text's length and bytes begin in the text store.
    uint32_t textStart() const { return m_textStart; }
    bool sameCell(const StoredCell& other) const { return m_row == other.m_row && m_col == other.m_col; }
    bool before(const StoredCell& other) const {
        return m_row != other.m_row ? m_row < other.m_row : m_col < other.m_col;
    }

    void setText(uint32_t start);
    void setBold() { m_bold = 1; }
    void setThinBorder() { m_thinBorder = 1; }
    void setFontSize(int points) { m_fontSize = static_cast<uint32_t>(points); }
    void setFillColour(int paletteIndex) { m_fillColour = static_cast<uint32_t>(paletteIndex); }
    void clearText() { m_hasText = 0; }
    // Applies the changes of a later record of the same cell.
    void merge(const StoredCell& later);

private:
    uint32_t m_row : kRowBits;
    uint32_t m_fontSize : 9 = 0;  // 0: not set
    uint32_t m_bold : 1 = 0;
    uint32_t m_thinBorder : 1 = 0;
    uint32_t m_col : kColumnBits;
    uint32_t m_fillColour : 6 = 0;  // 0: not set
    uint32_t m_hasText : 1 = 0;
    uint32_t m_textStart = 0;
};
static_assert(sizeof(StoredCell) == 12);

// A cell of a finished sheet as the writers see it.
struct CellView {
    int col = 0;
    std::string_view text;  // UTF-8
    CellStyle style;
    std::optional<CellNumber> number;  // when the text is a number in the program's own form
};

// How a cell's value is shown: 0 as text, 1 as an integer, n >= 2 with n decimals.
inline constexpr int kNumberFormatCount = CellNumber::kMaxDigits;
// The id both formats give a number format: General (0) for text, the built-in "0" (1) and
// "0.00" (2), and custom formats from 164 on for more decimals.
inline constexpr int kFirstCustomNumberFormat = 164;
int NumberFormatId(int numberFormat);
// "0.000" and on: the code of a custom format with `decimals` decimals.
std::string DecimalFormatCode(int decimals);

// A style and a number format: what a writer needs one cell format for.
struct CellFormat {
    CellStyle style;
    int numberFormat = 0;
    auto operator<=>(const CellFormat&) const = default;
};

// A table put into a sheet whole: cell [c, r] at (firstRow + r, firstCol + c), within the
// counts the table had then. Its texts are read from the table when the workbook is saved.
struct TableBlock {
    const Table* table = nullptr;
    int firstRow = 0;
    int firstCol = 0;
    int rowCount = 0;
    int colCount = 0;

    int lastRow() const { return firstRow + rowCount - 1; }
    int lastCol() const { return firstCol + colCount - 1; }
    bool covers(int row, int col) const {
        return row >= firstRow && row <= lastRow() && col >= firstCol && col <= lastCol();
    }
};

// A block of cells from (firstRow, firstCol) to (lastRow, lastCol).
struct CellRange {
    int firstRow = 0;
    int firstCol = 0;
    int lastRow = 0;
    int lastCol = 0;
};

// What one worksheet was given. The operations append a record per change, or fold it into the
// last record when that is the same cell, so writing in reading order keeps one record a cell;
// whole tables are kept as blocks that refer to them.
class SheetContent {
public:
    using RowVisitor = std::function<void(int row, std::span<const CellView> cells)>;

    std::string name;                 // UTF-8
    std::map<int, int> columnWidths;  // column -> width in characters
    int frozenRows = 0;
    int printTitleRows = 0;  // 0: no print layout
    std::optional<CellRange> autoFilter;
    char decimalSeparator = '.';

    StoredCell& change(int row, int col);
    void setText(int row, int col, std::string_view utf8);
    // A later text of a cell replaces the block's; the block's replaces an earlier one.
    void addTable(int firstRow, int firstCol, const Table& table);

    // Sorts the records by row and column, merges those of one cell in the order they were
    // made and gives each record within a block the block's text when it set none later.
    // Throws Error, naming the cell, for a text too long for a cell.
    void finish();
    // After finish(): the records, row by row, columns ascending, each with its final text.
    const std::deque<StoredCell>& records() const { return m_cells; }
    CellView view(const StoredCell& record) const;
    // After finish(): calls `visit` for each row from `firstRow` to `lastRow` that holds a text
    // or a style, in ascending order, with its cells by column.
    void forEachRow(const RowVisitor& visit, int firstRow = 1, int lastRow = INT_MAX) const;
    // The last row that a record or a block reaches, 0 for none.
    int lastRow() const;

private:
    uint32_t storeText(std::string_view utf8);
    std::string_view text(const StoredCell& cell) const;
    const TableBlock* lastBlockCovering(int row, int col) const;
    bool hasRecord(int row, int col) const;
    void checkTextLengths() const;
    int nextRowFrom(int row, size_t record) const;

    std::deque<StoredCell> m_cells;  // grows without copying or spare room
    std::string m_texts;             // every text given, each after its length
    std::vector<TableBlock> m_blocks;
};

// The largest worksheet a file format holds.
struct SheetLimits {
    int rows = 0;
    int columns = 0;
};

// Holds everything the operations put into the workbook, checked against the limits of the
// file format, until a writer turns it into a file on save. The texts are checked against the
// cell limit as the sheets are finished, before a writer begins.
class WorkbookContent : public Workbook {
public:
    static constexpr int kMaxTextLength = 32767;  // UTF-16 code units
    static constexpr int kMaxSheetNameLength = 31;
    static constexpr int kMaxColumnWidth = 255;
    static constexpr int kMaxFontSize = 409;
    static constexpr int kPaletteSize = 56;
    static_assert(kMaxFontSize < (1 << 9) && kPaletteSize < (1 << 6),
                  "the style fields of StoredCell hold them");

    WorkbookContent(SheetLimits limits, char decimalSeparator, int sheetCount = kSheetCount);

    void setSheetName(int sheet, const std::string& name) override;
    void setCell(int sheet, int row, int col, const std::string& text) override;
    void setBold(int sheet, int row, int col) override;
    void setFontSize(int sheet, int row, int col, int points) override;
    void setColumnWidth(int sheet, int col, int width) override;
    void setFillColour(int sheet, int row, int col, int paletteIndex) override;
    void setThinBorder(int sheet, int row, int col) override;
    void setTable(int sheet, int firstRow, int firstCol, const Table& table) override;
    void freezeRows(int sheet, int rows) override;
    void setPrintLayout(int sheet, int titleRows) override;
    void setAutoFilter(int sheet, int headingRow, int firstCol, int lastRow, int lastCol) override;

protected:
    // The sheets with their cells finished, for the writer.
    const std::vector<SheetContent>& finishedSheets();

private:
    SheetContent& sheetAt(int sheet);
    void checkCell(int row, int col) const;
    StoredCell& changeCell(int sheet, int row, int col);
    void checkColumn(int col) const;

    SheetLimits m_limits;
    std::vector<SheetContent> m_sheets;
};

// The cell formats of a workbook, numbered from 0: first the default style with each number
// format, so that a table's cells need no lookup, then the others the records use, in the
// order of the sheets and cells. Throws Error when there are more than `limit`, which
// `fileKind` ("an .xls file") can hold.
class CellFormats {
public:
    CellFormats(const std::vector<SheetContent>& sheets, size_t limit, std::string_view fileKind);

    int indexOf(const CellView& cell) const;
    const std::vector<CellFormat>& all() const { return m_formats; }

private:
    std::vector<CellFormat> m_formats;
    std::map<CellFormat, int> m_indexes;  // of the formats past the default style's
};

// The footer of a printed page in the codes both formats share: the sheet's name at the left,
// "Page <n> of <count>" at the right.
inline constexpr std::string_view kPrintFooter = "&L&A&RPage &P of &N";
// The sheet's name as a reference names it: in apostrophes, each of its own doubled.
std::string QuotedSheetName(std::string_view name);
// "$A$3:$K$37"
std::string AbsoluteRange(const CellRange& range);

// "(row <row>, column <col>)", as messages name a cell.
std::string CellName(int row, int col);
// "A", "Z", "AA", ... for columns 1, 26, 27, ...
void AppendColumnName(std::string& out, int col);
// "D5": the cell as the spreadsheet application names it.
std::string CellReference(int row, int col);
// "65,536"
std::string WithThousandsSeparators(size_t value);

// Red, green and blue of an entry of the default palette, as 0xRRGGBB.
uint32_t PaletteRgb(int paletteIndex);

// "Cannot write the workbook <path>: <reason>", and the same as a save's failure message.
std::string WorkbookWriteFailure(const std::string& path, const std::string& reason);
SaveFailure WorkbookWriteFailure(const std::string& path);

}  // namespace tallyforge
