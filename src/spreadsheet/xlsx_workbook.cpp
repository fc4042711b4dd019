#include "spreadsheet/xlsx_workbook.h"

#include <xlsxwriter.h>

#include <map>
#include <memory>

#include "core/error.h"
#include "core/files.h"

namespace tallyforge {

namespace {

constexpr SheetLimits kXlsxLimits{LXW_ROW_MAX, LXW_COL_MAX};

struct WorkbookDeleter {
    void operator()(lxw_workbook* workbook) const { lxw_workbook_free(workbook); }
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

void WriteSheet(lxw_workbook* workbook, Formats& formats, const SheetContent& sheet,
                const std::string& path) {
    lxw_worksheet* worksheet = workbook_add_worksheet(workbook, sheet.name.c_str());
    if (worksheet == nullptr) {
        throw Error(WorkbookWriteFailure(path, "the worksheet name '" + sheet.name + "' is refused"));
    }
    for (const auto& [col, width] : sheet.columnWidths) {
        const auto column = static_cast<lxw_col_t>(col - 1);
        Check(worksheet_set_column(worksheet, column, column, width, nullptr), path);
    }
    std::string text;
    for (const StoredCell& cell : sheet.cells()) {
        const auto row = static_cast<lxw_row_t>(cell.row() - 1);
        const auto column = static_cast<lxw_col_t>(cell.col() - 1);
        lxw_format* format = formats.of(cell.style());
        text = sheet.text(cell);
        if (!text.empty()) {
            Check(worksheet_write_string(worksheet, row, column, text.c_str(), format), path);
        } else if (format != nullptr) {
            Check(worksheet_write_blank(worksheet, row, column, format), path);
        }
    }
}

}  // namespace

XlsxWorkbook::XlsxWorkbook() : WorkbookContent(kXlsxLimits) {}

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
            return workbook_close(workbook.release()) == LXW_NO_ERROR;
        },
        WorkbookWriteFailure(path));
}

}  // namespace tallyforge
