// SPDX-License-Identifier: MIT
#include "spreadsheet/workbook_formats.h"

#include "spreadsheet/xls_workbook.h"
#include "spreadsheet/xlsx_workbook.h"

namespace tallyforge {

// Maps a workbook format to its writer, its row limit and its file extension. Each function tests
// for Xlsx alone, so a further format would be treated as .xls here until all three functions
// handle it.
std::unique_ptr<Workbook> MakeWorkbook(WorkbookFormat format, char decimalSeparator, int sheetCount) {
    if (format == WorkbookFormat::Xlsx) {
        return std::make_unique<XlsxWorkbook>(decimalSeparator, sheetCount);
    }
    return std::make_unique<XlsWorkbook>(decimalSeparator, sheetCount);
}

int MaxRows(WorkbookFormat format) {
    return format == WorkbookFormat::Xlsx ? XlsxWorkbook::kLimits.rows : XlsWorkbook::kLimits.rows;
}

std::string_view Extension(WorkbookFormat format) {
    return format == WorkbookFormat::Xlsx ? ".xlsx" : ".xls";
}

}  // namespace tallyforge
