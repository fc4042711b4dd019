#include "spreadsheet/xlsx_workbook.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string_view>

#include "core/error.h"
#include "core/files.h"

namespace tallyforge {

namespace {

static_assert(XlsxWorkbook::kLimits.rows == LXW_ROW_MAX && XlsxWorkbook::kLimits.columns == LXW_COL_MAX);
static_assert(LXW_ROW_MAX < (1 << StoredCell::kRowBits) && LXW_COL_MAX < (1 << StoredCell::kColumnBits),
              "a stored cell holds every row and column");

// In constant-memory mode every worksheet holds a temporary file for its rows, which the
// library closes only when it assembles a sheet that has rows. Closing the temporary files of
// the sheets without rows (or of all sheets, when the workbook is given up) keeps each save
// from leaving file descriptors open.
enum class Sheets { WithoutRows, All };

void CloseRowFiles(lxw_workbook* workbook, Sheets sheets) {
    lxw_worksheet* worksheet = nullptr;
    LXW_FOREACH_WORKSHEET(worksheet, workbook) {
        const bool hasRows = worksheet->dim_rowmin != LXW_ROW_MAX;
        if (worksheet->optimize_tmpfile != nullptr && (sheets == Sheets::All || !hasRows)) {
            std::fclose(worksheet->optimize_tmpfile);
            worksheet->optimize_tmpfile = nullptr;
        }
    }
}

// Frees a workbook that was not closed, after a failure.
struct WorkbookDeleter {
    void operator()(lxw_workbook* workbook) const {
        CloseRowFiles(workbook, Sheets::All);
        lxw_workbook_free(workbook);
    }
};
using WorkbookHandle = std::unique_ptr<lxw_workbook, WorkbookDeleter>;

void Check(lxw_error result, const std::string& path) {
    if (result != LXW_NO_ERROR) {
        throw Error(WorkbookWriteFailure(path, lxw_strerror(result)));
    }
}

// One format per distinct style, made when first needed; the workbook owns them.
class Formats {
public:
    explicit Formats(lxw_workbook* workbook) : m_workbook(workbook) {}

    lxw_format* of(const CellStyle& style) {
        if (style.isDefault()) {
            return nullptr;
        }
        auto [it, added] = m_formats.try_emplace(style, nullptr);
        if (added) {
            it->second = make(style);
        }
        return it->second;
    }

private:
    lxw_format* make(const CellStyle& style) const {
        lxw_format* format = workbook_add_format(m_workbook);
        if (style.bold) {
            format_set_bold(format);
        }
        if (style.fontSize != 0) {
            format_set_font_size(format, style.fontSize);
        }
        if (style.fillColour != 0) {
            format_set_pattern(format, LXW_PATTERN_SOLID);
            format_set_bg_color(format, PaletteRgb(style.fillColour));
        }
        if (style.thinBorder) {
            format_set_border(format, LXW_BORDER_THIN);
        }
        return format;
    }

    lxw_workbook* m_workbook;
    std::map<CellStyle, lxw_format*> m_formats;
};

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// "_x" and four hexadecimal digits: what a reader takes for the start of an escape.
bool BeginsLikeAnEscape(std::string_view text) {
    return text.size() >= 6 && text[0] == '_' && text[1] == 'x' &&
           std::all_of(text.begin() + 2, text.begin() + 6, IsHexDigit);
}

void AppendEscape(std::string& out, unsigned code) {
    char escape[8];
    std::snprintf(escape, sizeof escape, "_x%04X_", code);
    out += escape;
}

// The text as OOXML stores what XML cannot hold: "_xHHHH_" stands for the character HHHH. That
// takes the control characters but tab and line feed, the carriage return (which XML reads as a
// line feed), U+FFFE and U+FFFF, and an underscore that would begin such an escape. The library
// would end the text at a NUL and leaves a literal "_x0041_" to be read as "A".
void EscapeForXml(std::string_view utf8, std::string& out) {
    out.clear();
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        const std::string_view rest = utf8.substr(i);
        if ((c < 0x20 && c != '\t' && c != '\n') || BeginsLikeAnEscape(rest)) {
            AppendEscape(out, c);
        } else if (rest.starts_with("\xEF\xBF\xBE") || rest.starts_with("\xEF\xBF\xBF")) {
            AppendEscape(out, rest[2] == '\xBE' ? 0xFFFE : 0xFFFF);
            i += 2;
        } else {
            out += utf8[i];
        }
    }
}

// The library counts the characters of the escaped text against the longest text a cell holds.
size_t CodePoints(std::string_view utf8) {
    return static_cast<size_t>(std::count_if(
        utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

void WriteCells(lxw_worksheet* worksheet, Formats& formats, const SheetContent& sheet,
                const std::string& path) {
    std::string text;
    for (const StoredCell& cell : sheet.cells()) {
        const auto row = static_cast<lxw_row_t>(cell.row() - 1);
        const auto column = static_cast<lxw_col_t>(cell.col() - 1);
        lxw_format* format = formats.of(cell.style());
        const std::string_view original = sheet.text(cell);
        EscapeForXml(original, text);
        if (text.size() != original.size() && CodePoints(text) > WorkbookContent::kMaxTextLength) {
            throw Error(WorkbookWriteFailure(
                path, "the text for cell " + CellName(cell.row(), cell.col()) + " of worksheet '" +
                          sheet.name + "' is longer than " + std::to_string(WorkbookContent::kMaxTextLength) +
                          " characters with its control characters written as _xHHHH_"));
        }
        if (!text.empty()) {
            Check(worksheet_write_string(worksheet, row, column, text.c_str(), format), path);
        } else if (format != nullptr) {
            Check(worksheet_write_blank(worksheet, row, column, format), path);
        }
    }
}

void WriteSheet(lxw_workbook* workbook, Formats& formats, const SheetContent& sheet,
                const std::string& path) {
    std::string name;
    EscapeForXml(sheet.name, name);
    lxw_worksheet* worksheet = workbook_add_worksheet(workbook, name.c_str());
    if (worksheet == nullptr) {
        throw Error(WorkbookWriteFailure(path, "the worksheet name '" + sheet.name + "' is refused"));
    }
    for (const auto& [col, width] : sheet.columnWidths) {
        const auto column = static_cast<lxw_col_t>(col - 1);
        Check(worksheet_set_column(worksheet, column, column, width, nullptr), path);
    }
    WriteCells(worksheet, formats, sheet, path);
}

}  // namespace

XlsxWorkbook::XlsxWorkbook() : WorkbookContent(kLimits) {}

void XlsxWorkbook::save(const std::string& path) {
    // The library writes its file only when the workbook is closed, so it writes the
    // temporary file beside the target that then replaces the target.
    ReplaceFileAtomically(
        path,
        [this, &path](const std::string& temporary) {
            // The cells are finished in reading order, so the library can write each row out
            // as the next one begins instead of holding the whole workbook.
            lxw_workbook_options options{};
            options.constant_memory = LXW_TRUE;
            WorkbookHandle workbook(workbook_new_opt(temporary.c_str(), &options));
            if (!workbook) {
                return false;
            }
            Formats formats(workbook.get());
            for (const SheetContent& sheet : finishedSheets()) {
                WriteSheet(workbook.get(), formats, sheet, path);
            }
            CloseRowFiles(workbook.get(), Sheets::WithoutRows);
            return workbook_close(workbook.release()) == LXW_NO_ERROR;
        },
        WorkbookWriteFailure(path));
}

}  // namespace tallyforge
