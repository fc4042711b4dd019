#pragma once

#include <array>
#include <string>

#include "core/table.h"
#include "core/text_locale.h"
#include "core/workspace.h"
#include "spreadsheet/workbook.h"

namespace tallyforge {

// ChallengeName + "Benchmark" + the version without dots + ".xls" (or ".xlsx") in the
// result folder.
std::string WorkbookFileName(const Workspace& workspace);

// One per-target sheet: CPU type title, headings, the table from row 4, the speed-up block.
void WriteTargetSheet(Workbook& workbook, int sheet, const Table& table, const std::string& cpuType,
                      const std::array<std::string, 7>& headings, const std::string& speedUp);

// The nine sheets of the workspace's tables into `workbook`.
void WriteWorkbook(Workbook& workbook, const Workspace& workspace);

// "Create Spreadsheets": the nine sheets, saved in the result folder. Writes nothing unless
// every result the sheets show is current. The locale's decimal separator is the one the
// ratios in the tables were written with.
void CreateSpreadsheets(Workspace& workspace, const TextLocale& locale);

}  // namespace tallyforge
