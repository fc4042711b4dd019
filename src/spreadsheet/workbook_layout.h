// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/interaction.h"
#include "core/table.h"
#include "core/text_locale.h"
#include "core/workspace.h"
#include "spreadsheet/sheet_layout.h"
#include "spreadsheet/workbook.h"

namespace tallyforge {

// Where "Create Spreadsheets" saves: the settings' workbook file when there is one, else
// ChallengeName + "Benchmark" + the version without dots + ".xls" (or ".xlsx") in the result
// folder.
std::string WorkbookFileName(const Workspace& workspace);

// Called as a sheet is begun, with its number (1 to 9) and name.
using SheetStarted = std::function<void(int sheet, std::string_view name)>;

// The sheets into `workbook`, which has as many, calling `started` (if any) as each begins.
void WriteWorkbook(Workbook& workbook, const std::vector<SheetLayout>& sheets,
                   const SheetStarted& started = {});

// Fails as CreateSpreadsheets would when a target's table is taller than the workbook format's
// sheets, which is known as soon as the folder is loaded: a target's sheet shows every row.
void CheckTheTargetSheetsFit(const Workspace& workspace);

// "Create Spreadsheets": the nine sheets, one for each analysis whose results are current and
// the Comparison sheet when the workspace holds a current comparison,
// saved where WorkbookFileName says, each sheet and the save told to `interaction` as progress.
// Writes nothing unless every result the nine sheets show is current. The locale's decimal separator is the
// one the ratios in the tables were written with.
void CreateSpreadsheets(Workspace& workspace, Interaction& interaction, const TextLocale& locale);

}  // namespace tallyforge
