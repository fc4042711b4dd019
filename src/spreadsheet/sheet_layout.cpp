// SPDX-License-Identifier: MIT
#include "spreadsheet/sheet_layout.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <span>
#include <string_view>

#include "core/table_headings.h"
#include "core/winner_runs.h"

namespace tallyforge {

namespace {

// Builds the layouts of the worksheets: name, title, tables with their headings and widths, and
// single facts beside them. Tables go in before facts, since a fact's column mostly follows from
// lastCol() of the table to its left. Tables of the workspace are only pointed to, while those
// made here are also put in ownTables, which keeps them alive as long as the layout.
// WorkbookSheets gathers the sheets of a workspace; ComparisonSheet and ComparisonTablesLayout
// arrange the same comparison in two ways with shared helpers.
constexpr int kTurquoise = 8;
constexpr int kBrightGreen = 4;
constexpr int kSpeedUpWidth = 18;

// `widths` is read at each heading's index without a check, so it needs at least as many entries
// as `headings`; surplus widths are ignored.
std::vector<SheetColumn> Columns(std::span<const std::string_view> headings, std::span<const int> widths) {
    std::vector<SheetColumn> columns;
    for (size_t i = 0; i < headings.size(); ++i) {
        columns.push_back({std::string(headings[i]), widths[i]});
    }
    return columns;
}

// A fact of a sheet: its heading over its value. Made field by field, since GCC 12 takes the
// members of a braced temporary for uninitialised at -O3 (-Wmaybe-uninitialized).
SheetFact Fact(int col, std::string_view heading, int width, std::string value) {
    SheetFact fact;
    fact.col = col;
    fact.column.heading = heading;
    fact.column.width = width;
    fact.value = std::move(value);
    return fact;
}

// "Speedup over RTL" right after the table, when there is a speed-up.
void AddSpeedUp(SheetLayout& sheet, int col, const std::string& speedUp) {
    if (!speedUp.empty()) {
        sheet.facts.push_back(Fact(col, "Speedup over RTL", kSpeedUpWidth, speedUp));
    }
}

SheetLayout TargetSheet(const Workspace& workspace, TargetIndex index) {
    const Target& target = workspace.targets[index];
    SheetLayout sheet{std::string(kTargets[index].sheetName), target.cpuType, false, {}, {}, {}};
    // The reference stays good because no second table joins this sheet. The columns start with
    // the name alone, and the loop below adds one for each label.
    SheetTable& table = sheet.tables.emplace_back(SheetTable{1, {{"Function Name", 27}}, &target.table, 0});
    for (const std::string& label : target.labels) {
        table.columns.push_back({label, 12});
    }
    // lastCol() counts the columns of the target's table, not the headings, so the place of the
    // speed-up does not depend on the number of labels.
    AddSpeedUp(sheet, table.lastCol() + 1, target.speedUpOverRtl);
    return sheet;
}

// The array takes its length from the size-penalty headings, but the Blended sheet uses it too, so
// kBlendedHeadings must not be longer.
constexpr std::array<int, kBlendedSizePenaltyHeadings.size()> kBlendedWidths{25, 10, 12, 10, 10,
                                                                             10, 12, 10, 10, 12};

SheetLayout BlendedSheet(const Rankings& rankings) {
    SheetLayout sheet{"Blended", "Blended", true, {}, {}, {}};
    const SheetTable& table = sheet.tables.emplace_back(
        SheetTable{1, Columns(kBlendedHeadings, kBlendedWidths), &rankings.blended, 0});
    AddSpeedUp(sheet, table.lastCol() + 1, rankings.blendedSpeedUpOverRtl);
    return sheet;
}

SheetLayout BlendedSizePenaltySheet(const Rankings& rankings) {
    SheetLayout sheet{"BlendedSizePenalty", "Blended With Size Penalty", true, {}, {}, {}};
    const SheetTable& table = sheet.tables.emplace_back(
        SheetTable{1, Columns(kBlendedSizePenaltyHeadings, kBlendedWidths), &rankings.blendedSizePenalty, 0});
    // Taken from the number of headings: with ten of them the constant stands in column 11, which
    // is lastCol() + 1 as long as the table has a column for each heading.
    const int penaltyCol = static_cast<int>(kBlendedSizePenaltyHeadings.size()) + 1;
    // Added even when the text is empty, unlike the speed-up, so this heading is on the sheet in
    // either case.
    sheet.facts.push_back(Fact(penaltyCol, "Size Penalty Constant", 20, rankings.penaltyForSize));
    // The penalty constant stands in the column after the table's, so the speed-up moves one further.
    AddSpeedUp(sheet, table.lastCol() + 2, rankings.blendedSizePenaltySpeedUpOverRtl);
    return sheet;
}

SheetLayout WinnersSheet(const Rankings& rankings) {
    SheetLayout sheet{"Winners", "Winners Points", true, {}, {}, {}};
    constexpr std::array kWinnersWidths{20, 25};
    constexpr std::array kPointsWidths{22, 10, 10, 10};
    // Both tables have fixed places: the winners fill columns 1 and 2, column 3 stays empty, and
    // the points begin at column 4. A third winners column would close the gap.
    sheet.tables.push_back({1, Columns(kWinnersHeadings, kWinnersWidths), &rankings.winners, kTurquoise});
    sheet.tables.push_back({4, Columns(kPointsHeadings, kPointsWidths), &rankings.points, kBrightGreen});
    return sheet;
}

// Gives one field more than there are tabs: "a\t\tb" becomes "a", "" and "b", and an empty line
// becomes one empty field. The fields are views into the caller's text, which must outlive them.
std::vector<std::string_view> SplitAtTabs(std::string_view line) {
    std::vector<std::string_view> fields;
    for (size_t tab = line.find('\t'); tab != std::string_view::npos; tab = line.find('\t')) {
        fields.push_back(line.substr(0, tab));
        line.remove_prefix(tab + 1);
    }
    // What is left after the last tab, added even when empty, so a line ending in a tab keeps its
    // last column.
    fields.push_back(line);
    return fields;
}

// The summary's lines below its heading as the table's rows, a field a column.
std::shared_ptr<const Table> SummaryTable(const Analyses& analyses) {
    const std::vector<std::string> lines = SummaryLines(analyses.speedVersusSizeRuns);
    const int headings = static_cast<int>(SplitAtTabs(kSpeedVersusSizeHeading).size());
    // The size is cast to int before 1 is taken off, so no lines at all give -1 and not a huge
    // unsigned number; max then makes it one blank row. A heading and four runs are five lines and
    // give four rows.
    auto table = std::make_shared<Table>(headings, std::max<int>(1, static_cast<int>(lines.size()) - 1));
    for (size_t row = 1; row < lines.size(); ++row) {
        table->setRowCells(static_cast<int>(row - 1), SplitAtTabs(lines[row]));
    }
    return table;
}

SheetLayout SpeedVersusSizeSheet(const Analyses& analyses) {
    SheetLayout sheet{"SpeedVersusSize", "Speed Versus Size", true, {}, {}, {}};
    constexpr std::array kWidths{12, 25, 10, 10, 14};
    const SheetTable& table = sheet.tables.emplace_back(
        SheetTable{1, Columns(kSpeedVersusSizeHeadings, kWidths), &analyses.speedVersusSize, 0});
    // The layout's tables hold plain pointers, so the summary is handed to ownTables first. It
    // lives on the heap, and its address stays the same when the layout is moved or copied.
    const Table& summary = *sheet.ownTables.emplace_back(SummaryTable(analyses));
    const std::vector<std::string_view> summaryHeadings = SplitAtTabs(kSpeedVersusSizeHeading);
    // table.lastCol() is read while the argument is built, before emplace_back can move the
    // vector's elements. After this statement `table` may dangle, which is why the facts below are
    // placed by summaryTable. With five columns in each table, the first fills 1 to 5, the summary
    // 7 to 11, and the facts start at 13.
    const SheetTable& summaryTable = sheet.tables.emplace_back(
        SheetTable{table.lastCol() + 2, Columns(summaryHeadings, kWidths), &summary, 0});
    const SpeedVersusSizeChoices& choices = analyses.speedVersusSizeChoices;
    const int factCol = summaryTable.lastCol() + 2;
    // The choices are indexes into the item lists, so they must lie within them; the sheet shows
    // the item's text and not its number.
    sheet.facts.push_back(
        Fact(factCol, "Instructionset", 14, std::string(kInstructionSetItems[choices.instructionSet])));
    sheet.facts.push_back(Fact(factCol + 1, "Author", 12, std::string(kAuthorItems[choices.author])));
    sheet.facts.push_back(Fact(factCol + 2, "PenaltyForSize", 16, analyses.speedVersusSizePenalty));
    return sheet;
}

SheetLayout FunctionsToRemoveSheet(const Analyses& analyses) {
    SheetLayout sheet{"FunctionsToRemove", "Functions To Remove", true, {}, {}, {}};
    // One column each: the functions to keep in column 1, those to remove in column 3, with column
    // 2 left empty between them.
    sheet.tables.push_back({1, {{std::string(kFunctionsToKeepHeading), 25}}, &analyses.functionsToKeep, 0});
    sheet.tables.push_back(
        {3, {{std::string(kFunctionsToRemoveHeading), 25}}, &analyses.functionsToRemove, 0});
    return sheet;
}

// The weights without their heading row, the sum and weight rows labelled.
std::shared_ptr<const Table> LabelledWeights(const Table& weights) {
    // At least one row is made, so weights that hold nothing but their heading row still give a
    // table, with one blank row.
    auto table = std::make_shared<Table>(weights.colCount(), std::max(1, weights.rowCount() - 1));
    for (int row = 1; row < weights.rowCount(); ++row) {
        for (int col = 0; col < weights.colCount(); ++col) {
            // Cells are addressed column first. Row 0 of the source is the heading row, so each
            // row moves up by one.
            table->copyCell(col, row - 1, weights, col, row);
        }
    }
    // Without the heading the targets take rows 0 to kTargetCount - 1, so the sum comes right
    // after them and the weight after the sum.
    const int sumRow = kTargetCount;
    // The labels are set only when the table has exactly the target rows and these two. With six
    // targets that means eight rows, labelled in rows 6 and 7; a table of another size stays as
    // copied, and setCell never meets a row that is not there.
    if (table->rowCount() == sumRow + 2) {
        table->setCell(0, sumRow, kWeightsSumLabel);
        table->setCell(0, sumRow + 1, kWeightsWeightLabel);
    }
    return table;
}

SheetLayout WeightsSheet(const Analyses& analyses) {
    SheetLayout sheet{"SubBenchWeight", "SubBenchWeight", true, {}, {}, {}};
    const Table& weights = analyses.subBenchWeights;
    std::vector<SheetColumn> columns;
    for (std::string& heading : WeightsHeadings(weights)) {
        columns.push_back({std::move(heading), 12});
    }
    // Owned by the sheet, since the table below only points to it.
    const Table& labelled = *sheet.ownTables.emplace_back(LabelledWeights(weights));
    sheet.tables.push_back({1, std::move(columns), &labelled, 0});
    return sheet;
}

// A number with `decimals` decimals as the workbooks store numbers: `decimalSeparator`, no plus
// sign, and no minus before a value that rounds to 0.
std::string Decimal(double value, int decimals, char decimalSeparator) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string number(text);
    // A text made of nothing but minus, zeros and point has rounded to zero: -0.004 with two
    // decimals prints as "-0.00" and becomes "0.00". For -0.01 the search finds the 1, and the
    // minus stays.
    if (number.front() == '-' && number.find_first_not_of("-0.") == std::string::npos) {
        number.erase(0, 1);
    }
    // Comes after the test for zero, which looks for a point. snprintf takes its decimal point
    // from the C locale, so both steps count on LC_NUMERIC giving '.'.
    std::replace(number.begin(), number.end(), '.', decimalSeparator);
    return number;
}

std::string YesOrNo(bool yes) {
    return yes ? "yes" : "no";
}

// One width for each entry of the matching heading list, in the same order; Columns pairs them by
// index.
constexpr std::array kComparisonWidths{27, 18, 9, 12, 12, 9, 12, 12, 10};
constexpr std::array kComparisonWinnersWidths{20, 25, 25, 9};
constexpr std::array kComparisonPointsWidths{22, 8, 8, 11};
constexpr int kComparisonGap = 1;  // the empty column between the tables, and the row between blocks

// No value gives an empty cell, which keeps it apart from a value of 0.
std::string OptionalDecimal(const std::optional<double>& value, int decimals, char decimalSeparator) {
    return value ? Decimal(*value, decimals, decimalSeparator) : std::string();
}

void SetRowTexts(Table& table, int row, std::span<const std::string> cells) {
    const std::vector<std::string_view> views(cells.begin(), cells.end());
    table.setRowCells(row, views);
}

using ChangeRow = std::array<std::string, kComparisonHeadings.size()>;

// Fills three cells from `first` on: rank, figure and speed-up. Without a standing they stay
// empty, as for a function found in only one of the rounds.
void AddStanding(ChangeRow& cells, size_t first, const std::optional<Standing>& standing,
                 char decimalSeparator) {
    if (standing) {
        cells[first] = std::to_string(standing->rank);
        cells[first + 1] = std::to_string(standing->figure);
        cells[first + 2] = OptionalDecimal(standing->speedUp, 2, decimalSeparator);
    }
}

// A change's row under kComparisonHeadings.
ChangeRow ChangeCells(const ChangeDetails& change, char decimalSeparator) {
    ChangeRow cells;
    cells[0] = change.name;
    cells[1] = KindText(change);
    // The standing before takes cells 2 to 4 and the one after cells 5 to 7, which leaves cell 8
    // for the percentage.
    AddStanding(cells, 2, change.before, decimalSeparator);
    AddStanding(cells, 5, change.after, decimalSeparator);
    cells[8] = OptionalDecimal(change.changePercent, 2, decimalSeparator);
    return cells;
}

// The rows of the rankings' blocks, filled one after the other.
class ComparisonRows {
public:
    // The table gets its full size from RowCount before a row is written, so RowCount and the loop
    // here must skip the same rankings and agree on the rows of a block.
    ComparisonRows(const RoundComparison& comparison, char decimalSeparator)
        : m_comparison(comparison),
          m_decimalSeparator(decimalSeparator),
          m_table(
              std::make_shared<Table>(static_cast<int>(kComparisonHeadings.size()), RowCount(comparison))) {
        for (const RankingComparison& ranking : comparison.rankings) {
            if (!ranking.changes.empty()) {
                addBlock(ranking);
            }
        }
    }

    // Shares ownership, so the table outlives this object, which ComparisonSheet makes as a
    // temporary.
    std::shared_ptr<const Table> table() const { return m_table; }

private:
    static constexpr int kBlockHeadRows = 3;  // the name, the counts' headings, the counts

    // Counts each block with a gap after it and takes the last gap off again. Blocks with 2 and 5
    // changes give (3 + 2 + 1) + (3 + 5 + 1) - 1 = 14 rows. With no changes anywhere the sum is
    // -1, and max makes it 1.
    static int RowCount(const RoundComparison& comparison) {
        int rows = 0;
        for (const RankingComparison& ranking : comparison.rankings) {
            if (!ranking.changes.empty()) {
                rows += kBlockHeadRows + static_cast<int>(ranking.changes.size()) + kComparisonGap;
            }
        }
        return std::max(1, rows - kComparisonGap);
    }

    // Both overloads write at m_row and move it on, so the order of the calls is the order of the
    // rows.
    void addRow(std::span<const std::string_view> cells) { m_table->setRowCells(m_row++, cells); }
    void addRow(std::span<const std::string> cells) { SetRowTexts(*m_table, m_row++, cells); }

    void addBlock(const RankingComparison& ranking) {
        // The gap goes before each block but the first, which matches the one RowCount takes off.
        // After a first block with 2 changes m_row is 5, so the next starts at row 6; with 5
        // changes it ends at 14, the size of the table.
        if (m_row > 0) {
            m_row += kComparisonGap;
        }
        addRow(std::array<std::string_view, 1>{ranking.name});
        addRow(kComparisonCountHeadings);
        addRow(ComparisonCountCells(ranking, m_decimalSeparator));
        for (const FunctionChange& change : ranking.changes) {
            addRow(ChangeCells(DetailsOf(m_comparison, ranking, change), m_decimalSeparator));
        }
    }

    // Held by reference, so the comparison must outlive this object.
    const RoundComparison& m_comparison;
    char m_decimalSeparator;
    std::shared_ptr<Table> m_table;
    int m_row = 0;
};

std::shared_ptr<const Table> ComparisonWinners(const std::vector<WinnerChange>& winners) {
    auto table = std::make_shared<Table>(static_cast<int>(kComparisonWinnersHeadings.size()),
                                         std::max<int>(1, static_cast<int>(winners.size())));
    for (size_t row = 0; row < winners.size(); ++row) {
        const WinnerChange& winner = winners[row];
        // Kept in a variable because `cells` holds only views; a view of the returned temporary
        // would dangle before setRowCells reads it.
        const std::string changed = YesOrNo(winner.changed());
        const std::array<std::string_view, 4> cells{winner.category, winner.before, winner.after, changed};
        table->setRowCells(static_cast<int>(row), cells);
    }
    return table;
}

std::shared_ptr<const Table> ComparisonPoints(const std::vector<PointsChange>& points) {
    auto table = std::make_shared<Table>(static_cast<int>(kComparisonPointsHeadings.size()),
                                         std::max<int>(1, static_cast<int>(points.size())));
    for (size_t row = 0; row < points.size(); ++row) {
        const PointsChange& change = points[row];
        // These strings back the views in `cells`, so they must live until the row is set.
        const std::array<std::string, 3> numbers{std::to_string(change.before), std::to_string(change.after),
                                                 std::to_string(change.difference())};
        const std::array<std::string_view, 4> cells{change.author, numbers[0], numbers[1], numbers[2]};
        table->setRowCells(static_cast<int>(row), cells);
    }
    return table;
}

// The table of `sheet` that `table` holds, from the column after the gap behind the last one.
const SheetTable& AddBeside(SheetLayout& sheet, std::vector<SheetColumn> columns,
                            std::shared_ptr<const Table> table) {
    // The first table starts at column 1. After one that ends in column 9 the next starts at 9 + 1
    // + 1 = 11, with column 10 empty.
    const int firstCol = sheet.tables.empty() ? 1 : sheet.tables.back().lastCol() + 1 + kComparisonGap;
    const Table& own = *sheet.ownTables.emplace_back(std::move(table));
    // The returned reference holds only until another table is added, since the vector may then
    // move its elements.
    return sheet.tables.emplace_back(SheetTable{firstCol, std::move(columns), &own, 0});
}

std::string ComparisonTitle(const RoundComparison& comparison) {
    return comparison.challengeName + " " + comparison.oldVersion + " -> " + comparison.newVersion;
}

// The noise band and both folders, from the column after the gap behind the last table.
void AddComparisonFacts(SheetLayout& sheet, const RoundComparison& comparison, char decimalSeparator) {
    // back() needs a table in the sheet, so this is called after the AddBeside calls.
    const int factCol = sheet.tables.back().lastCol() + 1 + kComparisonGap;
    sheet.facts.push_back(
        Fact(factCol, "Noise Band %", 13, Decimal(comparison.noisePercent, 2, decimalSeparator)));
    sheet.facts.push_back(Fact(factCol + 1, "Old Folder", 30, comparison.oldFolder));
    sheet.facts.push_back(Fact(factCol + 2, "New Folder", 30, comparison.newFolder));
}

}  // namespace

std::vector<SheetLayout> WorkbookSheets(const Workspace& workspace, const JsonAnalyses& analyses) {
    std::vector<SheetLayout> sheets;
    // The target sheets come in file order, AMD 64 X2 before Phenom.
    for (const TargetIndex index : kFileOrder) {
        sheets.push_back(TargetSheet(workspace, index));
    }
    sheets.push_back(BlendedSheet(workspace.rankings));
    sheets.push_back(BlendedSizePenaltySheet(workspace.rankings));
    sheets.push_back(WinnersSheet(workspace.rankings));
    if (analyses.speedVersusSize) {
        sheets.push_back(SpeedVersusSizeSheet(workspace.analyses));
    }
    if (analyses.functionsToRemove) {
        sheets.push_back(FunctionsToRemoveSheet(workspace.analyses));
    }
    if (analyses.subBenchWeights) {
        sheets.push_back(WeightsSheet(workspace.analyses));
    }
    return sheets;
}

SheetLayout ComparisonTablesLayout(const RoundComparison& comparison, char decimalSeparator) {
    SheetLayout layout{"Comparison", ComparisonTitle(comparison), true, {}, {}, {}};
    // A copy, since the comparison is const and its own order is what ComparisonSheet shows.
    std::vector<WinnerChange> winners = comparison.winners;
    // The partition is stable, so both groups keep their order: A, B changed, C, D changed becomes
    // B, D, A, C.
    std::stable_partition(winners.begin(), winners.end(), [](const WinnerChange& w) { return w.changed(); });
    AddBeside(layout, Columns(kComparisonWinnersHeadings, kComparisonWinnersWidths),
              ComparisonWinners(winners));
    std::vector<PointsChange> points = comparison.points;
    // A loss of points counts as a change as well as a gain.
    std::stable_partition(points.begin(), points.end(),
                          [](const PointsChange& p) { return p.difference() != 0; });
    AddBeside(layout, Columns(kComparisonPointsHeadings, kComparisonPointsWidths), ComparisonPoints(points));
    for (const RankingComparison& ranking : comparison.rankings) {
        if (ranking.changes.empty()) {
            continue;
        }
        auto changes = std::make_shared<Table>(static_cast<int>(kComparisonHeadings.size()),
                                               static_cast<int>(ranking.changes.size()));
        for (size_t row = 0; row < ranking.changes.size(); ++row) {
            SetRowTexts(*changes, static_cast<int>(row),
                        ChangeCells(DetailsOf(comparison, ranking, ranking.changes[row]), decimalSeparator));
        }
        // Nothing in the layout names the ranking, so a reader pairs tables and rankings by order
        // and must skip the same empty ones. With 3, 0 and 5 changes, tables[2] belongs to the
        // first ranking and tables[3] to the third.
        AddBeside(layout, Columns(kComparisonHeadings, kComparisonWidths), std::move(changes));
    }
    AddComparisonFacts(layout, comparison, decimalSeparator);
    return layout;
}

SheetLayout ComparisonSheet(const RoundComparison& comparison, char decimalSeparator) {
    SheetLayout sheet{"Comparison", ComparisonTitle(comparison), true, {}, {}, {}};
    // The blocks fill columns 1 to 9, the winners 11 to 14 and the points 16 to 19, which puts the
    // facts in columns 21 to 23.
    AddBeside(sheet, Columns(kComparisonHeadings, kComparisonWidths),
              ComparisonRows(comparison, decimalSeparator).table());
    AddBeside(sheet, Columns(kComparisonWinnersHeadings, kComparisonWinnersWidths),
              ComparisonWinners(comparison.winners));
    AddBeside(sheet, Columns(kComparisonPointsHeadings, kComparisonPointsWidths),
              ComparisonPoints(comparison.points));
    AddComparisonFacts(sheet, comparison, decimalSeparator);
    return sheet;
}

std::array<std::string, kComparisonCountHeadings.size()> ComparisonCountCells(
    const RankingComparison& ranking, char decimalSeparator) {
    const ChangeCounts& counts = ranking.counts;
    // The drift is answered when there is a percentage or when it is set. "no" therefore appears
    // only beside a percentage, a drift without one gives an empty cell and "yes", and with
    // neither both cells are empty.
    const bool rtlShown = ranking.rtlChangePercent || ranking.rtlDrift;
    return {std::to_string(counts.improved),
            std::to_string(counts.worse),
            std::to_string(counts.unchanged),
            std::to_string(counts.added),
            std::to_string(counts.gone),
            std::to_string(counts.caseRenamed),
            OptionalDecimal(ranking.rtlChangePercent, 2, decimalSeparator),
            rtlShown ? YesOrNo(ranking.rtlDrift) : std::string(),
            OptionalDecimal(ranking.geometricMeanRatio, 4, decimalSeparator)};
}

}  // namespace tallyforge
