// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/round_comparison.h"
#include "core/table.h"
#include "core/table_headings.h"
#include "core/workspace.h"
#include "core/workspace_json.h"

namespace tallyforge {

// Every sheet has its title at (1, 1), the headings in row 3 and the tables' data from row 4 on.
inline constexpr int kTitleRow = 1;
inline constexpr int kHeadingRow = 3;
inline constexpr int kFirstDataRow = 4;

struct SheetColumn {
    std::string heading;
    int width = 0;  // in characters
};

// A table of a sheet: the heading row's columns from `firstCol`, and under them the cells of
// `table` within its counts. A target sheet heads every label, also those past the table's
// columns.
struct SheetTable {
    int firstCol = 1;
    std::vector<SheetColumn> columns;
    const Table* table = nullptr;
    int fillColour = 0;  // palette index that fills and frames the headings and rows; 0 for none

    int dataCols() const { return table->colCount(); }
    int lastCol() const { return firstCol + dataCols() - 1; }
};

// A single value beside the tables: its heading in the heading row, the value below it.
struct SheetFact {
    int col = 0;
    SheetColumn column;
    std::string value;
};

// One worksheet as every output lays it out.
struct SheetLayout {
    std::string name;        // the sheet's tab
    std::string title;       // at (1, 1)
    bool largeTitle = true;  // bold and 16 points; a target sheet's CPU type is neither
    std::vector<SheetTable> tables;
    std::vector<SheetFact> facts;
    // Tables the layout made itself (the speed-versus-size summary, the labelled weights).
    std::vector<std::shared_ptr<const Table>> ownTables;
};

// The nine sheets of the workspace in tab order (the targets in file order, the blended
// rankings, the winners), then one for each analysis `analyses` names, in the order of their
// pages: Speed Versus Size with its summary, Functions To Remove, SubBenchWeight. The layouts
// point into the workspace, which must outlive them unchanged.
std::vector<SheetLayout> WorkbookSheets(const Workspace& workspace, const JsonAnalyses& analyses = {});

// The Comparison sheet: a block a ranking with changes (its name, counts, the RTL function's
// change and the geometric mean over its changes), beside it the winners and the points. Its
// figures, ranks, speed-ups and percentages are written with `decimalSeparator`, so that a
// workbook stores them as numbers.
SheetLayout ComparisonSheet(const RoundComparison& comparison, char decimalSeparator);

// The tables of the Comparison sheet one by one, as a page shows them: the winners and the
// points, the changed ones first in each, then the changes of each ranking that has any, in
// the order of comparison.rankings; its title and facts are the sheet's.
SheetLayout ComparisonTablesLayout(const RoundComparison& comparison, char decimalSeparator);

// A ranking's counts, its RTL function's change and drift and its geometric mean, as the
// sheet writes them under kComparisonCountHeadings: empty where there is none.
std::array<std::string, kComparisonCountHeadings.size()> ComparisonCountCells(
    const RankingComparison& ranking, char decimalSeparator);

}  // namespace tallyforge
