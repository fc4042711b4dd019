#include "spreadsheet/workbook.h"

#include "spreadsheet/xls_workbook.h"
#include "spreadsheet/xlsx_workbook.h"

namespace tallyforge {

void Workbook::setTable(int sheet, int firstRow, int firstCol, const Table& table) {
    for (int row = 0; row < table.rowCount(); ++row) {
        for (int col = 0; col < table.colCount(); ++col) {
            setCell(sheet, firstRow + row, firstCol + col, std::string(table.cell(col, row)));
        }
    }
}

std::unique_ptr<Workbook> MakeWorkbook(WorkbookFormat format, char decimalSeparator) {
    if (format == WorkbookFormat::Xlsx) {
        return std::make_unique<XlsxWorkbook>(decimalSeparator);
    }
    return std::make_unique<XlsWorkbook>(decimalSeparator);
}

int MaxRows(WorkbookFormat format) {
    return format == WorkbookFormat::Xlsx ? XlsxWorkbook::kLimits.rows : XlsWorkbook::kLimits.rows;
}

std::string_view Extension(WorkbookFormat format) {
    return format == WorkbookFormat::Xlsx ? ".xlsx" : ".xls";
}

}  // namespace tallyforge
