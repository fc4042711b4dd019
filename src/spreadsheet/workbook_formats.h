// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string_view>

#include "core/workspace.h"
#include "spreadsheet/workbook.h"

namespace tallyforge {

// The writer of the format, with `sheetCount` sheets; `decimalSeparator` is the one the ratios
// among the texts were written with.
std::unique_ptr<Workbook> MakeWorkbook(WorkbookFormat format, char decimalSeparator = '.',
                                       int sheetCount = Workbook::kSheetCount);

// The most rows a worksheet of the format holds.
int MaxRows(WorkbookFormat format);

// ".xls" or ".xlsx".
std::string_view Extension(WorkbookFormat format);

}  // namespace tallyforge
