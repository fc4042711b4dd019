#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "core/interaction.h"
#include "core/table.h"
#include "core/text_locale.h"
#include "core/workspace.h"
#include "spreadsheet/workbook.h"

namespace tallyforge {

// Where "Create Spreadsheets" saves: the settings' workbook file when there is one, else
// ChallengeName + "Benchmark" + the version without dots + ".xls" (or ".xlsx") in the result
// folder.
std::string WorkbookFileName(const Workspace& workspace);

// One per-target sheet: CPU type title, headings, the table from row 4, the speed-up block.
void WriteTargetSheet(Workbook& workbook, int sheet, const Table& table, const std::string& cpuType,
                      const std::array<std::string, 7>& headings, const std::string& speedUp);

// Called as a sheet is begun, with its number (1 to 9) and name.
using SheetStarted = std::function<void(int sheet, std::string_view name)>;

// The nine sheets of the workspace's tables into `workbook`, calling `started` (if any) as each
// begins.
void WriteWorkbook(Workbook& workbook, const Workspace& workspace, const SheetStarted& started = {});

// "Create Spreadsheets": the nine sheets, saved where WorkbookFileName says, each sheet and
// the save told to `interaction` as progress. Writes nothing
// unless every result the sheets show is current. The locale's decimal separator is the one
// the ratios in the tables were written with.
void CreateSpreadsheets(Workspace& workspace, Interaction& interaction, const TextLocale& locale);

}  // namespace tallyforge
