#include "spreadsheet/xls_workbook.h"

#include <algorithm>
#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

#include "core/files.h"
#include "spreadsheet/biff_records.h"
#include "spreadsheet/cfb_writer.h"
#include "spreadsheet/shared_strings.h"

namespace tallyforge {

namespace {

enum RecordType : uint16_t {
    kBof = 0x0809,
    kEof = 0x000A,
    kInterfaceHdr = 0x00E1,
    kMms = 0x00C1,
    kInterfaceEnd = 0x00E2,
    kWriteAccess = 0x005C,
    kCodePage = 0x0042,
    kDsf = 0x0161,
    kRrTabId = 0x013D,
    kWinProtect = 0x0019,
    kProtect = 0x0012,
    kPassword = 0x0013,
    kProt4Rev = 0x01AF,
    kProt4RevPass = 0x01BC,
    kWindow1 = 0x003D,
    kBackup = 0x0040,
    kHideObj = 0x008D,
    kDate1904 = 0x0022,
    kCalcPrecision = 0x000E,
    kRefreshAll = 0x01B7,
    kBookBool = 0x00DA,
    kFont = 0x0031,
    kFormat = 0x041E,
    kXf = 0x00E0,
    kStyle = 0x0293,
    kUsesElfs = 0x0160,
    kBoundSheet = 0x0085,
    kCountry = 0x008C,
    kWsBool = 0x0081,
    kDefColWidth = 0x0055,
    kColInfo = 0x007D,
    kDimensions = 0x0200,
    kRow = 0x0208,
    kLabelSst = 0x00FD,
    kBlank = 0x0201,
    kWindow2 = 0x023E,
};

constexpr uint16_t kUnicodeCodePage = 1200;
constexpr int kDefaultFontPoints = 10;
constexpr size_t kMaxFonts = 510;
constexpr size_t kMaxXfs = 4050;
constexpr uint16_t kStyleXfCount = 15;
constexpr uint16_t kDefaultCellXf = 15;
constexpr uint16_t kFirstCustomXf = 16;
constexpr int kDefaultFontCount = 4;  // regular, bold, italic, bold italic
constexpr uint16_t kFirstCustomFont = 5;
constexpr size_t kActiveSheet = 0;
constexpr size_t kRowsPerBlock = 32;

void AppendWordRecord(ByteBuffer& stream, uint16_t type, uint16_t value) {
    ByteBuffer data;
    data.u16(value);
    AppendRecord(stream, type, data);
}

void AppendBof(ByteBuffer& stream, uint16_t substreamType) {
    ByteBuffer data;
    data.u16(0x0600);  // BIFF8
    data.u16(substreamType);
    data.u16(0x0DBB);  // build
    data.u16(0x07CC);  // year
    data.u32(0);
    data.u32(6);  // lowest version that may read the file
    AppendRecord(stream, kBof, data);
}

// ----- Fonts and cell formats

struct FontKey {
    bool bold = false;
    int points = kDefaultFontPoints;
    auto operator<=>(const FontKey&) const = default;
};

FontKey FontOf(const CellStyle& style) {
    return {style.bold, style.fontSize == 0 ? kDefaultFontPoints : style.fontSize};
}

void AppendFont(ByteBuffer& stream, int points, bool bold, bool italic) {
    ByteBuffer data;
    data.u16(static_cast<uint16_t>(points * 20));
    // Readers ignore the bold bit in favour of the weight, but some take it as the answer.
    data.u16(static_cast<uint16_t>((bold ? 0x01 : 0) | (italic ? 0x02 : 0)));
    data.u16(0x7FFF);  // automatic colour
    data.u16(bold ? 700 : 400);
    data.u16(0);  // no super- or subscript
    data.u8(0);   // no underline
    data.u8(0);   // family
    data.u8(0);   // character set
    data.u8(0);
    AppendUnicodeString(data, "Arial", LengthField::Byte);
    AppendRecord(stream, kFont, data);
}

constexpr uint8_t kUsesFont = 0x08;
constexpr uint8_t kUsesBorder = 0x20;
constexpr uint8_t kUsesPattern = 0x40;
constexpr uint8_t kAllStyleAttributes = 0xF4;

struct XfFields {
    uint16_t font = 0;
    uint16_t typeAndParent = 0x0001;  // a locked cell XF whose parent is style XF 0
    uint8_t usedAttributes = 0;
    uint32_t borderLines = 0;
    uint32_t borderColoursAndFill = 0;
    uint16_t patternColours = 0x20C0;  // automatic foreground and background
};

XfFields StyleXf(uint8_t usedAttributes) {
    return {0, 0xFFF5, usedAttributes};
}

void AppendXf(ByteBuffer& stream, const XfFields& xf) {
    ByteBuffer data;
    data.u16(xf.font);
    data.u16(0);  // number format General
    data.u16(xf.typeAndParent);
    data.u8(0x20);  // aligned to the bottom
    data.u8(0);
    data.u8(0);
    data.u8(xf.usedAttributes);
    data.u32(xf.borderLines);
    data.u32(xf.borderColoursAndFill);
    data.u16(xf.patternColours);
    AppendRecord(stream, kXf, data);
}

// The fonts and cell XFs that the styles in use need: the four default fonts, then one per
// other font (the fifth FONT record is font 5, as index 4 is never used); the 16 XFs every
// file has, then one per style.
class StyleTable {
public:
    explicit StyleTable(const std::vector<SheetContent>& sheets) {
        for (const SheetContent& sheet : sheets) {
            for (const StoredCell& cell : sheet.cells()) {
                const CellStyle style = cell.style();
                if (!style.isDefault()) {
                    add(style);
                }
            }
        }
        if (kDefaultFontCount + m_fonts.size() > kMaxFonts || kFirstCustomXf + m_styles.size() > kMaxXfs) {
            throw Error("The workbook has more different cell formats than an .xls file can hold");
        }
    }

    uint16_t xfIndex(const CellStyle& style) const {
        return style.isDefault() ? kDefaultCellXf : m_xfIndexes.at(style);
    }

    void appendFonts(ByteBuffer& stream) const {
        for (int i = 0; i < kDefaultFontCount; ++i) {
            AppendFont(stream, kDefaultFontPoints, (i & 1) != 0, (i & 2) != 0);
        }
        for (const FontKey& font : m_fonts) {
            AppendFont(stream, font.points, font.bold, false);
        }
    }

    void appendXfs(ByteBuffer& stream) const {
        AppendXf(stream, StyleXf(0));
        for (int i = 1; i < kStyleXfCount; ++i) {
            AppendXf(stream, StyleXf(kAllStyleAttributes));
        }
        AppendXf(stream, XfFields{});
        for (const CellStyle& style : m_styles) {
            AppendXf(stream, cellXf(style));
        }
    }

private:
    void add(const CellStyle& style) {
        if (m_xfIndexes.try_emplace(style, static_cast<uint16_t>(kFirstCustomXf + m_styles.size())).second) {
            m_styles.push_back(style);
            const FontKey font = FontOf(style);
            if (font.points != kDefaultFontPoints &&
                m_fontIndexes.try_emplace(font, static_cast<uint16_t>(kFirstCustomFont + m_fonts.size()))
                    .second) {
                m_fonts.push_back(font);
            }
        }
    }

    uint16_t fontIndex(const FontKey& font) const {
        if (font.points == kDefaultFontPoints) {
            return font.bold ? 1 : 0;
        }
        return m_fontIndexes.at(font);
    }

    XfFields cellXf(const CellStyle& style) const {
        XfFields xf;
        xf.font = fontIndex(FontOf(style));
        if (xf.font != 0) {
            xf.usedAttributes |= kUsesFont;
        }
        if (style.thinBorder) {
            // Thin lines on all four sides, each in the automatic colour 0x40.
            xf.borderLines = 0x20401111;
            xf.borderColoursAndFill = 0x00002040;
            xf.usedAttributes |= kUsesBorder;
        }
        if (style.fillColour != 0) {
            // A solid pattern shows the foreground colour; palette entry n is colour n + 7.
            xf.borderColoursAndFill |= 0x04000000;
            xf.patternColours = static_cast<uint16_t>(0x2000 | (style.fillColour + 7));
            xf.usedAttributes |= kUsesPattern;
        }
        return xf;
    }

    std::vector<FontKey> m_fonts;  // fonts 5 and on
    std::map<FontKey, uint16_t> m_fontIndexes;
    std::vector<CellStyle> m_styles;  // XFs 16 and on
    std::map<CellStyle, uint16_t> m_xfIndexes;
};

// ----- Workbook globals

// The currency formats every workbook defines.
void AppendBuiltInFormats(ByteBuffer& stream) {
    static const std::pair<uint16_t, const char*> kFormats[] = {
        {0x05, R"("$"#,##0_);\("$"#,##0\))"},
        {0x06, R"("$"#,##0_);[Red]\("$"#,##0\))"},
        {0x07, R"("$"#,##0.00_);\("$"#,##0.00\))"},
        {0x08, R"("$"#,##0.00_);[Red]\("$"#,##0.00\))"},
        {0x2A, R"(_("$"* #,##0_);_("$"* \(#,##0\);_("$"* "-"_);_(@_))"},
        {0x29, R"(_(* #,##0_);_(* \(#,##0\);_(* "-"_);_(@_))"},
        {0x2C, R"(_("$"* #,##0.00_);_("$"* \(#,##0.00\);_("$"* "-"??_);_(@_))"},
        {0x2B, R"(_(* #,##0.00_);_(* \(#,##0.00\);_(* "-"??_);_(@_))"},
    };
    for (const auto& [index, format] : kFormats) {
        ByteBuffer data;
        data.u16(index);
        AppendUnicodeString(data, format, LengthField::Word);
        AppendRecord(stream, kFormat, data);
    }
}

void AppendWriteAccess(ByteBuffer& stream) {
    ByteBuffer data;
    AppendUnicodeString(data, "Tallyforge", LengthField::Word);
    data.bytes(std::string(112 - data.size(), ' '));
    AppendRecord(stream, kWriteAccess, data);
}

void AppendWindow1(ByteBuffer& stream) {
    ByteBuffer data;
    data.u16(360);  // left, top, width and height in twips
    data.u16(270);
    data.u16(14940);
    data.u16(9150);
    data.u16(0x0038);  // horizontal and vertical scroll bars, sheet tabs
    data.u16(static_cast<uint16_t>(kActiveSheet));
    data.u16(0);  // first tab shown
    data.u16(1);  // one selected tab
    data.u16(600);
    AppendRecord(stream, kWindow1, data);
}

void AppendRrTabId(ByteBuffer& stream, size_t sheetCount) {
    ByteBuffer data;
    for (size_t i = 1; i <= sheetCount; ++i) {
        data.u16(static_cast<uint16_t>(i));
    }
    AppendRecord(stream, kRrTabId, data);
}

// BOUNDSHEET records; returns where each one's sheet offset is to be filled in.
std::vector<size_t> AppendBoundSheets(ByteBuffer& stream, const std::vector<SheetContent>& sheets) {
    std::vector<size_t> offsetPositions;
    for (const SheetContent& sheet : sheets) {
        offsetPositions.push_back(stream.size() + 4);
        ByteBuffer data;
        data.u32(0);
        data.u8(0);  // visible
        data.u8(0);  // worksheet
        AppendUnicodeString(data, sheet.name, LengthField::Byte);
        AppendRecord(stream, kBoundSheet, data);
    }
    return offsetPositions;
}

// Records whose data is one uint16, in the order given.
void AppendWordRecords(ByteBuffer& stream, std::initializer_list<std::pair<uint16_t, uint16_t>> records) {
    for (const auto& [type, value] : records) {
        AppendWordRecord(stream, type, value);
    }
}

std::vector<size_t> AppendGlobals(ByteBuffer& stream, const std::vector<SheetContent>& sheets,
                                  const StyleTable& styles, const SharedStrings& strings) {
    AppendBof(stream, 0x0005);
    AppendWordRecord(stream, kInterfaceHdr, kUnicodeCodePage);
    AppendWordRecord(stream, kMms, 0);
    AppendRecord(stream, kInterfaceEnd, {});
    AppendWriteAccess(stream);
    AppendWordRecords(stream, {{kCodePage, kUnicodeCodePage}, {kDsf, 0}});
    AppendRrTabId(stream, sheets.size());
    AppendWordRecords(stream,
                      {{kWinProtect, 0}, {kProtect, 0}, {kPassword, 0}, {kProt4Rev, 0}, {kProt4RevPass, 0}});
    AppendWindow1(stream);
    AppendWordRecords(
        stream,
        {{kBackup, 0}, {kHideObj, 0}, {kDate1904, 0}, {kCalcPrecision, 1}, {kRefreshAll, 0}, {kBookBool, 0}});
    styles.appendFonts(stream);
    AppendBuiltInFormats(stream);
    styles.appendXfs(stream);
    ByteBuffer normalStyle;
    normalStyle.u16(0x8000);  // built in, XF 0
    normalStyle.u8(0);        // Normal
    normalStyle.u8(0xFF);
    AppendRecord(stream, kStyle, normalStyle);
    AppendWordRecord(stream, kUsesElfs, 0);
    std::vector<size_t> offsetPositions = AppendBoundSheets(stream, sheets);
    ByteBuffer country;
    country.u16(1);
    country.u16(1);
    AppendRecord(stream, kCountry, country);
    strings.write(stream);
    AppendRecord(stream, kEof, {});
    return offsetPositions;
}

// ----- Worksheets

// The cells of one row, as a range of the sheet's cells.
struct RowOfCells {
    int row = 0;
    size_t begin = 0;
    size_t end = 0;
};

class SheetCells {
public:
    explicit SheetCells(const SheetContent& sheet) : m_sheet(sheet) {
        const std::deque<StoredCell>& cells = sheet.cells();
        for (size_t i = 0; i < cells.size(); ++i) {
            if (m_rows.empty() || m_rows.back().row != cells[i].row()) {
                m_rows.push_back({cells[i].row(), i, i});
            }
            ++m_rows.back().end;
        }
    }

    const std::vector<RowOfCells>& rows() const { return m_rows; }
    const StoredCell& cell(size_t index) const { return m_sheet.cells()[index]; }
    std::string_view text(const StoredCell& cell) const { return m_sheet.text(cell); }
    int firstColumn(const RowOfCells& row) const { return cell(row.begin).col(); }
    int lastColumn(const RowOfCells& row) const { return cell(row.end - 1).col(); }

private:
    const SheetContent& m_sheet;
    std::vector<RowOfCells> m_rows;
};

// A width of `characters` digits of the default font in 1/256 of a digit, padding included:
// the spreadsheet application adds 5 pixels to digits 7 pixels wide.
uint16_t ColumnWidthUnits(int characters) {
    return static_cast<uint16_t>((characters * 7 + 5) * 256 / 7);
}

void AppendColumnInfo(ByteBuffer& stream, const SheetContent& sheet) {
    for (const auto& [col, width] : sheet.columnWidths) {
        ByteBuffer data;
        data.u16(static_cast<uint16_t>(col - 1));
        data.u16(static_cast<uint16_t>(col - 1));
        data.u16(ColumnWidthUnits(width));
        data.u16(kDefaultCellXf);
        data.u16(0x0002);  // width set by the user
        data.u16(0);
        AppendRecord(stream, kColInfo, data);
    }
}

void AppendDimensions(ByteBuffer& stream, const SheetCells& cells) {
    ByteBuffer data;
    const std::vector<RowOfCells>& rows = cells.rows();
    if (rows.empty()) {
        data.zeros(14);
    } else {
        int firstColumn = XlsWorkbook::kLimits.columns;
        int lastColumn = 1;
        for (const RowOfCells& row : rows) {
            firstColumn = std::min(firstColumn, cells.firstColumn(row));
            lastColumn = std::max(lastColumn, cells.lastColumn(row));
        }
        data.u32(static_cast<uint32_t>(rows.front().row - 1));
        data.u32(static_cast<uint32_t>(rows.back().row));  // one past the last row
        data.u16(static_cast<uint16_t>(firstColumn - 1));
        data.u16(static_cast<uint16_t>(lastColumn));
        data.u16(0);
    }
    AppendRecord(stream, kDimensions, data);
}

// A row is as tall as 1.275 times its largest font, 12.75 points for the default font.
uint16_t RowHeightTwips(int points) {
    return static_cast<uint16_t>(points * 51 / 2);
}

void AppendRow(ByteBuffer& stream, const SheetCells& cells, const RowOfCells& row) {
    int points = kDefaultFontPoints;
    for (size_t i = row.begin; i < row.end; ++i) {
        points = std::max(points, FontOf(cells.cell(i).style()).points);
    }
    ByteBuffer data;
    data.u16(static_cast<uint16_t>(row.row - 1));
    data.u16(static_cast<uint16_t>(cells.firstColumn(row) - 1));
    data.u16(static_cast<uint16_t>(cells.lastColumn(row)));
    data.u16(RowHeightTwips(points));
    data.u16(0);
    data.u16(0);
    data.u16(0x0100);
    data.u16(kDefaultCellXf);
    AppendRecord(stream, kRow, data);
}

void AppendCell(ByteBuffer& stream, const SheetCells& cells, const StoredCell& cell, const StyleTable& styles,
                SharedStrings& strings) {
    ByteBuffer data;
    data.u16(static_cast<uint16_t>(cell.row() - 1));
    data.u16(static_cast<uint16_t>(cell.col() - 1));
    data.u16(styles.xfIndex(cell.style()));
    const std::string_view text = cells.text(cell);
    if (text.empty()) {
        AppendRecord(stream, kBlank, data);
    } else {
        data.u32(strings.add(text));
        AppendRecord(stream, kLabelSst, data);
    }
}

// Blocks of up to 32 ROW records, each followed by the cells of its rows.
void AppendCellTable(ByteBuffer& stream, const SheetCells& cells, const StyleTable& styles,
                     SharedStrings& strings) {
    const std::vector<RowOfCells>& rows = cells.rows();
    for (size_t first = 0; first < rows.size(); first += kRowsPerBlock) {
        const size_t last = std::min(rows.size(), first + kRowsPerBlock);
        for (size_t i = first; i < last; ++i) {
            AppendRow(stream, cells, rows[i]);
        }
        for (size_t i = rows[first].begin; i < rows[last - 1].end; ++i) {
            AppendCell(stream, cells, cells.cell(i), styles, strings);
        }
    }
}

void AppendWindow2(ByteBuffer& stream, bool active) {
    ByteBuffer data;
    // Grid lines, headers, zeros, automatic grid colour, outline symbols; the active sheet
    // is also selected and shown.
    data.u16(active ? 0x06B6 : 0x00B6);
    data.u16(0);     // top row
    data.u16(0);     // left column
    data.u16(0x40);  // grid line colour
    data.zeros(10);
    AppendRecord(stream, kWindow2, data);
}

std::string SheetStream(const SheetContent& sheet, bool active, const StyleTable& styles,
                        SharedStrings& strings) {
    const SheetCells cells(sheet);
    ByteBuffer stream;
    AppendBof(stream, 0x0010);
    AppendWordRecord(stream, kWsBool, 0x04C1);
    AppendWordRecord(stream, kDefColWidth, 8);
    AppendColumnInfo(stream, sheet);
    AppendDimensions(stream, cells);
    AppendCellTable(stream, cells, styles, strings);
    AppendWindow2(stream, active);
    AppendRecord(stream, kEof, {});
    return stream.take();
}

// The globals come first but name the sheets' offsets and hold the strings they use, so the
// sheets are written first and placed after the globals.
std::string WorkbookStream(const std::vector<SheetContent>& sheets) {
    const StyleTable styles(sheets);
    SharedStrings strings;
    std::vector<std::string> sheetStreams;
    for (size_t i = 0; i < sheets.size(); ++i) {
        sheetStreams.push_back(SheetStream(sheets[i], i == kActiveSheet, styles, strings));
    }
    ByteBuffer stream;
    const std::vector<size_t> offsetPositions = AppendGlobals(stream, sheets, styles, strings);
    for (size_t i = 0; i < sheets.size(); ++i) {
        stream.patch(offsetPositions[i], static_cast<uint32_t>(stream.size()), 4);
        stream.bytes(sheetStreams[i]);
    }
    return stream.take();
}

}  // namespace

XlsWorkbook::XlsWorkbook() : WorkbookContent(kLimits) {}

void XlsWorkbook::save(const std::string& path) {
    SaveFileAtomically(path, CompoundFileWithWorkbook(WorkbookStream(finishedSheets())),
                       WorkbookWriteFailure(path));
}

}  // namespace tallyforge
