#pragma once

#include <compare>
#include <cstdint>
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

struct CellAddress {
    int row = 0;
    int col = 0;
    auto operator<=>(const CellAddress&) const = default;
};

struct CellContent {
    std::string text;  // UTF-8; an empty text leaves the cell without a value
    CellStyle style;

    // A cell that holds nothing to write.
    bool isEmpty() const { return text.empty() && style.isDefault(); }
};

struct SheetContent {
    std::string name;                          // UTF-8
    std::map<CellAddress, CellContent> cells;  // row by row, columns ascending within a row
    std::map<int, int> columnWidths;           // column -> width in characters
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

    explicit WorkbookContent(SheetLimits limits);

    void setSheetName(int sheet, const std::string& name) override;
    void setCell(int sheet, int row, int col, const std::string& text) override;
    void setBold(int sheet, int row, int col) override;
    void setFontSize(int sheet, int row, int col, int points) override;
    void setColumnWidth(int sheet, int col, int width) override;
    void setFillColour(int sheet, int row, int col, int paletteIndex) override;
    void setThinBorder(int sheet, int row, int col) override;

    const std::vector<SheetContent>& sheets() const { return m_sheets; }

private:
    SheetContent& sheetAt(int sheet);
    CellContent& cellAt(int sheet, int row, int col);
    void checkColumn(int col) const;

    SheetLimits m_limits;
    std::vector<SheetContent> m_sheets;
};

// Red, green and blue of an entry of the default palette, as 0xRRGGBB.
uint32_t PaletteRgb(int paletteIndex);

// "Cannot write the workbook <path>: <reason>", and the same as a save's failure message.
std::string WorkbookWriteFailure(const std::string& path, const std::string& reason);
SaveFailure WorkbookWriteFailure(const std::string& path);

}  // namespace tallyforge
