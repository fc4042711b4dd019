#include "spreadsheet/workbook_content.h"

#include <algorithm>
#include <array>
#include <cstdint>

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

void CheckRange(int value, int lowest, int highest, const std::string& what) {
    if (value < lowest || value > highest) {
        throw Error(what + " " + std::to_string(value) + " is outside " + std::to_string(lowest) + " to " +
                    std::to_string(highest));
    }
}

// Why the spreadsheet application would refuse `name`, or empty when it is a valid name.
std::string SheetNameProblem(const std::string& name) {
    const size_t length = Utf16Length(name);
    if (length < 1 || length > WorkbookContent::kMaxSheetNameLength) {
        return "it must have 1 to 31 characters";
    }
    if (std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; })) {
        return "it must not contain control characters";
    }
    if (name.find_first_of(":\\/?*[]") != std::string::npos) {
        return "it must not contain any of : \\ / ? * [ ]";
    }
    if (name.front() == '\'' || name.back() == '\'') {
        return "it must not begin or end with an apostrophe";
    }
    return {};
}

}  // namespace

std::string CellName(int row, int col) {
    return "(row " + std::to_string(row) + ", column " + std::to_string(col) + ")";
}

void StoredCell::setText(uint32_t start) {
    m_textStart = start;
    m_hasText = 1;
}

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

StoredCell& SheetContent::change(int row, int col) {
    const StoredCell cell(row, col);
    if (m_cells.empty() || !m_cells.back().sameCell(cell)) {
        m_cells.push_back(cell);
    }
    return m_cells.back();
}

// A text's length goes before it in seven-bit groups, the lowest first, each but the last with
// the high bit set: one byte for the short texts of table cells.
void SheetContent::setText(int row, int col, std::string_view utf8) {
    constexpr size_t kLongestLength = 5;
    if (utf8.size() + kLongestLength > UINT32_MAX - m_texts.size()) {
        throw Error("The worksheet '" + name + "' holds more than 4 GiB of text");
    }
    change(row, col).setText(static_cast<uint32_t>(m_texts.size()));
    size_t length = utf8.size();
    for (; length >= 0x80; length >>= 7) {
        m_texts += static_cast<char>(0x80 | (length & 0x7F));
    }
    m_texts += static_cast<char>(length);
    m_texts += utf8;
}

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

void SheetContent::finish() {
    const auto inReadingOrder = [](const StoredCell& a, const StoredCell& b) { return a.before(b); };
    if (!std::is_sorted(m_cells.begin(), m_cells.end(), inReadingOrder)) {
        std::stable_sort(m_cells.begin(), m_cells.end(), inReadingOrder);
    }
    size_t kept = 0;
    for (const StoredCell& cell : m_cells) {
        if (kept > 0 && m_cells[kept - 1].sameCell(cell)) {
            m_cells[kept - 1].merge(cell);
        } else {
            m_cells[kept++] = cell;
        }
    }
    m_cells.erase(m_cells.begin() + static_cast<std::ptrdiff_t>(kept), m_cells.end());
    std::erase_if(m_cells,
                  [this](const StoredCell& cell) { return text(cell).empty() && cell.style().isDefault(); });
}

WorkbookContent::WorkbookContent(SheetLimits limits) : m_limits(limits), m_sheets(kSheetCount) {
    for (int i = 0; i < kSheetCount; ++i) {
        m_sheets[i].name = "Sheet" + std::to_string(i + 1);
    }
}

SheetContent& WorkbookContent::sheetAt(int sheet) {
    CheckRange(sheet, 1, kSheetCount, "Worksheet");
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

StoredCell& WorkbookContent::changeCell(int sheet, int row, int col) {
    SheetContent& content = sheetAt(sheet);
    checkCell(row, col);
    return content.change(row, col);
}

const std::vector<SheetContent>& WorkbookContent::finishedSheets() {
    for (SheetContent& sheet : m_sheets) {
        sheet.finish();
    }
    return m_sheets;
}

void WorkbookContent::setSheetName(int sheet, const std::string& name) {
    SheetContent& content = sheetAt(sheet);
    const std::string utf8 = ToUtf8(name);
    std::string problem = SheetNameProblem(utf8);
    for (int other = 1; other <= kSheetCount && problem.empty(); ++other) {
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
    const std::string utf8 = ToUtf8(text);
    SheetContent& content = sheetAt(sheet);
    if (Utf16Length(utf8) > kMaxTextLength) {
        Error tooLong("The text for cell " + CellName(row, col) + " is longer than " +
                      std::to_string(kMaxTextLength) + " characters");
        tooLong.setWhere("sheet " + (content.name.empty() ? std::to_string(sheet) : content.name) +
                         ", cell " + CellName(row, col));
        throw tooLong;
    }
    checkCell(row, col);
    content.setText(row, col, utf8);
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

uint32_t PaletteRgb(int paletteIndex) {
    return kDefaultPalette.at(static_cast<size_t>(paletteIndex - 1));
}

std::string WorkbookWriteFailure(const std::string& path, const std::string& reason) {
    return "Cannot write the workbook " + path + ": " + reason;
}

SaveFailure WorkbookWriteFailure(const std::string& path) {
    return [path](const std::string& reason) { return WorkbookWriteFailure(path, reason); };
}

}  // namespace tallyforge
