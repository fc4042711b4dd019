#pragma once

#include <string>

#include "spreadsheet/workbook_content.h"

namespace tallyforge {

// An Office Open XML workbook written by libxlsxwriter. Rows 1 to 1048576, columns 1 to
// 16384; fonts are the library's default font unless set otherwise.
class XlsxWorkbook final : public WorkbookContent {
public:
    static constexpr SheetLimits kLimits{1048576, 16384};

    XlsxWorkbook();

    void save(const std::string& path) override;
};

}  // namespace tallyforge
