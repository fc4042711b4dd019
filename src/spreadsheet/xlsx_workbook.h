// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "spreadsheet/workbook_content.h"

namespace tallyforge {

// An Office Open XML workbook: the XML parts of its sheets, each prepared on its own thread,
// deflated into a zip package. Rows 1 to 1048576, columns 1 to 16384; fonts are Calibri, 11
// points unless set otherwise.
class XlsxWorkbook final : public WorkbookContent {
public:
    static constexpr SheetLimits kLimits{1048576, 16384};

    explicit XlsxWorkbook(char decimalSeparator, int sheetCount = kSheetCount);

    void save(const std::string& path) override;
};

}  // namespace tallyforge
