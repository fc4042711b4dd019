#include "spreadsheet/workbook.h"

#include "spreadsheet/xls_workbook.h"
#include "spreadsheet/xlsx_workbook.h"

namespace tallyforge {

std::unique_ptr<Workbook> MakeWorkbook(WorkbookFormat format) {
    if (format == WorkbookFormat::Xlsx) {
        return std::make_unique<XlsxWorkbook>();
    }
    return std::make_unique<XlsWorkbook>();
}

}  // namespace tallyforge
