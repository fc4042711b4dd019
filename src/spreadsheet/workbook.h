#pragma once

#include <string>

namespace tallyforge {

// A workbook of nine worksheets, numbered 1 to 9 in tab order; rows and columns count from
// 1. Every value is text and stays text. Texts are bytes as the tables hold them: UTF-8
// when they are valid UTF-8, else Latin-1.
class Workbook {
public:
    static constexpr int kSheetCount = 9;

    virtual ~Workbook() = default;

    virtual void setSheetName(int sheet, const std::string& name) = 0;
    virtual void setCell(int sheet, int row, int col, const std::string& text) = 0;
    virtual void setBold(int sheet, int row, int col) = 0;
    virtual void setFontSize(int sheet, int row, int col, int points) = 0;
    // Acts on the whole column.
    virtual void setColumnWidth(int sheet, int col, int width) = 0;
    // A palette index of the default palette: 4 bright green, 8 turquoise.
    virtual void setFillColour(int sheet, int row, int col, int paletteIndex) = 0;
    // A thin continuous border around the one cell.
    virtual void setThinBorder(int sheet, int row, int col) = 0;
    // Writes a temporary file beside `path` and renames it over `path`; throws Error.
    virtual void save(const std::string& path) = 0;
};

}  // namespace tallyforge
