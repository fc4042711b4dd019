// SPDX-License-Identifier: MIT
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <set>

#include <gtest/gtest.h>

#include "chains/command_chains.h"
#include "chains/compare_rounds.h"
#include "loading/load_all.h"
#include "scoring/functions_to_remove.h"
#include "scoring/round_comparison.h"
#include "scoring/speed_versus_size.h"
#include "scoring/sub_bench_weights.h"
#include "spreadsheet/workbook_layout.h"
#include "spreadsheet/workbook_readback.h"
#include "support/process.h"
#include "support/scripted_interaction.h"
#include "support/test_files.h"
#include "support/test_locale.h"

namespace tallyforge {
namespace {

using testing::ReadBack;
using testing::ReadCell;
using testing::ReadWorkbook;
using namespace std::string_literals;

// The challenge in `folder` loaded, ranked and given points, its workbook to be made in `format`.
void Score(Workspace& workspace, const std::string& folder, WorkbookFormat format) {
    workspace.settings.resultFolder = folder;
    workspace.settings.workbookFormat = format;
    workspace.settings.authorsFileName = folder + "/Authors.Ini";
    testing::ScriptedInteraction interaction;
    // Loading comes first because the ranking is computed from the loaded tables, and a fresh load
    // puts an earlier ranking out of date.
    LoadAll(workspace, interaction, testing::kLocale);
    RankAndGivePoints(workspace, interaction, testing::kLocale);
}

// The challenge in `folder` scored, then its workbook in `format` made.
void ScoreAndCreateSpreadsheets(Workspace& workspace, const std::string& folder, WorkbookFormat format) {
    Score(workspace, folder, format);
    testing::ScriptedInteraction interaction;
    CreateSpreadsheets(workspace, interaction, testing::kLocale);
}

// The example challenge scored and written in each format, read back by the independent reader.
class WorkbookFileTest : public ::testing::TestWithParam<WorkbookFormat> {
protected:
    // The workbook is written once and read back into `book`, while `workspace` keeps the values
    // it was made from. The tests compare the two, so a difference points to the writing and not
    // to the scoring.
    void SetUp() override {
        folder.copyExample();
        ScoreAndCreateSpreadsheets(workspace, folder.path(), GetParam());
        book = ReadBack(WorkbookFileName(workspace), GetParam());
    }

    // Every cell of the table shows its text at (r + 4, c + firstCol) of the sheet: the
    // integers and two-decimal ratios as numbers, the rest as text. Returns the numbers.
    int expectTable(int sheet, const Table& table, int firstCol) const {
        // Matches the whole text: an optional minus, no leading zeros, and either no decimals or
        // exactly two. So "96" and "-1.25" count as numbers, while "007", "1.5" and "SSE2" must be
        // text cells.
        static const std::regex kNumber("-?(0|[1-9][0-9]*)(\\.[0-9][0-9])?");
        int numbers = 0;
        for (int row = 0; row < table.rowCount(); ++row) {
            for (int col = 0; col < table.colCount(); ++col) {
                // Sheet rows and columns count from 1 and the first three rows hold the title and
                // headings, so table row 0 lands in row 4. Mind the argument order: the sheet
                // takes row then column, the table column then row.
                const ReadCell cell = book.cell(sheet, row + 4, col + firstCol);
                const std::string text(table.cell(col, row));
                EXPECT_EQ(cell.text, text) << "sheet " << sheet << " row " << row << " col " << col;
                // For an empty text the comparison above is enough; the type of such a cell is
                // left open.
                if (!text.empty()) {
                    const bool number = std::regex_match(text, kNumber);
                    EXPECT_EQ(cell.type, number ? "number" : "text") << text;
                    numbers += number ? 1 : 0;
                }
            }
        }
        // The count lets a caller demand that some numbers were found, since a table written
        // wholly as empty cells would otherwise pass.
        return numbers;
    }

    testing::TempFolder folder;
    Workspace workspace;
    // The workbook as SetUp left it. It does not follow later writes, so a test can use it as the
    // state before a change.
    ReadWorkbook book;
};

TEST_P(WorkbookFileTest, HoldsEveryTableAtItsPlaceAsText) {
    const std::string extension = GetParam() == WorkbookFormat::Xls ? ".xls" : ".xlsx";
    EXPECT_TRUE(std::filesystem::exists(folder.path() + "/MoveBenchmark13" + extension));
    EXPECT_TRUE(book.log.empty());
    EXPECT_TRUE(book.problems.empty());
    const std::vector<std::string> names{"Penryn",  "Northwood", "Yonah",   "Conroe",
                                         "AMD64X2", "Phenom",    "Blended", "BlendedSizePenalty",
                                         "Winners"};
    EXPECT_EQ(book.sheetNames, names);

    // In the order of the sheet names above, so sheet n belongs to entry n - 1. The order of
    // workspace.targets need not be the same, hence the lookup by index.
    const TargetIndex sheetTargets[] = {kPenryn, kNorthwood, kYonah, kConroe, kAmd64X2, kPhenom};
    for (int sheet = 1; sheet <= 6; ++sheet) {
        const Target& target = workspace.targets[sheetTargets[sheet - 1]];
        EXPECT_EQ(book.cell(sheet, 1, 1).text, target.cpuType);
        EXPECT_EQ(book.cell(sheet, 3, 1).text, "Function Name");
        EXPECT_EQ(book.cell(sheet, 3, 2).text, target.labels[0]);
        EXPECT_GT(expectTable(sheet, target.table, 1), 0);
        // The table starts in column 1, so this is the first column to its right: with 7 table
        // columns it would be column 8.
        const int speedUpCol = target.table.colCount() + 1;
        EXPECT_EQ(book.cell(sheet, 3, speedUpCol).text, "Speedup over RTL");
        EXPECT_EQ(book.cell(sheet, 4, speedUpCol).text, target.speedUpOverRtl);
        EXPECT_EQ(book.cell(sheet, 4, speedUpCol).type, "number");
    }
    expectTable(7, workspace.rankings.blended, 1);
    EXPECT_EQ(book.cell(7, 4, 9).text, workspace.rankings.blendedSpeedUpOverRtl);
    expectTable(8, workspace.rankings.blendedSizePenalty, 1);
    // This sheet carries two single values beside its table, the penalty in column 11 and the
    // speedup in column 12, both in the first data row.
    EXPECT_EQ(book.cell(8, 4, 11).text, workspace.rankings.penaltyForSize);
    EXPECT_EQ(book.cell(8, 4, 12).text, workspace.rankings.blendedSizePenaltySpeedUpOverRtl);
    expectTable(9, workspace.rankings.winners, 1);
    // The points share the sheet with the winners but start in column 4. Only the last argument
    // differs, as both tables begin in row 4.
    EXPECT_GT(expectTable(9, workspace.rankings.points, 4), 0) << "the points are numbers";
    for (int sheet = 1; sheet <= 9; ++sheet) {
        EXPECT_EQ(book.frozenRows[sheet], 3) << "sheet " << sheet << " keeps its headings in view";
    }
}

TEST_P(WorkbookFileTest, TitlesHeadingsWidthsAndTheColouredBlocks) {
    for (int sheet = 7; sheet <= 9; ++sheet) {
        EXPECT_TRUE(book.cell(sheet, 1, 1).bold);
        EXPECT_EQ(book.cell(sheet, 1, 1).points, 16);
    }
    EXPECT_TRUE(book.cell(1, 3, 6).bold);
    EXPECT_TRUE(book.cell(8, 3, 11).bold);
    // The widths are keyed by sheet and column, and compared with a small tolerance because they
    // are fractional values.
    EXPECT_NEAR(book.widths.at({1, 1}), 27, 0.01);
    EXPECT_NEAR(book.widths.at({8, 11}), 20, 0.01);
    EXPECT_NEAR(book.widths.at({9, 4}), 22, 0.01);

    const std::string frame = "thin,thin,thin,thin";
    // Row 3 is the heading and rows 4 to 19 are the 16 winners, so the heading is coloured and
    // framed like the data.
    for (int row = 3; row <= 19; ++row) {
        for (int col = 1; col <= 2; ++col) {
            const ReadCell cell = book.cell(9, row, col);
            EXPECT_EQ(cell.fill, "00FFFF") << row << "," << col;
            EXPECT_EQ(cell.borders, frame) << row << "," << col;
        }
    }
    // Table row 0 is in sheet row 4, so the last of n rows is in row n + 3: five authors would end
    // in row 8. The block grows with the number of authors, unlike the winners block with its
    // fixed end.
    const int pointsLastRow = workspace.rankings.points.rowCount() + 3;
    for (int row = 3; row <= pointsLastRow; ++row) {
        for (int col = 4; col <= 7; ++col) {
            const ReadCell cell = book.cell(9, row, col);
            EXPECT_EQ(cell.fill, "00FF00") << row << "," << col;
            EXPECT_EQ(cell.borders, frame) << row << "," << col;
        }
    }
    // A cell just past the block must not exist at all; an empty but coloured one would be a block
    // drawn one row too far.
    EXPECT_EQ(book.cell(9, pointsLastRow + 1, 4).type, "none") << "the points block ends at its last row";
    EXPECT_EQ(book.cell(9, 20, 1).type, "none") << "the winners block ends at row 19";
}

// With every analysis current, its sheet follows the nine, which stay as they were.
TEST_P(WorkbookFileTest, TheCurrentAnalysesGetSheetsOfTheirOwnAfterTheNine) {
    // The three analyses are computed after SetUp wrote its workbook, so `book` still shows the
    // nine sheets without them.
    CalculateSpeedVersusSizeTable(workspace, {5, 0}, testing::kLocale);
    FindFunctionsToRemove(workspace, testing::kLocale);
    CalculateSubBenchWeights(workspace, testing::kLocale);
    testing::ScriptedInteraction interaction;
    // Writes to the same file name as SetUp did, which is why the earlier content has to be taken
    // from `book` and not from disk.
    CreateSpreadsheets(workspace, interaction, testing::kLocale);
    const ReadWorkbook withAnalyses = ReadBack(WorkbookFileName(workspace), GetParam());

    // front() on an empty list would be undefined, but the message is evaluated only when the
    // expectation fails, and then the list has an entry.
    EXPECT_TRUE(withAnalyses.problems.empty()) << withAnalyses.problems.front();
    EXPECT_EQ(withAnalyses.sheetNames,
              (std::vector<std::string>{"Penryn", "Northwood", "Yonah", "Conroe", "AMD64X2", "Phenom",
                                        "Blended", "BlendedSizePenalty", "Winners", "SpeedVersusSize",
                                        "FunctionsToRemove", "SubBenchWeight"}));
    // at() throws when a cell is missing, so a lost cell fails the test as well as a changed text
    // does.
    for (const auto& [at, cell] : book.cells) {
        EXPECT_EQ(withAnalyses.cells.at(at).text, cell.text);
    }
    for (int sheet = 10; sheet <= 12; ++sheet) {
        EXPECT_EQ(withAnalyses.frozenRows.at(sheet), 3) << sheet;
    }
    const Analyses& analyses = workspace.analyses;
    EXPECT_EQ(withAnalyses.cell(10, 3, 2).text, "RTL Replacement Winner");
    EXPECT_EQ(withAnalyses.cell(10, 4, 3).type, "number");
    EXPECT_EQ(withAnalyses.cell(10, 4, 3).text, analyses.speedVersusSize.cell(2, 0));
    // The table fills columns 1 to colCount and one column is skipped before the summary: after 3
    // columns it would start in column 5.
    const int summaryCol = analyses.speedVersusSize.colCount() + 2;
    EXPECT_EQ(withAnalyses.cell(10, 3, summaryCol).text, "SizePenalty");
    // The first run of penalties with the same winner appears as one text cell, its ends joined by
    // a hyphen: penalties 0 to 3 would read "0-3". It therefore never counts as a number, unlike
    // the cell two columns on.
    const WinnerRun& firstRun = analyses.speedVersusSizeRuns->front();
    EXPECT_EQ(withAnalyses.cell(10, 4, summaryCol).text,
              std::to_string(firstRun.firstPenalty) + "-" + std::to_string(firstRun.lastPenalty));
    EXPECT_EQ(withAnalyses.cell(10, 4, summaryCol + 2).type, "number");
    // The choices the table was computed for stand six columns after the start of the summary; the
    // 5 passed above reads SSE2 here.
    EXPECT_EQ(withAnalyses.cell(10, 3, summaryCol + 6).text, "Instructionset");
    EXPECT_EQ(withAnalyses.cell(10, 4, summaryCol + 6).text, "SSE2");

    EXPECT_EQ(withAnalyses.cell(11, 3, 1).text, "Keep");
    EXPECT_EQ(withAnalyses.cell(11, 4, 1).text, analyses.functionsToKeep.cell(0, 0));
    EXPECT_EQ(withAnalyses.cell(11, 3, 3).text, "Candidates for Removal");
    EXPECT_EQ(withAnalyses.cell(11, 4, 3).text, analyses.functionsToRemove.cell(0, 0));

    EXPECT_EQ(withAnalyses.cell(12, 3, 2).text, "Subbench1");
    // The six targets take rows 4 to 9, which puts the sum in row 10 and the weight in row 11.
    EXPECT_EQ(withAnalyses.cell(12, 4, 1).text, "Penryn");
    EXPECT_EQ(withAnalyses.cell(12, 10, 1).text, "Sum");
    EXPECT_EQ(withAnalyses.cell(12, 11, 1).text, "Weight");
    EXPECT_EQ(withAnalyses.cell(12, 11, 2).type, "number");
    // This table lies one row higher than the others: its row 8 is in sheet row 11, an offset of 3
    // instead of 4, so its row 0 falls on the heading row. Column 1 is sheet column 2 as usual.
    EXPECT_EQ(withAnalyses.cell(12, 11, 2).text, analyses.subBenchWeights.cell(1, 8));
}

// Every sheet prints landscape, one page wide and as many tall as it takes, with the title and
// headings on every page, the sheet and page in the footer, and a filter on its first table.
TEST_P(WorkbookFileTest, EverySheetPrintsOnePageWideWithItsHeadingsAndAFilter) {
    // In the footer codes &L and &R start the left and right parts, &A is the sheet's name, &P the
    // page and &N the number of pages.
    const std::string footer = ", &L&A&RPage &P of &N";
    // Each range starts at the heading row, so A3:H37 covers the headings and 34 rows below them.
    // On sheet 9 the range ends at column B, since the points in column D onwards are a second
    // table.
    const std::map<int, std::string> expected{
        {1, "A3:H37"}, {2, "A3:H37"}, {3, "A3:H37"}, {4, "A3:H37"}, {5, "A3:H37"},
        {6, "A3:H37"}, {7, "A3:H34"}, {8, "A3:J34"}, {9, "A3:B19"},  // the winners, not the points
    };
    // Equal sizes rule out a sheet that is not listed here, and at() below throws for a listed one
    // that has no setup.
    ASSERT_EQ(book.printSetup.size(), expected.size());
    for (const auto& [sheet, filtered] : expected) {
        EXPECT_EQ(book.printSetup.at(sheet), "landscape, 1, 0, 1:3, " + filtered + footer) << sheet;
    }
}

// The sheet named at the left of the footer "<sheet>   Page <page> of <count>" in the text of
// a page laid out as printed; empty when there is none.
std::string FooterSheet(const std::string& pageText, int page) {
    // The " of" belongs to the search: without it page 1 would also match the footer "Page 12 of
    // 20".
    const size_t footer = pageText.find("Page " + std::to_string(page) + " of");
    if (footer == std::string::npos) {
        return {};
    }
    const size_t lineStart = pageText.rfind('\n', footer) + 1;  // npos + 1 is 0
    const std::string line = pageText.substr(lineStart, footer - lineStart);
    const size_t first = line.find_first_not_of(' ');
    // Two spaces in a row end the name, so a single space may be part of it. In "  Penryn     "
    // the name starts at 2 and the next double space is at 8, giving 6 characters. With no double
    // space find returns npos, and the huge length takes the rest of the line.
    return first == std::string::npos ? std::string() : line.substr(first, line.find("  ", first) - first);
}

// The example's workbook as LibreOffice prints it: every page of a target sheet holds the
// table's first and last columns, its headings and its footer.
TEST_P(WorkbookFileTest, LibreOfficePrintsEachTargetSheetOnePageWide) {
    // Both programs come from outside the build, so a machine lacking either skips the test
    // instead of failing it.
    if (!std::filesystem::exists("/usr/bin/soffice") || !std::filesystem::exists("/usr/bin/pdftotext")) {
        GTEST_SKIP() << "LibreOffice or poppler-utils is not installed";
    }
    const testing::TempFolder pdf;
    const std::string workbook = WorkbookFileName(workspace);
    const testing::ProcessResult converted =
        testing::RunProcess({"/usr/bin/soffice", "-env:UserInstallation=file://" + pdf.path() + "/profile",
                             "--headless", "--convert-to", "pdf", "--outdir", pdf.path(), workbook});
    // The converter keeps the workbook's name and changes the extension, so MoveBenchmark13.xls
    // becomes MoveBenchmark13.pdf.
    const std::string document = pdf.path() + "/" + std::filesystem::path(workbook).stem().string() + ".pdf";
    // The test goes by the file and not by the exit code; without the document every page below
    // would fail to be read, so it stops here with the converter's output.
    ASSERT_TRUE(std::filesystem::exists(document)) << converted.out << converted.err;
    std::map<std::string, int> pages;  // sheet -> its pages
    // The number of pages is not known beforehand. Pages are extracted one at a time until
    // pdftotext reports an error, as it does for a page past the last.
    for (int page = 1;; ++page) {
        const testing::ProcessResult text =
            testing::RunProcess({"/usr/bin/pdftotext", "-layout", "-f", std::to_string(page), "-l",
                                 std::to_string(page), document, "-"});
        if (text.exitCode != 0) {
            break;
        }
        // The footer decides which target a page belongs to. Pages of the other sheets match no
        // name here and are passed over.
        for (const TargetIndex index : kFileOrder) {
            const std::string name(kTargets[index].sheetName);
            if (FooterSheet(text.out, page) != name) {
                continue;
            }
            ++pages[name];
            SCOPED_TRACE(name + " page " + std::to_string(page));
            EXPECT_NE(text.out.find(workspace.targets[index].cpuType), std::string::npos);
            // The first heading stands over the first column and the last one over the speedup at
            // the far right. Finding both on one page shows that the sheet was not split across
            // its width.
            for (const char* heading : {"Function Name", "Benchmark", "Speedup over RTL"}) {
                EXPECT_NE(text.out.find(heading), std::string::npos) << heading << " in\n" << text.out;
            }
        }
    }
    // A sheet gets an entry only when one of its pages was recognised, so six entries mean that
    // each target was printed. It also catches a run in which no page could be read.
    EXPECT_EQ(pages.size(), 6u);
}

// An input text longer than a cell holds fails the workbook before a file is written, naming
// the sheet and the cell: an author's name from the authors file and a target's CPU text.
class OverlongTextTest : public ::testing::TestWithParam<WorkbookFormat> {};

TEST_P(OverlongTextTest, FailsTheWorkbookNamingTheCell) {
    // Longer than the 32,767 characters allowed, yet valid as input, so loading and scoring accept
    // it and only making the workbook fails.
    const std::string overlong(40000, 'K');
    // One input file of the example with `from` replaced by `to`, and the place the error must
    // name. `where` is a function because the author's row depends on the order of the points,
    // which is known only after scoring.
    struct Case {
        const char* name;
        std::string file;
        std::string from;
        std::string to;
        // The cell, found in the scored workspace.
        std::function<std::string(const Workspace&)> where;
    };
    const Case cases[] = {
        {"an author's name", "Authors.Ini", "Name1=Karin Trevelyan", "Name1=" + overlong,
         [&overlong](const Workspace& workspace) {
             const Table& points = workspace.rankings.points;
             int row = 0;
             // Looks for the author by name in the first column of the points, which is column D
             // of the sheet. Found in table row 2, the cell is D6. If the name is absent, the
             // result is the cell below the table, which the error would not name.
             while (row < points.rowCount() && points.cell(0, row) != overlong) {
                 ++row;
             }
             return "sheet Winners, cell D" + std::to_string(row + 4);
         }},
        {"a CPU text", "Move_1.3_Benchmark_Penryn.txt", "CPU : Intel(R) Core(TM)2 Duo CPU E8400 @ 3.00GHz",
         "CPU : " + overlong, [](const Workspace&) { return "sheet Penryn, cell A1"s; }},
    };
    // A set of names makes the comparison independent of the order in which the directory lists
    // its entries.
    const auto filesIn = [](const std::string& folder) {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempFolder folder;
        folder.copyExample();
        std::string text = testing::ReadFile(folder.path() + "/" + c.file);
        // Stops when the example no longer contains the text, because replace() with npos as its
        // position would throw an unrelated exception.
        ASSERT_NE(text.find(c.from), std::string::npos);
        folder.write(c.file, text.replace(text.find(c.from), c.from.size(), c.to));
        // Taken after the changed input is written and before scoring, so any difference later is
        // a file left by the failed attempt, including a partial one.
        const std::set<std::string> inputs = filesIn(folder.path());
        // Declared outside the checked statement so that the scored points survive the exception
        // and `where` can still search them.
        Workspace workspace;
        EXPECT_THROW_AT(ScoreAndCreateSpreadsheets(workspace, folder.path(), GetParam()),
                        "The text is 40,000 characters long, over the 32,767 a cell holds",
                        c.where(workspace));
        EXPECT_EQ(filesIn(folder.path()), inputs) << "no file was written";
    }
}

// The later Move round of tests/data/compare compared with the earlier one, its workbook written
// in each format and read back.
class ComparisonSheetTest : public ::testing::TestWithParam<WorkbookFormat> {
protected:
    // The later round has to be scored before the comparison, and the comparison made before the
    // workbook, since the sheet is written from what the workspace holds at that moment.
    void SetUp() override {
        folder.copyFrom("compare/move_new");
        Score(workspace, folder.path(), GetParam());
        testing::ScriptedInteraction interaction;
        CompareWithEarlierRound(workspace, testing::TestData("compare/move_old"), kDefaultNoisePercent,
                                interaction, testing::kLocale);
        book = written();
    }

    // Writes the workspace as it is now and reads the result back. A test can change the
    // workspace, call this, and set the outcome against `book` from SetUp.
    ReadWorkbook written() {
        testing::ScriptedInteraction interaction;
        CreateSpreadsheets(workspace, interaction, testing::kLocale);
        return ReadBack(WorkbookFileName(workspace), GetParam());
    }

    // Row `row` of the Comparison sheet from column `firstCol`: each cell's text, a number's
    // as its format shows it, and "#" after the text of a number cell; "-" for no cell.
    std::vector<std::string> row(int row, int firstCol, int cols) const {
        std::vector<std::string> cells;
        for (int col = firstCol; col < firstCol + cols; ++col) {
            // Sheet 10 is the first after the nine, so this helper is meaningful only while `book`
            // holds a comparison.
            const ReadCell cell = book.cell(10, row, col);
            // The mark tells a number from a text that looks the same: 2600 stored as a number
            // gives "2600#", stored as text "2600". A cell with formatting but no content counts
            // as no cell.
            cells.push_back(cell.type == "none" || cell.type == "blank"
                                ? "-"
                                : cell.text + (cell.type == "number" ? "#" : ""));
        }
        return cells;
    }

    testing::TempFolder folder;
    Workspace workspace;
    ReadWorkbook book;
};

using Cells = std::vector<std::string>;

TEST_P(ComparisonSheetTest, FollowsTheNineWithABlockARankingAndNumberCells) {
    EXPECT_TRUE(book.log.empty());
    EXPECT_TRUE(book.problems.empty()) << book.problems.front();
    // An assertion that stops the test, since the rows below are all read from the tenth sheet.
    ASSERT_EQ(book.sheetNames.size(), size_t{10});
    EXPECT_EQ(book.sheetNames.back(), "Comparison");
    EXPECT_EQ(book.cell(10, 1, 1).text, "Move 1.3 -> 1.4");
    EXPECT_EQ(book.frozenRows[10], 3);
    EXPECT_EQ(row(3, 1, 9), (Cells{"Function Name", "Kind", "Old Rank", "Old Figure", "Old Speedup",
                                   "New Rank", "New Figure", "New Speedup", "Change %"}));
    // A target's block is its name, a row of summary headings, their figures, then the functions,
    // with an empty row before the next target. The change is relative to the old figure: 2000 to
    // 2600 is 30.00. With a noise band of 2.00, the 1.00 of 2400 to 2424 is "~". The mean is the
    // cube root of 1.30 * 1.10 * 1.01, or 1.1304; renamed, new and gone functions have no change
    // and stay out of it.
    const std::vector<std::pair<int, Cells>> penryn{
        {4, {"Penryn", "-", "-", "-", "-", "-", "-", "-", "-"}},
        {5,
         {"Improved", "Worse", "Unchanged", "New", "Gone", "Renamed", "RTL Change %", "RTL Drift",
          "Geometric Mean"}},
        {6, {"2#", "0#", "1#", "1#", "1#", "1#", "10.00#", "yes", "1.1304#"}},
        {7, {"Move_MVN_IA32_1", "improved", "2#", "2000#", "1.67#", "1#", "2600#", "1.97#", "30.00#"}},
        {8, {"Move_RTL_IA32", "improved", "5#", "1200#", "1.00#", "5#", "1320#", "1.00#", "10.00#"}},
        {9, {"Move_KRT_IA32_1", "~", "1#", "2400#", "2.00#", "2#", "2424#", "1.84#", "1.00#"}},
        {10,
         {"Move_Joh_IA32_1", "renamed from Move_JOH_IA32_1", "3#", "1800#", "1.50#", "3#", "1750#", "1.33#",
          "-"}},
        {11, {"Move_AB_IA32_1", "new", "-", "-", "-", "4#", "1400#", "1.06#", "-"}},
        {12, {"Move_DKC_IA32_1", "gone", "4#", "1500#", "1.25#", "-", "-", "-", "-"}},
        {13, {"-", "-", "-", "-", "-", "-", "-", "-", "-"}},
        {14, {"Conroe", "-", "-", "-", "-", "-", "-", "-", "-"}},
        {16, {"0#", "1#", "2#", "1#", "1#", "1#", "1.00#", "no", "0.9687#"}},
        {17, {"Move_KRT_IA32_1", "worse", "1#", "2000#", "2.00#", "2#", "1800#", "1.78#", "-10.00#"}},
    };
    for (const auto& [at, cells] : penryn) {
        EXPECT_EQ(row(at, 1, 9), cells) << "row " << at;
    }

    // Three smaller tables stand to the right in the same rows, starting in columns 11, 16 and 21,
    // each one column clear of its neighbour.
    EXPECT_EQ(row(3, 11, 4), (Cells{"Category", "Old", "New", "Changed"}));
    EXPECT_EQ(row(4, 11, 4), (Cells{"Penryn", "Move_KRT_IA32_1", "Move_MVN_IA32_1", "yes"}));
    EXPECT_EQ(row(3, 16, 4), (Cells{"Author", "Old", "New", "Difference"}));
    // The difference is new minus old, 114 - 14 = 100, and the author who lost the same points
    // shows -100 as a number.
    EXPECT_EQ(row(4, 16, 4), (Cells{"Mai Vinh", "14#", "114#", "100#"}));
    EXPECT_EQ(row(5, 16, 4), (Cells{"Kari Tamm", "114#", "14#", "-100#"}));
    EXPECT_EQ(row(3, 21, 3), (Cells{"Noise Band %", "Old Folder", "New Folder"}));
    EXPECT_EQ(row(4, 21, 3), (Cells{"2.00#", testing::TestData("compare/move_old"), folder.path()}));
}

// Without a comparison the workbook holds the nine sheets, which the comparison leaves as they were.
TEST_P(ComparisonSheetTest, TheNineSheetsStayAsTheyWereWithout) {
    // Only the comparison is dropped; the scored round stays, so the next workbook should differ
    // by that one sheet.
    workspace.comparison.reset();
    const ReadWorkbook nine = written();
    ASSERT_EQ(nine.sheetNames.size(), size_t{9});
    // The range stops one short of the end to leave out Comparison, the last name.
    EXPECT_EQ(nine.sheetNames, std::vector<std::string>(book.sheetNames.begin(), book.sheetNames.end() - 1));
    size_t cellsOfTheNine = 0;
    for (const auto& [at, cell] : book.cells) {
        // The first part of a cell's key is its sheet number, so the cells of sheet 10 are left
        // out of the comparison.
        if (std::get<0>(at) <= 9) {
            ++cellsOfTheNine;
            EXPECT_EQ(nine.cells.at(at).text, cell.text);
            EXPECT_EQ(nine.cells.at(at).type, cell.type);
        }
    }
    // The loop visits only cells that `book` has. Equal counts add the other direction: no cell
    // appears in the nine sheets only when the comparison is absent.
    EXPECT_EQ(cellsOfTheNine, nine.cells.size());
}

// Loaded again, the round is no longer the one compared: its workbook leaves the comparison out.
TEST_P(ComparisonSheetTest, AComparisonOfTheRoundBeforeItWasLoadedAgainIsLeftOut) {
    // Same folder and same files as in SetUp: it is the loading itself that puts the comparison
    // out of date, not a change in the data.
    Score(workspace, folder.path(), GetParam());
    // The old comparison is still stored, so the missing sheet below shows that the workbook
    // checks whether it is current and not merely whether it exists.
    ASSERT_TRUE(workspace.comparison.has_value());
    EXPECT_EQ(written().sheetNames.size(), size_t{9});
}

// Supplies the readable ending of each test's name in place of an index. It must differ between
// the parameters and hold only letters, digits and underscores.
std::string FormatName(const ::testing::TestParamInfo<WorkbookFormat>& format) {
    return format.param == WorkbookFormat::Xls ? "Xls" : "Xlsx";
}

// Runs every test of the suite once for each format; a TEST_P without such an instantiation would
// not run at all.
INSTANTIATE_TEST_SUITE_P(BothFormats, OverlongTextTest,
                         ::testing::Values(WorkbookFormat::Xls, WorkbookFormat::Xlsx), FormatName);

INSTANTIATE_TEST_SUITE_P(BothFormats, WorkbookFileTest,
                         ::testing::Values(WorkbookFormat::Xls, WorkbookFormat::Xlsx), FormatName);

INSTANTIATE_TEST_SUITE_P(BothFormats, ComparisonSheetTest,
                         ::testing::Values(WorkbookFormat::Xls, WorkbookFormat::Xlsx), FormatName);

}  // namespace
}  // namespace tallyforge
