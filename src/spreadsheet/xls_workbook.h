// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "spreadsheet/workbook_content.h"

namespace tallyforge {

// An Excel 97-2003 workbook: BIFF8 records in the "Workbook" stream of a compound file.
// Rows 1 to 65536, columns 1 to 256; fonts are Arial, 10 points unless set otherwise.
class XlsWorkbook final : public WorkbookContent {
public:
    static constexpr SheetLimits kLimits{65536, 256};

    explicit XlsWorkbook(char decimalSeparator, int sheetCount = kSheetCount);

    void save(const std::string& path) override;
};

}  // namespace tallyforge
