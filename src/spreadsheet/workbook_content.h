#pragma once

#include <compare>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/error.h"
#include "core/files.h"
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

// What one worksheet was given. The operations append a record per change, or fold it into the
// last record when that is the same cell, so writing in reading order keeps one record a cell.
class SheetContent {
public:
    std::string name;                 // UTF-8
    std::map<int, int> columnWidths;  // column -> width in characters

    StoredCell& change(int row, int col);
    void setText(int row, int col, std::string_view utf8);

    // Sorts the records by row and column, merges those of one cell in the order they were
    // made and drops the cells that hold nothing.
    void finish();
    // After finish(): every cell that holds a text or a style, row by row, columns ascending.
    const std::deque<StoredCell>& cells() const { return m_cells; }
    std::string_view text(const StoredCell& cell) const;

private:
    std::deque<StoredCell> m_cells;  // grows without copying or spare room
    std::string m_texts;             // every text given, each after its length
};

// The largest worksheet a file format holds.
struct SheetLimits {
    int rows = 0;
    int columns = 0;
};

// Holds everything the operations put into the workbook, checked against the limits of the
// file format, until a writer turns it into a file on save.
class WorkbookContent : public Workbook {
public:
    static constexpr int kMaxTextLength = 32767;  // UTF-16 code units
    static constexpr int kMaxSheetNameLength = 31;
    static constexpr int kMaxColumnWidth = 255;
    static constexpr int kMaxFontSize = 409;
    static constexpr int kPaletteSize = 56;
    static_assert(kMaxFontSize < (1 << 9) && kPaletteSize < (1 << 6),
                  "the style fields of StoredCell hold them");

    explicit WorkbookContent(SheetLimits limits);

    void setSheetName(int sheet, const std::string& name) override;
    void setCell(int sheet, int row, int col, const std::string& text) override;
    void setBold(int sheet, int row, int col) override;
    void setFontSize(int sheet, int row, int col, int points) override;
    void setColumnWidth(int sheet, int col, int width) override;
    void setFillColour(int sheet, int row, int col, int paletteIndex) override;
    void setThinBorder(int sheet, int row, int col) override;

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

// "(row <row>, column <col>)", as messages name a cell.
std::string CellName(int row, int col);

// Red, green and blue of an entry of the default palette, as 0xRRGGBB.
uint32_t PaletteRgb(int paletteIndex);

// "Cannot write the workbook <path>: <reason>", and the same as a save's failure message.
std::string WorkbookWriteFailure(const std::string& path, const std::string& reason);
SaveFailure WorkbookWriteFailure(const std::string& path);

}  // namespace tallyforge
