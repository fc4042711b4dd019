// SPDX-License-Identifier: MIT
#include "spreadsheet/xlsx_workbook.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <map>
#include <memory>
#include <string_view>

#include "core/error.h"
#include "core/file_saving.h"
#include "core/parallel.h"
#include "spreadsheet/zip_writer.h"

namespace tallyforge {

namespace {

// Writes a finished workbook as an .xlsx package, a ZIP archive of XML parts. save() passes the
// finished sheets to WritePackage, which numbers their cell formats, writes the small parts whole
// and then streams the worksheets. WriteSheets cuts the sheets into runs of rows; a SheetWriter
// turns each run into XML for that run's own Deflater, on several threads, and the results join
// the archive in run order. The format numbering is shared by the styles part and the cells, so
// both must come from the same CellFormats object. Texts stay inline in the cells, so runs share
// no string table.
static_assert(XlsxWorkbook::kLimits.rows < (1 << StoredCell::kRowBits) &&
                  XlsxWorkbook::kLimits.columns < (1 << StoredCell::kColumnBits),
              "a stored cell holds every row and column");

// Deflating at level 1 takes a third of the time of zlib's default level 6 for a file about a
// fifth larger; the sheets' XML is most of the work of a large workbook.
constexpr int kCompressionLevel = 1;
// Stands in wherever a style's font size is 0, so an unset size and an explicit 11 give the same
// font entry.
constexpr int kDefaultFontPoints = 11;
// The spreadsheet application's own limit on cell formats in an .xlsx workbook; CellFormats is
// given it together with the words that name the file type.
constexpr size_t kMaxCellFormats = 64000;
// The XML of a sheet goes to the deflater in pieces of about this size.
constexpr size_t kPieceSize = size_t{1} << 20;

constexpr std::string_view kXmlDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr std::string_view kMainNamespace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
// Used twice: as the namespace behind the "r:" prefix, and as the base that Relationship() extends
// with "/worksheet", "/styles" or "/officeDocument" to form a relationship's type.
constexpr std::string_view kRelationshipsNamespace =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// "_x" and four hexadecimal digits: what a reader takes for the start of an escape.
bool BeginsLikeAnEscape(std::string_view text) {
    // The length is tested first, which keeps the indexing and the range of four digits inside the
    // text. A closing underscore is not required, so "_x0041" matches with or without one.
    return text.size() >= 6 && text[0] == '_' && text[1] == 'x' &&
           std::all_of(text.begin() + 2, text.begin() + 6, IsHexDigit);
}

void AppendEscape(std::string& out, unsigned code) {
    // Seven characters and the terminating null fill the buffer exactly, so `code` must fit in
    // four hexadecimal digits; the largest one passed is 0xFFFF.
    char escape[8];
    std::snprintf(escape, sizeof escape, "_x%04X_", code);
    out += escape;
}

bool NeedsEscaping(unsigned char c) {
    // A wider net than the escapes themselves: 0xEF is the first byte of U+FFFE and U+FFFF but
    // also of ordinary characters, and tabs and line feeds match too, though the loop in
    // AppendXmlText copies them unchanged. A character that gains special treatment in that loop
    // must also be listed here, or texts holding no other listed character would be copied raw.
    return c < 0x20 || c == '&' || c == '<' || c == '>' || c == '"' || c == '_' || c == 0xEF;
}

// Appends the text as XML holds it, in element content and in attribute values, and returns
// the number of "_xHHHH_" escapes. OOXML writes what XML cannot hold as "_xHHHH_", the
// character HHHH: the control characters but tab and line feed, the carriage return (which
// XML reads as a line feed), U+FFFE and U+FFFF, and an underscore that would begin such an
// escape.
size_t AppendXmlText(std::string& out, std::string_view utf8) {
    // Texts with nothing to escape are copied in one piece; the others go through the loop byte by
    // byte.
    if (std::none_of(utf8.begin(), utf8.end(),
                     [](char c) { return NeedsEscaping(static_cast<unsigned char>(c)); })) {
        out += utf8;
        return 0;
    }
    size_t escapes = 0;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        const std::string_view rest = utf8.substr(i);
        // Only the underscore itself is escaped, and the characters after it follow as they are:
        // "_x0041" becomes "_x005F_x0041", which a reader turns back into "_x0041".
        if ((c < 0x20 && c != '\t' && c != '\n') || BeginsLikeAnEscape(rest)) {
            AppendEscape(out, c);
            ++escapes;
        } else if (rest.starts_with("\xEF\xBF\xBE") || rest.starts_with("\xEF\xBF\xBF")) {
            AppendEscape(out, rest[2] == '\xBE' ? 0xFFFE : 0xFFFF);
            ++escapes;
            // Skips the character's two remaining bytes; the loop's own increment steps over the
            // first.
            i += 2;
        } else if (c == '&') {
            out += "&amp;";
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else if (c == '"') {
            out += "&quot;";
        } else {
            out += utf8[i];
        }
    }
    return escapes;
}

std::string XmlText(std::string_view utf8) {
    std::string out;
    AppendXmlText(out, utf8);
    return out;
}

size_t CodePoints(std::string_view utf8) {
    // UTF-8 continuation bytes have the form 10xxxxxx, so counting the bytes of any other form
    // counts each character once.
    return static_cast<size_t>(std::count_if(
        utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

void AppendUnsigned(std::string& out, unsigned value) {
    // The digits are made from the last to the first, so they are filled in from the end of the
    // buffer. Twelve places are enough for the ten digits of a 32-bit value, and the do-while loop
    // gives "0" for zero.
    char digits[12];
    char* end = digits + sizeof digits;
    char* at = end;
    do {
        *--at = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    out.append(at, static_cast<size_t>(end - at));
}

// A width of `characters` digits of the default font with the 5 pixels of padding the
// spreadsheet application adds to digits 7 pixels wide, in 1/256 of a digit.
std::string ColumnWidth(int characters) {
    // The cast cuts the width down to a whole number of 1/256ths. For 10 characters, 75 * 256 / 7
    // is 2742.86, cut to 2742, which gives 10.7109375.
    const double width = static_cast<int>((characters * 7 + 5) * 256.0 / 7) / 256.0;
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", width);
    return text;
}

// ----- Styles

std::string RgbColour(uint32_t rgb) {
    char text[16];
    // The leading FF is the alpha byte, fully opaque. Padding to six digits keeps the leading
    // zeros, so 0x00FF00 gives "FF00FF00".
    std::snprintf(text, sizeof text, "FF%06X", static_cast<unsigned>(rgb));
    return text;
}

// Numbers every distinct value in the order first asked for.
template <typename Value>
class Numbering {
public:
    // The index given out is the value's position in m_values, which is what lets the XML lists
    // written from values() be addressed by these numbers. Asking again for a known value changes
    // nothing.
    int indexOf(const Value& value) {
        const auto [it, added] = m_indexes.try_emplace(value, static_cast<int>(m_values.size()));
        if (added) {
            m_values.push_back(value);
        }
        return it->second;
    }
    const std::vector<Value>& values() const { return m_values; }

private:
    std::map<Value, int> m_indexes;
    std::vector<Value> m_values;
};

struct FontKey {
    bool bold = false;
    int points = kDefaultFontPoints;
    auto operator<=>(const FontKey&) const = default;
};

// Builds the styles part. The cell formats are walked first, filling the font, fill and border
// numberings, because those lists and their counts precede the cell formats in the XML. The <xf>
// entries are therefore collected in `xfs` and appended near the end, in the order of
// formats.all(), which is the order that the cells' "s" attributes count in.
std::string StylesPart(const CellFormats& formats) {
    Numbering<FontKey> fonts;
    Numbering<int> fills;  // palette indexes; 0 none, and the gray pattern every file has
    // Fills 0 and 1 are reserved by the spreadsheet application for "none" and "gray125", so both
    // are numbered before any format is looked at. Formats with fill colours 0, 5, 0 and 9 then
    // get fills 0, 2, 0 and 3.
    fills.indexOf(0);
    fills.indexOf(-1);
    Numbering<bool> borders;
    // Makes border 0 the one without lines, which the cell style's base format and the applyBorder
    // test below rely on.
    borders.indexOf(false);
    std::string xfs;
    for (const CellFormat& format : formats.all()) {
        const CellStyle& style = format.style;
        const int font =
            fonts.indexOf({style.bold, style.fontSize == 0 ? kDefaultFontPoints : style.fontSize});
        const int fill = fills.indexOf(style.fillColour);
        const int border = borders.indexOf(style.thinBorder);
        const int numberFormat = NumberFormatId(format.numberFormat);
        xfs += "<xf numFmtId=\"" + std::to_string(numberFormat) + "\" fontId=\"" + std::to_string(font) +
               "\" fillId=\"" + std::to_string(fill) + "\" borderId=\"" + std::to_string(border) +
               "\" xfId=\"0\"";
        // Index 0 is the default in each list, so the apply flags are written only for what
        // departs from it.
        xfs += numberFormat != 0 ? " applyNumberFormat=\"1\"" : "";
        xfs += font != 0 ? " applyFont=\"1\"" : "";
        xfs += fill != 0 ? " applyFill=\"1\"" : "";
        xfs += border != 0 ? " applyBorder=\"1\"" : "";
        xfs += "/>";
    }

    std::string xml(kXmlDeclaration);
    xml += "<styleSheet xmlns=\"" + std::string(kMainNamespace) + "\">";
    // Formats with fewer than three decimals are not defined here, so the count leaves out those
    // three and must stay in step with the loop's starting value.
    xml += "<numFmts count=\"" + std::to_string(kNumberFormatCount - 3) + "\">";
    for (int decimals = 3; decimals < kNumberFormatCount; ++decimals) {
        xml += "<numFmt numFmtId=\"" + std::to_string(NumberFormatId(decimals)) + "\" formatCode=\"" +
               DecimalFormatCode(decimals) + "\"/>";
    }
    xml += "</numFmts><fonts count=\"" + std::to_string(fonts.values().size()) + "\">";
    for (const FontKey& font : fonts.values()) {
        xml += font.bold ? "<font><b/>" : "<font>";
        xml += "<sz val=\"" + std::to_string(font.points) +
               "\"/><name val=\"Calibri\"/><family val=\"2\"/></font>";
    }
    xml += "</fonts><fills count=\"" + std::to_string(fills.values().size()) + "\">";
    for (const int fill : fills.values()) {
        if (fill <= 0) {
            xml += fill == 0 ? "<fill><patternFill patternType=\"none\"/></fill>"
                             : "<fill><patternFill patternType=\"gray125\"/></fill>";
        } else {
            xml += "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"" + RgbColour(PaletteRgb(fill)) +
                   "\"/><bgColor indexed=\"64\"/></patternFill></fill>";
        }
    }
    xml += "</fills><borders count=\"" + std::to_string(borders.values().size()) + "\">";
    for (const bool thin : borders.values()) {
        xml += "<border>";
        // The schema fixes the order of a border's children: left, right, top, bottom, then
        // diagonal.
        for (std::string_view side : {"left", "right", "top", "bottom"}) {
            xml.append("<").append(side);
            if (thin) {
                xml.append(" style=\"thin\"><color auto=\"1\"/></").append(side).append(">");
            } else {
                xml.append("/>");
            }
        }
        xml += "<diagonal/></border>";
    }
    // The single base format that every cell format names with xfId="0", and on which the "Normal"
    // style rests.
    xml +=
        "</borders><cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>";
    xml += "</cellStyleXfs><cellXfs count=\"" + std::to_string(formats.all().size()) + "\">" + xfs;
    xml +=
        "</cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" "
        "builtinId=\"0\"/></cellStyles>";
    xml += "</styleSheet>";
    return xml;
}

// ----- Worksheets

// A run of rows of one sheet, deflated on its own; the first run holds the sheet's beginning,
// the last its end.
struct SheetRun {
    // The defaults describe a whole sheet in one run, which is both its first and its last.
    size_t sheet = 0;
    int firstRow = 1;
    int lastRow = INT_MAX;
    bool first = true;
    bool last = true;
};

// Runs of kRowsPerRun rows: a large sheet is prepared on several threads, and only the runs
// in work are held in memory. They depend on the sheets alone, so the file does not depend on
// the number of threads.
constexpr int kRowsPerRun = 16384;

// Lists the runs sheet by sheet and in row order, an order WriteSheets depends on. Every sheet
// gets at least one run, even without rows, since its part must still have a beginning and an end.
std::vector<SheetRun> SheetRuns(const std::vector<SheetContent>& sheets) {
    std::vector<SheetRun> runs;
    for (size_t i = 0; i < sheets.size(); ++i) {
        const int lastRow = sheets[i].lastRow();
        for (int first = 1;; first += kRowsPerRun) {
            // With 40000 rows the runs start at 1, 16385 and 32769, the third being the last as
            // 32769 + 16384 exceeds 40000. A sheet of exactly 16384 rows stays in one run. The
            // last run is left open-ended with INT_MAX.
            const bool last = first + kRowsPerRun > lastRow;
            runs.push_back({i, first, last ? INT_MAX : first + kRowsPerRun - 1, first == 1, last});
            if (last) {
                break;
            }
        }
    }
    return runs;
}

// Writes one run of one sheet. The XML gathers in m_xml and moves to the deflater in pieces, so a
// run's text is not held whole. A writer serves a single write() call, as the buffer is not
// emptied after the final piece. The sheet, formats, path and deflater are held by reference and
// must outlive it.
class SheetWriter {
public:
    SheetWriter(const SheetContent& sheet, const CellFormats& formats, bool active, const std::string& path,
                Deflater& deflater)
        : m_sheet(sheet), m_formats(formats), m_active(active), m_path(path), m_deflater(deflater) {}

    void write(const SheetRun& run) {
        // The elements of a worksheet must come in the schema's order: sheetPr, sheetViews,
        // sheetFormatPr, cols, sheetData, autoFilter, pageMargins, pageSetup, headerFooter. Moving
        // one can make the spreadsheet application report the file as damaged.
        if (run.first) {
            m_xml = kXmlDeclaration;
            m_xml += "<worksheet xmlns=\"" + std::string(kMainNamespace) + "\" xmlns:r=\"" +
                     std::string(kRelationshipsNamespace) + "\">";
            if (m_sheet.printTitleRows > 0) {
                m_xml += "<sheetPr><pageSetUpPr fitToPage=\"1\"/></sheetPr>";
            }
            appendView();
            m_xml += "<sheetFormatPr defaultRowHeight=\"15\"/>";
            appendColumns();
            m_xml += "<sheetData>";
        }
        // A run in the middle of a sheet consists of its <row> elements alone, which continue the
        // <sheetData> opened by the first run and closed by the last.
        m_sheet.forEachRow([this](int row, std::span<const CellView> cells) { appendRow(row, cells); },
                           run.firstRow, run.lastRow);
        if (run.last) {
            m_xml += "</sheetData>";
            if (m_sheet.autoFilter) {
                m_xml += "<autoFilter ref=\"" +
                         CellReference(m_sheet.autoFilter->firstRow, m_sheet.autoFilter->firstCol) + ":" +
                         CellReference(m_sheet.autoFilter->lastRow, m_sheet.autoFilter->lastCol) + "\"/>";
            }
            m_xml +=
                "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
                "footer=\"0.3\"/>";
            // The same condition as for fitToPage at the sheet's beginning: without that flag, the
            // page counts given here have no effect. A width of 1 and a height of 0 mean one page
            // across and as many down as the rows need; paper size 9 is A4.
            if (m_sheet.printTitleRows > 0) {
                m_xml +=
                    "<pageSetup paperSize=\"9\" orientation=\"landscape\" fitToWidth=\"1\" "
                    "fitToHeight=\"0\"/>"
                    "<headerFooter><oddFooter>" +
                    XmlText(kPrintFooter) + "</oddFooter></headerFooter>";
            }
            m_xml += "</worksheet>";
        }
        m_deflater.add(m_xml);
    }

private:
    void appendView() {
        m_xml += m_active ? "<sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\">"
                          : "<sheetViews><sheetView workbookViewId=\"0\">";
        if (const int frozen = m_sheet.frozenRows; frozen > 0) {
            // The first row below the frozen ones: with two rows frozen it is "A3", which starts
            // the lower pane and is the selected cell.
            const std::string firstScrolled = "A" + std::to_string(frozen + 1);
            m_xml += "<pane ySplit=\"" + std::to_string(frozen) + "\" topLeftCell=\"" + firstScrolled +
                     "\" activePane=\"bottomLeft\" state=\"frozen\"/><selection pane=\"bottomLeft\" "
                     "activeCell=\"" +
                     firstScrolled + "\" sqref=\"" + firstScrolled + "\"/>";
        }
        m_xml += "</sheetView></sheetViews>";
    }

    void appendColumns() {
        // The schema wants at least one <col> inside <cols>, so a sheet without set widths leaves
        // the element out.
        if (m_sheet.columnWidths.empty()) {
            return;
        }
        m_xml += "<cols>";
        for (const auto& [col, width] : m_sheet.columnWidths) {
            m_xml += "<col min=\"" + std::to_string(col) + "\" max=\"" + std::to_string(col) + "\" width=\"" +
                     ColumnWidth(width) + "\" customWidth=\"1\"/>";
        }
        m_xml += "</cols>";
    }

    void appendRow(int row, std::span<const CellView> cells) {
        m_xml += "<row r=\"";
        AppendUnsigned(m_xml, static_cast<unsigned>(row));
        m_xml += "\">";
        for (const CellView& cell : cells) {
            appendCell(row, cell);
        }
        m_xml += "</row>";
        // Tested after whole rows, so a piece can exceed the size by up to one row. Clearing the
        // string keeps it ready for the next rows; what remains after the last row is handed over
        // by write().
        if (m_xml.size() >= kPieceSize) {
            m_deflater.add(m_xml);
            m_xml.clear();
        }
    }

    void appendCell(int row, const CellView& cell) {
        m_xml += "<c r=\"";
        AppendColumnName(m_xml, cell.col);
        AppendUnsigned(m_xml, static_cast<unsigned>(row));
        m_xml += '"';
        // A cell without the "s" attribute takes format 0, so the attribute is left out for it.
        if (const int format = m_formats.indexOf(cell); format != 0) {
            m_xml += " s=\"";
            AppendUnsigned(m_xml, static_cast<unsigned>(format));
            m_xml += '"';
        }
        if (cell.number) {
            // The text itself is the number's shortest exact form; XML's numbers take a point.
            m_xml += "><v>";
            m_xml += cell.text;
            // The separator stands just before the decimals, whatever character the locale uses.
            // In "1,25" with 2 decimals it is at 4 - 2 - 1 = 1, and the result is "1.25". This
            // relies on the text ending in exactly `decimals` digits.
            if (cell.number->decimals > 0) {
                m_xml[m_xml.size() - static_cast<size_t>(cell.number->decimals) - 1] = '.';
            }
            m_xml += "</v></c>";
        } else if (cell.text.empty()) {
            m_xml += "/>";
        } else {
            appendInlineString(row, cell);
        }
    }

    void appendInlineString(int row, const CellView& cell) {
        const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
        // XML readers may drop blanks at the ends of a text unless xml:space says to keep them.
        // Calling front() and back() needs a text that is not empty, which appendCell has made
        // sure of.
        const bool keepBlanks = isBlank(cell.text.front()) || isBlank(cell.text.back());
        m_xml += keepBlanks ? " t=\"inlineStr\"><is><t xml:space=\"preserve\">" : " t=\"inlineStr\"><is><t>";
        const size_t escapes = AppendXmlText(m_xml, cell.text);
        // A reader counts the characters as written, each escape seven of them.
        if (escapes > 0 && CodePoints(cell.text) + 6 * escapes > WorkbookContent::kMaxTextLength) {
            throw Error(WorkbookWriteFailure(
                m_path, "the text for cell " + CellName(row, cell.col) + " of worksheet '" + m_sheet.name +
                            "' is longer than " + std::to_string(WorkbookContent::kMaxTextLength) +
                            " characters with its control characters written as _xHHHH_"));
        }
        m_xml += "</t></is></c>";
    }

    const SheetContent& m_sheet;
    const CellFormats& m_formats;
    bool m_active;
    const std::string& m_path;
    Deflater& m_deflater;
    std::string m_xml;
};

// ----- The package

// Each sheet's rows repeated on every printed page and its filtered range, by the names the
// spreadsheet application gives them.
std::string DefinedNames(const std::vector<SheetContent>& sheets) {
    std::string names;
    for (size_t i = 0; i < sheets.size(); ++i) {
        const SheetContent& sheet = sheets[i];
        // Begins with the quote that closes the name attribute. localSheetId counts the sheets
        // from 0, unlike the sheetId in WorkbookPart, which counts from 1.
        const std::string local = "\" localSheetId=\"" + std::to_string(i) + "\"";
        const std::string quoted = XmlText(QuotedSheetName(sheet.name));
        if (sheet.autoFilter) {
            names += "<definedName name=\"_xlnm._FilterDatabase" + local + " hidden=\"1\">" + quoted + "!" +
                     AbsoluteRange(*sheet.autoFilter) + "</definedName>";
        }
        if (sheet.printTitleRows > 0) {
            names += "<definedName name=\"_xlnm.Print_Titles" + local + ">" + quoted + "!$1:$" +
                     std::to_string(sheet.printTitleRows) + "</definedName>";
        }
    }
    // The element is left out altogether when no sheet has a name to define, as an empty
    // <definedNames> is not valid.
    return names.empty() ? names : "<definedNames>" + names + "</definedNames>";
}

std::string WorkbookPart(const std::vector<SheetContent>& sheets) {
    std::string xml(kXmlDeclaration);
    xml += "<workbook xmlns=\"" + std::string(kMainNamespace) + "\" xmlns:r=\"" +
           std::string(kRelationshipsNamespace) +
           "\"><bookViews><workbookView activeTab=\"0\"/></bookViews><sheets>";
    for (size_t i = 0; i < sheets.size(); ++i) {
        // The "rId" numbers must agree with WorkbookRelationships, which gives sheet i the number
        // i + 1; that link is how a reader finds the sheet's part.
        const std::string id = std::to_string(i + 1);
        xml +=
            "<sheet name=\"" + XmlText(sheets[i].name) + "\" sheetId=\"" + id + "\" r:id=\"rId" + id + "\"/>";
    }
    xml += "</sheets>" + DefinedNames(sheets) + "</workbook>";
    return xml;
}

std::string Relationship(const std::string& id, std::string_view type, const std::string& target) {
    return "<Relationship Id=\"" + id + "\" Type=\"" + std::string(kRelationshipsNamespace) + "/" +
           std::string(type) + "\" Target=\"" + target + "\"/>";
}

std::string Relationships(const std::string& relationships) {
    return std::string(kXmlDeclaration) +
           "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
           relationships + "</Relationships>";
}

std::string SheetPartName(size_t index) {
    return "xl/worksheets/sheet" + std::to_string(index + 1) + ".xml";
}

std::string WorkbookRelationships(size_t sheetCount) {
    std::string relationships;
    for (size_t i = 0; i < sheetCount; ++i) {
        // Targets are relative to the folder of xl/workbook.xml, so they lack the "xl/" that
        // SheetPartName puts in front. The two names must otherwise match.
        relationships += Relationship("rId" + std::to_string(i + 1), "worksheet",
                                      "worksheets/sheet" + std::to_string(i + 1) + ".xml");
    }
    // Takes the first number after the sheets', so with nine sheets the styles are "rId10".
    relationships += Relationship("rId" + std::to_string(sheetCount + 1), "styles", "styles.xml");
    return Relationships(relationships);
}

std::string ContentTypes(size_t sheetCount) {
    const std::string spreadsheet = "application/vnd.openxmlformats-officedocument.spreadsheetml.";
    std::string xml(kXmlDeclaration);
    xml +=
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>";
    xml += "<Override PartName=\"/xl/workbook.xml\" ContentType=\"" + spreadsheet + "sheet.main+xml\"/>";
    for (size_t i = 0; i < sheetCount; ++i) {
        // Part names here are absolute within the package, hence the slash that the ZIP entry's
        // name does not have.
        xml += "<Override PartName=\"/" + SheetPartName(i) + "\" ContentType=\"" + spreadsheet +
               "worksheet+xml\"/>";
    }
    xml += "<Override PartName=\"/xl/styles.xml\" ContentType=\"" + spreadsheet + "styles+xml\"/></Types>";
    return xml;
}

// Lets a unique_ptr own the file. The deleter is not run for a null pointer, so a failed fopen
// does not reach fclose.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Deflates the runs in batches, one thread each, and writes each batch in order.
void WriteSheets(ZipWriter& zip, const std::vector<SheetContent>& sheets, const CellFormats& formats,
                 const std::string& path) {
    // Only one batch of deflated runs is held at a time. With 4 threads, 10 runs go in batches of
    // 4, 4 and 2.
    const std::vector<SheetRun> runs = SheetRuns(sheets);
    const size_t batch = WorkerThreadCount();
    std::vector<DeflatedRun> deflated(batch);
    for (size_t begin = 0; begin < runs.size(); begin += batch) {
        const size_t count = std::min(batch, runs.size() - begin);
        ParallelFor(count, [&](size_t i) {
            const SheetRun& run = runs[begin + i];
            Deflater deflater(kCompressionLevel);
            SheetWriter(sheets[run.sheet], formats, run.sheet == 0, path, deflater).write(run);
            // Each task has its own deflater and writes only its own slot, so no lock is needed.
            // The deflater is told whether the run ends the sheet, because a sheet's runs together
            // form one compressed entry.
            deflated[i] = deflater.finish(run.last);
        });
        for (size_t i = 0; i < count; ++i) {
            const SheetRun& run = runs[begin + i];
            // An entry opened by a sheet's first run stays open, across batches if need be, until
            // its last run. This works because the runs of a sheet are next to each other in the
            // list.
            if (run.first) {
                zip.beginEntry(SheetPartName(run.sheet));
            }
            zip.add(deflated[i]);
            // Gives the run's compressed data up as soon as it is written, rather than when the
            // next batch overwrites the slot.
            deflated[i] = {};
            if (run.last) {
                zip.endEntry();
            }
        }
    }
}

bool WritePackage(std::FILE* file, const std::vector<SheetContent>& sheets, const std::string& path) {
    // One numbering for the whole workbook: StylesPart lists the formats and the sheet writers
    // look cells up in it.
    const CellFormats formats(sheets, kMaxCellFormats, "an .xlsx file");
    ZipWriter zip(file);
    const auto addPart = [&zip](std::string name, std::string_view text) {
        zip.beginEntry(std::move(name));
        zip.add(Deflated(text, kCompressionLevel));
        zip.endEntry();
    };
    addPart("[Content_Types].xml", ContentTypes(sheets.size()));
    addPart("_rels/.rels", Relationships(Relationship("rId1", "officeDocument", "xl/workbook.xml")));
    addPart("xl/workbook.xml", WorkbookPart(sheets));
    addPart("xl/_rels/workbook.xml.rels", WorkbookRelationships(sheets.size()));
    addPart("xl/styles.xml", StylesPart(formats));
    WriteSheets(zip, sheets, formats, path);
    return zip.finish();
}

}  // namespace

XlsxWorkbook::XlsxWorkbook(char decimalSeparator, int sheetCount)
    : WorkbookContent(kLimits, decimalSeparator, sheetCount) {}

void XlsxWorkbook::save(const std::string& path) {
    const std::vector<SheetContent>& sheets = finishedSheets();
    ReplaceFileAtomically(
        path,
        [&](const std::string& temporary) {
            const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(temporary.c_str(), "wb"));
            // A file that could not be opened gives false, as does a package whose finish()
            // reports failure. The writers get the final path, not the temporary one, because it
            // appears in their error messages. The file is closed when this function returns,
            // before ReplaceFileAtomically goes on.
            return file && WritePackage(file.get(), sheets, path);
        },
        WorkbookWriteFailure(path));
}

}  // namespace tallyforge
