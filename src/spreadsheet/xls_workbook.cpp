// SPDX-License-Identifier: MIT
#include "spreadsheet/xls_workbook.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/file_saving.h"
#include "core/parallel.h"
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
    kNumber = 0x0203,
    kRk = 0x027E,
    kWindow2 = 0x023E,
    kPane = 0x0041,
    kSupBook = 0x01AE,
    kExternSheet = 0x0017,
    kName = 0x0018,
    kHeader = 0x0014,
    kFooter = 0x0015,
    kHCenter = 0x0083,
    kVCenter = 0x0084,
    kSetup = 0x00A1,
    kAutoFilterInfo = 0x009D,
};

constexpr uint16_t kUnicodeCodePage = 1200;
constexpr int kDefaultFontPoints = 10;
constexpr size_t kMaxFonts = 510;
constexpr size_t kMaxXfs = 4050;
constexpr uint16_t kStyleXfCount = 15;
constexpr uint16_t kDefaultCellXf = 15;
constexpr int kDefaultFontCount = 4;  // regular, bold, italic, bold italic
constexpr uint16_t kFirstCustomFont = 5;
constexpr size_t kActiveSheet = 0;
constexpr size_t kRowsPerBlock = 32;

void AppendWordRecord(ByteBuffer& stream, uint16_t type, uint16_t value) {
    ByteBuffer data;
    data.u16(value);
    AppendRecord(stream, type, data);
}

void AppendDouble(ByteBuffer& data, double value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    data.u32(static_cast<uint32_t>(bits));
    data.u32(static_cast<uint32_t>(bits >> 32));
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

constexpr uint8_t kUsesNumberFormat = 0x04;
constexpr uint8_t kUsesFont = 0x08;
constexpr uint8_t kUsesBorder = 0x20;
constexpr uint8_t kUsesPattern = 0x40;
constexpr uint8_t kAllStyleAttributes = 0xF4;

struct XfFields {
    uint16_t font = 0;
    uint16_t numberFormat = 0;        // General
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
    data.u16(xf.numberFormat);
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

uint16_t NumberFormatIndex(int numberFormat) {
    return static_cast<uint16_t>(NumberFormatId(numberFormat));
}

// The fonts and cell XFs that the cell formats need: the four default fonts, then one per
// other font (the fifth FONT record is font 5, as index 4 is never used); the 15 style XFs,
// then one cell XF per cell format, the first of them the default cell XF 15.
class StyleTable {
public:
    explicit StyleTable(const std::vector<SheetContent>& sheets)
        : m_formats(sheets, kMaxXfs - kDefaultCellXf, "an .xls file") {
        for (const CellFormat& format : m_formats.all()) {
            const FontKey font = FontOf(format.style);
            if (font.points != kDefaultFontPoints &&
                m_fontIndexes.try_emplace(font, static_cast<uint16_t>(kFirstCustomFont + m_fonts.size()))
                    .second) {
                m_fonts.push_back(font);
            }
        }
        if (kDefaultFontCount + m_fonts.size() > kMaxFonts) {
            throw Error("The workbook has more different fonts than an .xls file can hold");
        }
    }

    uint16_t xfIndex(const CellView& cell) const {
        return static_cast<uint16_t>(kDefaultCellXf + m_formats.indexOf(cell));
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
        for (const CellFormat& format : m_formats.all()) {
            AppendXf(stream, cellXf(format));
        }
    }

private:
    uint16_t fontIndex(const FontKey& font) const {
        if (font.points == kDefaultFontPoints) {
            return font.bold ? 1 : 0;
        }
        return m_fontIndexes.at(font);
    }

    XfFields cellXf(const CellFormat& format) const {
        const CellStyle& style = format.style;
        XfFields xf;
        xf.font = fontIndex(FontOf(style));
        if (xf.font != 0) {
            xf.usedAttributes |= kUsesFont;
        }
        xf.numberFormat = NumberFormatIndex(format.numberFormat);
        if (xf.numberFormat != 0) {
            xf.usedAttributes |= kUsesNumberFormat;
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

    CellFormats m_formats;
    std::vector<FontKey> m_fonts;  // fonts 5 and on
    std::map<FontKey, uint16_t> m_fontIndexes;
};

// ----- Workbook globals

void AppendFormat(ByteBuffer& stream, uint16_t index, std::string_view format) {
    ByteBuffer data;
    data.u16(index);
    AppendUnicodeString(data, format, LengthField::Word);
    AppendRecord(stream, kFormat, data);
}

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
        AppendFormat(stream, index, format);
    }
}

// "0.000" and on, for the ratios with more than two decimals.
void AppendDecimalFormats(ByteBuffer& stream) {
    for (int decimals = 3; decimals < kNumberFormatCount; ++decimals) {
        AppendFormat(stream, NumberFormatIndex(decimals), DecimalFormatCode(decimals));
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

// ----- Names: the rows printed on every page and the filtered range of each sheet

// One reference a sheet, the sheet's own, for the names' formulas.
void AppendSheetReferences(ByteBuffer& stream, size_t sheetCount) {
    ByteBuffer supBook;
    supBook.u16(static_cast<uint16_t>(sheetCount));
    supBook.u16(0x0401);  // this workbook
    AppendRecord(stream, kSupBook, supBook);
    ByteBuffer externSheet;
    externSheet.u16(static_cast<uint16_t>(sheetCount));
    for (size_t i = 0; i < sheetCount; ++i) {
        externSheet.u16(0);  // the SUPBOOK above
        externSheet.u16(static_cast<uint16_t>(i));
        externSheet.u16(static_cast<uint16_t>(i));
    }
    AppendRecord(stream, kExternSheet, externSheet);
}

enum BuiltInName : uint8_t { kPrintTitles = 0x07, kFilterDatabase = 0x0D };

// A built-in name of sheet `sheet` (from 0) whose formula is the area from (firstRow, firstCol)
// to (lastRow, lastCol) of that sheet, counted from 0.
void AppendBuiltInName(ByteBuffer& stream, BuiltInName name, size_t sheet, const CellRange& area) {
    constexpr uint16_t kHidden = 0x0001;
    constexpr uint16_t kBuiltIn = 0x0020;
    constexpr uint8_t kArea3d = 0x3B;
    constexpr uint16_t kFormulaSize = 11;
    ByteBuffer data;
    data.u16(static_cast<uint16_t>(kBuiltIn | (name == kFilterDatabase ? kHidden : 0)));
    data.u8(0);  // no shortcut key
    data.u8(1);  // the name is its one-byte code
    data.u16(kFormulaSize);
    data.u16(0);
    data.u16(static_cast<uint16_t>(sheet + 1));  // local to the sheet
    data.zeros(4);                               // no menu, description, help or status texts
    data.u8(0);                                  // one byte a character
    data.u8(name);
    data.u8(kArea3d);
    data.u16(static_cast<uint16_t>(sheet));  // the sheet's reference
    data.u16(static_cast<uint16_t>(area.firstRow));
    data.u16(static_cast<uint16_t>(area.lastRow));
    data.u16(static_cast<uint16_t>(area.firstCol));  // absolute rows and columns
    data.u16(static_cast<uint16_t>(area.lastCol));
    AppendRecord(stream, kName, data);
}

bool HasNames(const SheetContent& sheet) {
    return sheet.autoFilter || sheet.printTitleRows > 0;
}

void AppendNames(ByteBuffer& stream, const std::vector<SheetContent>& sheets) {
    if (std::none_of(sheets.begin(), sheets.end(), HasNames)) {
        return;
    }
    AppendSheetReferences(stream, sheets.size());
    for (size_t i = 0; i < sheets.size(); ++i) {
        if (const std::optional<CellRange>& filter = sheets[i].autoFilter) {
            AppendBuiltInName(
                stream, kFilterDatabase, i,
                {filter->firstRow - 1, filter->firstCol - 1, filter->lastRow - 1, filter->lastCol - 1});
        }
    }
    constexpr int kLastColumn = 0xFF;
    for (size_t i = 0; i < sheets.size(); ++i) {
        if (const int rows = sheets[i].printTitleRows; rows > 0) {
            AppendBuiltInName(stream, kPrintTitles, i, {0, 0, rows - 1, kLastColumn});
        }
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
    AppendDecimalFormats(stream);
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
    AppendNames(stream, sheets);
    strings.write(stream);
    AppendRecord(stream, kEof, {});
    return offsetPositions;
}

// ----- Worksheets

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

// A row is as tall as 1.275 times its largest font, 12.75 points for the default font.
uint16_t RowHeightTwips(int points) {
    return static_cast<uint16_t>(points * 51 / 2);
}

void AppendRow(ByteBuffer& stream, int row, std::span<const CellView> cells) {
    int points = kDefaultFontPoints;
    for (const CellView& cell : cells) {
        points = std::max(points, FontOf(cell.style).points);
    }
    ByteBuffer data;
    data.u16(static_cast<uint16_t>(row - 1));
    data.u16(static_cast<uint16_t>(cells.front().col - 1));
    data.u16(static_cast<uint16_t>(cells.back().col));
    data.u16(RowHeightTwips(points));
    data.u16(0);
    data.u16(0);
    data.u16(0x0100);
    data.u16(kDefaultCellXf);
    AppendRecord(stream, kRow, data);
}

// The RK form of a number when it has one that holds it exactly: a 30-bit integer, or one
// hundredth of one, in the upper 30 bits.
std::optional<uint32_t> RkValue(const CellNumber& number) {
    constexpr double kLimit = 1 << 29;
    const bool hundredths = number.decimals > 0;
    if (number.decimals > 2) {
        return std::nullopt;
    }
    const double scaled = hundredths ? std::round(number.value * 100) : number.value;
    if (scaled < -kLimit || scaled >= kLimit || (hundredths && scaled / 100 != number.value)) {
        return std::nullopt;
    }
    const auto integer = static_cast<int32_t>(scaled);
    return (static_cast<uint32_t>(integer) << 2) | 0x2 | (hundredths ? 0x1 : 0x0);
}

// The texts of one sheet's LABELSST records in the order of first use. The records are written
// with these indexes while the sheets are prepared apart, and get the shared string table's
// once it is known.
class SheetStrings {
public:
    void add(ByteBuffer& stream, std::string_view utf8) {
        auto it = m_indexes.find(utf8);
        if (it == m_indexes.end()) {
            it = m_indexes.emplace(std::string(utf8), static_cast<uint32_t>(m_texts.size())).first;
            m_texts.push_back({&it->first, 0});
        }
        ++m_texts[it->second].uses;
        m_places.push_back(stream.size());
        stream.u32(it->second);
    }

    // The records added since the last call were written to a buffer that now lies at
    // `offset` of the sheet's stream.
    void placedAt(size_t offset) {
        for (size_t i = m_placed; i < m_places.size(); ++i) {
            m_places[i] += offset;
        }
        m_placed = m_places.size();
    }

    // Adds the texts to the shared strings in this sheet's order and gives the records their
    // shared indexes.
    void share(SharedStrings& shared, std::string& stream) const {
        std::vector<uint32_t> sharedIndexes;
        sharedIndexes.reserve(m_texts.size());
        for (const Text& text : m_texts) {
            sharedIndexes.push_back(shared.add(*text.utf8, text.uses));
        }
        for (const size_t place : m_places) {
            uint32_t local = 0;
            for (size_t i = 0; i < 4; ++i) {
                local |= static_cast<uint32_t>(static_cast<unsigned char>(stream[place + i])) << (8 * i);
            }
            const uint32_t index = sharedIndexes[local];
            for (size_t i = 0; i < 4; ++i) {
                stream[place + i] = static_cast<char>(index >> (8 * i));
            }
        }
    }

private:
    struct Text {
        const std::string* utf8;  // a key of m_indexes
        uint32_t uses;
    };

    std::unordered_map<std::string, uint32_t, TextHash, std::equal_to<>> m_indexes;
    std::vector<Text> m_texts;
    std::vector<size_t> m_places;  // of the records' indexes in the sheet's stream
    size_t m_placed = 0;           // of m_places, those that are
};

class CellRecords {
public:
    CellRecords(const StyleTable& styles, SheetStrings& strings) : m_styles(styles), m_strings(strings) {}

    void append(ByteBuffer& stream, int row, const CellView& cell) const {
        const uint16_t xf = m_styles.xfIndex(cell);
        if (cell.number) {
            if (const std::optional<uint32_t> rk = RkValue(*cell.number)) {
                header(stream, kRk, 10, row, cell.col, xf);
                stream.u32(*rk);
            } else {
                header(stream, kNumber, 14, row, cell.col, xf);
                AppendDouble(stream, cell.number->value);
            }
        } else if (cell.text.empty()) {
            header(stream, kBlank, 6, row, cell.col, xf);
        } else {
            header(stream, kLabelSst, 10, row, cell.col, xf);
            m_strings.add(stream, cell.text);
        }
    }

private:
    static void header(ByteBuffer& stream, uint16_t type, uint16_t size, int row, int col, uint16_t xf) {
        stream.u16(type);
        stream.u16(size);
        stream.u16(static_cast<uint16_t>(row - 1));
        stream.u16(static_cast<uint16_t>(col - 1));
        stream.u16(xf);
    }

    const StyleTable& m_styles;
    SheetStrings& m_strings;
};

// The cells' extent, for the DIMENSIONS record: all zero for a sheet without cells.
struct Extent {
    int firstRow = 0;
    int lastRow = 0;
    int firstCol = XlsWorkbook::kLimits.columns + 1;
    int lastCol = 0;

    void add(int row, std::span<const CellView> cells) {
        firstRow = firstRow == 0 ? row : firstRow;
        lastRow = row;
        firstCol = std::min(firstCol, cells.front().col);
        lastCol = std::max(lastCol, cells.back().col);
    }
    void patchDimensions(ByteBuffer& stream, size_t at) const {
        if (lastRow == 0) {
            return;
        }
        stream.patch(at, static_cast<uint32_t>(firstRow - 1), 4);
        stream.patch(at + 4, static_cast<uint32_t>(lastRow), 4);  // one past the last row
        stream.patch(at + 8, static_cast<uint32_t>(firstCol - 1), 2);
        stream.patch(at + 10, static_cast<uint32_t>(lastCol), 2);
    }
};

// Blocks of up to 32 ROW records, each followed by the cells of its rows; returns the extent.
Extent AppendCellTable(ByteBuffer& stream, const SheetContent& sheet, const CellRecords& records,
                       SheetStrings& strings) {
    Extent extent;
    ByteBuffer rows;
    ByteBuffer cells;
    size_t rowsInBlock = 0;
    const auto endBlock = [&] {
        stream.bytes(rows.data());
        strings.placedAt(stream.size());
        stream.bytes(cells.data());
        rows.clear();
        cells.clear();
        rowsInBlock = 0;
    };
    sheet.forEachRow([&](int row, std::span<const CellView> rowCells) {
        extent.add(row, rowCells);
        AppendRow(rows, row, rowCells);
        for (const CellView& cell : rowCells) {
            records.append(cells, row, cell);
        }
        if (++rowsInBlock == kRowsPerBlock) {
            endBlock();
        }
    });
    endBlock();
    return extent;
}

// Grid lines, headers, zeros, automatic grid colour, outline symbols; the active sheet is also
// selected and shown. Frozen rows come with a PANE record that names the first row below them.
void AppendWindow(ByteBuffer& stream, bool active, int frozenRows) {
    constexpr uint16_t kFrozen = 0x0008;
    constexpr uint16_t kFrozenWithoutSplit = 0x0100;
    const bool frozen = frozenRows > 0;
    ByteBuffer data;
    data.u16(
        static_cast<uint16_t>((active ? 0x06B6 : 0x00B6) | (frozen ? kFrozen | kFrozenWithoutSplit : 0)));
    data.u16(0);     // top row
    data.u16(0);     // left column
    data.u16(0x40);  // grid line colour
    data.zeros(10);
    AppendRecord(stream, kWindow2, data);
    if (frozen) {
        ByteBuffer pane;
        pane.u16(0);  // no columns frozen
        pane.u16(static_cast<uint16_t>(frozenRows));
        pane.u16(static_cast<uint16_t>(frozenRows));  // the first row of the lower pane
        pane.u16(0);
        pane.u8(2);  // the lower pane is the active one
        pane.u8(0);
        AppendRecord(stream, kPane, pane);
    }
}

// Landscape on A4, one page wide and as many tall as it takes, the footer in the application's
// codes; the first record sets the fit to the page.
void AppendPageSetup(ByteBuffer& stream, const SheetContent& sheet) {
    constexpr uint16_t kFitToPage = 0x0100;
    AppendWordRecord(stream, kWsBool,
                     static_cast<uint16_t>(0x04C1 | (sheet.printTitleRows > 0 ? kFitToPage : 0)));
    if (sheet.printTitleRows == 0) {
        return;
    }
    AppendRecord(stream, kHeader, {});
    ByteBuffer footer;
    AppendUnicodeString(footer, kPrintFooter, LengthField::Word);
    AppendRecord(stream, kFooter, footer);
    AppendWordRecords(stream, {{kHCenter, 0}, {kVCenter, 0}});
    ByteBuffer setup;
    setup.u16(9);    // A4
    setup.u16(100);  // scale, which the fit overrides
    setup.u16(1);    // first page number
    setup.u16(1);    // one page wide
    setup.u16(0);    // as many pages tall as it takes
    setup.u16(0);    // landscape, the paper settings valid
    setup.u16(600);  // dots per inch
    setup.u16(600);
    AppendDouble(setup, 0.3);  // header and footer margins in inches
    AppendDouble(setup, 0.3);
    setup.u16(1);  // copies
    AppendRecord(stream, kSetup, setup);
}

// A sheet's substream, its LABELSST records still with the sheet's own string indexes.
struct SheetStream {
    std::string bytes;
    SheetStrings strings;
};

SheetStream PrepareSheet(const SheetContent& sheet, bool active, const StyleTable& styles) {
    SheetStream prepared;
    const CellRecords records(styles, prepared.strings);
    ByteBuffer stream;
    AppendBof(stream, 0x0010);
    AppendPageSetup(stream, sheet);
    AppendWordRecord(stream, kDefColWidth, 8);
    AppendColumnInfo(stream, sheet);
    if (sheet.autoFilter) {
        AppendWordRecord(stream, kAutoFilterInfo,
                         static_cast<uint16_t>(sheet.autoFilter->lastCol - sheet.autoFilter->firstCol + 1));
    }
    const size_t dimensions = stream.size() + 4;
    ByteBuffer zeros;
    zeros.zeros(14);
    AppendRecord(stream, kDimensions, zeros);
    AppendCellTable(stream, sheet, records, prepared.strings).patchDimensions(stream, dimensions);
    AppendWindow(stream, active, sheet.frozenRows);
    AppendRecord(stream, kEof, {});
    prepared.bytes = stream.take();
    return prepared;
}

// The globals come first but name the sheets' offsets and hold the strings they use, so the
// sheets are written first and placed after the globals. Each sheet is prepared on its own
// thread; their strings join the shared string table in sheet order, so the stream is the
// same whatever the number of threads.
std::string WorkbookStream(const std::vector<SheetContent>& sheets) {
    const StyleTable styles(sheets);
    std::vector<SheetStream> prepared(sheets.size());
    ParallelFor(sheets.size(),
                [&](size_t i) { prepared[i] = PrepareSheet(sheets[i], i == kActiveSheet, styles); });
    SharedStrings strings;
    for (SheetStream& sheet : prepared) {
        sheet.strings.share(strings, sheet.bytes);
    }
    ByteBuffer stream;
    const std::vector<size_t> offsetPositions = AppendGlobals(stream, sheets, styles, strings);
    for (size_t i = 0; i < sheets.size(); ++i) {
        stream.patch(offsetPositions[i], static_cast<uint32_t>(stream.size()), 4);
        stream.bytes(prepared[i].bytes);
        prepared[i] = {};
    }
    return stream.take();
}

}  // namespace

XlsWorkbook::XlsWorkbook(char decimalSeparator, int sheetCount)
    : WorkbookContent(kLimits, decimalSeparator, sheetCount) {}

void XlsWorkbook::save(const std::string& path) {
    SaveFileAtomically(path, CompoundFileWithWorkbook(WorkbookStream(finishedSheets())),
                       WorkbookWriteFailure(path));
}

}  // namespace tallyforge
