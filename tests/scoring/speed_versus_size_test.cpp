// SPDX-License-Identifier: MIT
#include "scoring/speed_versus_size.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <random>

#include <gtest/gtest.h>

#include "core/error.h"
#include "core/numbers.h"
#include "core/workspace_json.h"
#include "names/function_names.h"
#include "scoring/blended_size_penalty.h"
#include "support/tables.h"
#include "support/test_files.h"
#include "support/test_locale.h"

namespace tallyforge {
namespace {

using testing::Cells;
using testing::MakeTable;
using testing::Rows;

// Total and size are text, as in the tables, so that a case can hold a padded number such as 0150,
// an empty cell or a word that is no number.
struct Function {
    std::string name;
    std::string total;
    std::string size;
};

// The blended table of the functions in this order, with only their Totals, and their sizes.
void SetFunctions(Workspace& workspace, const std::vector<Function>& functions) {
    Rows blended;
    Rows sizes;
    for (const Function& function : functions) {
        // The six empty cells put the Total in column 7, where the ranking reads it.
        blended.push_back({function.name, "", "", "", "", "", "", function.total});
        sizes.push_back({function.name, function.size});
    }
    workspace.rankings.blended = MakeTable(blended);
    workspace.functionSizes = MakeTable(sizes);
}

// The analysis as it is defined step by step: the size-penalised ranking at every penalty, on
// a copy of the workspace, the winner searched row by row.
void RankEveryStep(Workspace& workspace, const SpeedVersusSizeChoices& choices) {
    // A new, empty list replaces the runs of an earlier analysis before anything can throw, so a
    // command that fails early leaves a summary with nothing but its heading.
    std::vector<WinnerRun>& runs = workspace.analyses.speedVersusSizeRuns.emplace();
    // Whatever throws from here on leaves this caption standing, because Done is set after the
    // loop.
    workspace.view.captions.calculateSpeedVersusSize = "Running";
    Table& table = workspace.analyses.speedVersusSize;
    table.setColCount(5);
    // Column 4 is left out on purpose of the comparison: it keeps whatever width it had, and the
    // tests expect the default there.
    for (const auto& [col, width] : {std::pair{0, 70}, {1, 150}, {2, 60}, {3, 60}}) {
        table.setColWidth(col, width);
    }
    const int item = choices.instructionSet;
    const std::string_view author = kAuthorItems[choices.author];
    // The setting alone is not enough: the chosen instruction set must heed it too. Where it does
    // not, an RTL function can win even with the setting on.
    const bool passOverRtl = workspace.settings.excludeRtlFunction && HeedsExcludeRtlFunction(item);
    // Decides who can win, not who is ranked. Functions turned down here still take part in each
    // ranking, so their numbers can overflow or spoil the speed-up and end the analysis.
    const auto canWin = [&](std::string_view name) {
        return (author == "All" || GetAuthorPart(name) == author) &&
               IsAdmittedAtLevel(GetInstructionSetPart(name), item + 1) &&
               !(passOverRtl && IsRtlFunction(name));
    };
    const Table& blended = workspace.rankings.blended;
    // This check comes before the first step for two reasons: a refusal must leave the penalty and
    // the rows as they were, and the search for a winner further down has no end of its own if
    // nobody can win.
    bool any = false;
    for (int row = 0; row < blended.rowCount(); ++row) {
        any = any || canWin(blended.name(row));
    }
    if (!any) {
        throw Error(std::string(kNoFunctionMatches));
    }

    const bool move = workspace.challenge.name == "Move";
    // Ranking at each penalty overwrites the penalty, the ranking and its speed-up. Doing it on a
    // copy keeps the challenge's own results, from which the winners are taken.
    Workspace own = workspace;
    // A reference into the copy, so it shows the new order after each ranking without being
    // fetched again.
    const Table& ranked = own.rankings.blendedSizePenalty;
    std::optional<int32_t> smallest;
    // The start is the value that a first winner improves on: 0 for Move, where larger is better,
    // and the largest integer elsewhere. A negative Total under Move therefore leaves the best at
    // 0.
    int32_t best = move ? 0 : std::numeric_limits<int32_t>::max();
    int32_t runStart = 0;
    WinnerRun run;
    // The loop has no limit of its own; it ends when the winner has the smallest size, or when a
    // step throws.
    for (int32_t p = 0;; p = CheckedAdd(p, 1)) {
        // The penalty field and the new row are set before the ranking, the row's cells after it.
        // A step whose ranking fails thus leaves its number in the field and a last row with its
        // earlier text.
        workspace.analyses.speedVersusSizePenalty = std::to_string(p);
        table.setRowCount(p + 1);
        own.rankings.penaltyForSize = std::to_string(p);
        CalculateBlendedSizePenalty(own, testing::kLocale);
        table.setCell(0, p, own.rankings.penaltyForSize);
        // The smallest size of the functions that can win, from the first ranking.
        for (int row = 0; p == 0 && row < ranked.rowCount(); ++row) {
            if (canWin(ranked.name(row))) {
                const int32_t size = StrToInt(ranked.cell(8, row));
                smallest = smallest ? std::min(*smallest, size) : size;
            }
        }
        int winner = 0;
        // The bound is the check made before the loop: at least one ranked name can win, so the
        // search stops within the table.
        while (!canWin(ranked.name(winner))) {
            ++winner;
        }
        const std::string name(ranked.name(winner));
        table.setCell(1, p, name);
        // The cells take the ranking's text unchanged, while the run further down holds the parsed
        // number: a size of 0150 is shown as 0150 in the table and as 150 in the summary.
        table.setCell(2, p, ranked.cell(8, winner).str());
        table.setCell(3, p, ranked.cell(7, winner).str());
        const int32_t size = StrToInt(ranked.cell(8, winner));
        const int32_t speed = StrToInt(ranked.cell(7, winner));
        // The best is taken over the winners so far, this one included, and not over all
        // functions. A faster function that cannot win has no influence on the relative speed.
        best = move ? std::max(best, speed) : std::min(best, speed);
        // The multiplication by 100 is checked in 32 bits, so a Total from 21474837 up overflows
        // here. The three cells before it are already written by then and stay.
        const int32_t relative =
            RoundToInt32(move ? Divide(CheckedMul(speed, 100), best) : Divide(CheckedMul(best, 100), speed));
        table.setCell(4, p, std::to_string(relative));
        // A run is stored once another name takes over. If a step throws, the run still open is
        // lost and the summary lists just the finished ones. At penalty 0 there is no earlier run
        // to store.
        if (p != 0 && name != run.winner) {
            runs.push_back(run);
            runStart = p;
        }
        // The run is rebuilt at each step with its first penalty kept, so size, speed and relative
        // speed are those of its last step. This matters for repeated names, where one run can
        // cover rows with different Totals.
        run = {runStart, p, name, size, speed, relative};
        // A larger penalty can favour nothing smaller than the smallest size, so the step that
        // reaches it is the last row. The open run has to be stored here, as no later name will do
        // it.
        if (size == *smallest) {
            runs.push_back(run);
            break;
        }
    }
    workspace.view.captions.calculateSpeedVersusSize = "Done";
}

// The message a command threw, or nothing.
template <typename Command>
std::optional<std::string> FailureOf(Command command) {
    try {
        command();
    } catch (const Error& error) {
        return error.message();
    }
    return std::nullopt;
}

class SpeedVersusSizeTest : public ::testing::Test {
protected:
    // Any name but Move makes a smaller Total the better one and adds size x penalty to it.
    void SetUp() override { workspace.challenge.name = "Fill"; }

    void run() { CalculateSpeedVersusSizeTable(workspace, choices, testing::kLocale); }
    // The summary's lines after its heading.
    std::vector<std::string> runLines() const {
        const std::vector<std::string> summary = SummaryLines(workspace.analyses.speedVersusSizeRuns);
        // A fatal assertion cannot be used in a function that returns a value, so the empty case
        // also needs its own return; without it, begin() + 1 would step past the end.
        EXPECT_FALSE(summary.empty());
        return summary.empty() ? std::vector<std::string>{}
                               : std::vector<std::string>(summary.begin() + 1, summary.end());
    }

    Workspace workspace;
    SpeedVersusSizeChoices choices;
};

TEST_F(SpeedVersusSizeTest, WorkedExample) {
    // Total + size x penalty decides. At 1 it is 2300 against 2310 for BZS, at 2 it is 2600
    // against 2510 for KRT. At 7 KRT leads MVN with 3510 to 3550, at 8 it trails with 3710 to
    // 3700. MVN has the smallest size, so 8 is the last row. The relative speeds are 200000 / 2110
    // = 95 and 200000 / 2500 = 80, rounded.
    SetFunctions(workspace, {{"Move_BZS_IA32_1", "2000", "300"},
                             {"Move_KRT_IA32_2", "2110", "200"},
                             {"Move_MVN_IA32_3", "2500", "150"}});
    // The challenge gets a ranking at its own penalty first, and the copy taken of it shows
    // afterwards that the analysis changed neither.
    workspace.rankings.penaltyForSize = "2";
    CalculateBlendedSizePenalty(workspace, testing::kLocale);
    const Rankings challengeRanking = workspace.rankings;
    for (Result input : {Result::Tables, Result::Blended, Result::BlendedSizePenalty}) {
        MarkComputed(workspace, input);
    }
    run();

    Rows expected;
    for (int p = 0; p <= 8; ++p) {
        const std::string penalty = std::to_string(p);
        if (p <= 1) {
            expected.push_back({penalty, "Move_BZS_IA32_1", "300", "2000", "100"});
        } else if (p <= 7) {
            expected.push_back({penalty, "Move_KRT_IA32_2", "200", "2110", "95"});
        } else {
            expected.push_back({penalty, "Move_MVN_IA32_3", "150", "2500", "80"});
        }
    }
    const Table& table = workspace.analyses.speedVersusSize;
    EXPECT_EQ(Cells(table), expected);
    EXPECT_EQ(workspace.analyses.speedVersusSizeRuns,
              (std::vector<WinnerRun>{{0, 1, "Move_BZS_IA32_1", 300, 2000, 100},
                                      {2, 7, "Move_KRT_IA32_2", 200, 2110, 95},
                                      {8, 8, "Move_MVN_IA32_3", 150, 2500, 80}}));
    EXPECT_EQ((std::vector<int>{table.colWidth(0), table.colWidth(1), table.colWidth(2), table.colWidth(3),
                                table.colWidth(4)}),
              (std::vector<int>{70, 150, 60, 60, Table::kDefaultColumnWidth}));

    // The page's field shows the last penalty; the challenge's penalty and ranking stay.
    EXPECT_EQ(workspace.analyses.speedVersusSizePenalty, "8");
    EXPECT_EQ(workspace.rankings.penaltyForSize, "2");
    EXPECT_EQ(Cells(workspace.rankings.blendedSizePenalty), Cells(challengeRanking.blendedSizePenalty));
    EXPECT_EQ(workspace.rankings.blendedSizePenaltySpeedUpOverRtl,
              challengeRanking.blendedSizePenaltySpeedUpOverRtl);
    EXPECT_TRUE(IsCurrent(workspace, Result::BlendedSizePenalty)) << "the winners can be got from it";
    EXPECT_EQ(workspace.view.captions.calculateSpeedVersusSize, "Done");
}

TEST_F(SpeedVersusSizeTest, RunsRelativeSpeedAndTies) {
    struct Case {
        const char* name;
        const char* challenge;
        std::vector<Function> functions;
        std::vector<std::string> lines;
        const char* firstSizeCell;  // as the sizes table writes it
    };
    // For Move, size x penalty is subtracted: at 1 both functions have 1700 and the name that
    // sorts first wins, KRT before MVN but BZS before KRT. In the 0150 case the tie is at 4, with
    // 1600 each; at 5 it is 1750 against 1700. In the last case size -1 lowers 1001 to 1000 at
    // penalty 1, below 1005, and 100000 / 1001 rounds to 100.
    const Case cases[] = {
        {"the first winner is already the smallest: one row",
         "Fill",
         {{"Move_KRT_IA32_1", "1000", "100"}, {"Move_MVN_IA32_1", "1200", "100"}},
         {"0-0\tMove_KRT_IA32_1\t100\t1000\t100"},
         "100"},
        {"Move: larger is better, 1800 against the best 2000 gives 90; the tie at 1 goes to name order",
         "Move",
         {{"Move_MVN_IA32_2", "1800", "100"}, {"Move_KRT_IA32_1", "2000", "300"}},
         {"0-1\tMove_KRT_IA32_1\t300\t2000\t100", "2-2\tMove_MVN_IA32_2\t100\t1800\t90"},
         "300"},
        {"the same tie won by the other name",
         "Move",
         {{"Move_BZS_IA32_2", "1800", "100"}, {"Move_KRT_IA32_1", "2000", "300"}},
         {"0-0\tMove_KRT_IA32_1\t300\t2000\t100", "1-1\tMove_BZS_IA32_2\t100\t1800\t90"},
         "300"},
        {"a size cell 0150 is 150 in the summary",
         "Fill",
         {{"Move_KRT_IA32_1", "1000", "0150"}, {"Move_MVN_IA32_1", "1200", "100"}},
         {"0-4\tMove_KRT_IA32_1\t150\t1000\t100", "5-5\tMove_MVN_IA32_1\t100\t1200\t83"},
         "0150"},
        {"a negative size is the smallest",
         "Fill",
         {{"Move_KRT_IA32_1", "1000", "5"}, {"Move_MVN_IA32_1", "1001", "-1"}},
         {"0-0\tMove_KRT_IA32_1\t5\t1000\t100", "1-1\tMove_MVN_IA32_1\t-1\t1001\t100"},
         "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        workspace.challenge.name = c.challenge;
        SetFunctions(workspace, c.functions);
        run();
        EXPECT_EQ(runLines(), c.lines);
        EXPECT_EQ(workspace.analyses.speedVersusSize.cell(2, 0), c.firstSizeCell);
    }
}

TEST_F(SpeedVersusSizeTest, ChoicesAdmitByAuthorAndLevel) {
    // Each function is smaller and slower than the one before, and each wins for some
    // penalties when admitted; the fastest and smallest is admitted by none of the choices.
    SetFunctions(workspace, {{"Move_ZIV_MMX_9", "100", "1"},
                             {"Move_KRT_Pas_1", "1000", "700"},
                             {"Move_krt_PAS_2", "1100", "600"},
                             {"Move_IA32_KRT_3", "1400", "500"},
                             {"Move_KRT_IA32ext_4", "1900", "400"},
                             {"Move_KRTX_IA32Ext_5", "2600", "300"},
                             {"Move_KRT_IA32Ext_6", "3500", "200"},
                             {"Move_KRT_MMX_7", "4600", "100"}});
    struct Case {
        int instructionSet;
        int author;
        std::vector<std::string> winners;
    };
    // Choice 1 stops at IA32, 2 adds IA32Ext and 3 adds MMX. Under author 1, KRTX is left out, as
    // the whole author part must match, while krt and a name with its parts swapped are let in.
    // Where KRTX is missing, the next function takes over at 9: from there 1900 + 400 x 9 = 5500
    // is more than 3500 + 200 x 9 = 5300.
    const Case cases[] = {
        {2,
         1,
         {"Move_KRT_Pas_1", "Move_krt_PAS_2", "Move_IA32_KRT_3", "Move_KRT_IA32ext_4", "Move_KRT_IA32Ext_6"}},
        {1, 1, {"Move_KRT_Pas_1", "Move_krt_PAS_2", "Move_IA32_KRT_3"}},
        {3,
         1,
         {"Move_KRT_Pas_1", "Move_krt_PAS_2", "Move_IA32_KRT_3", "Move_KRT_IA32ext_4", "Move_KRT_IA32Ext_6",
          "Move_KRT_MMX_7"}},
        {2,
         0,
         {"Move_KRT_Pas_1", "Move_krt_PAS_2", "Move_IA32_KRT_3", "Move_KRT_IA32ext_4", "Move_KRTX_IA32Ext_5",
          "Move_KRT_IA32Ext_6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(kInstructionSetItems[c.instructionSet]) + ":" +
                     std::string(kAuthorItems[c.author]));
        choices = {c.instructionSet, c.author};
        run();
        std::vector<std::string> winners;
        for (const std::string& line : runLines()) {
            // The winner's name stands between the first and the second tab of a summary line.
            const size_t tab = line.find('\t');
            winners.push_back(line.substr(tab + 1, line.find('\t', tab + 1) - tab - 1));
        }
        EXPECT_EQ(winners, c.winners);
    }
}

TEST_F(SpeedVersusSizeTest, ExcludeRtlFunctionPassesOverRtlOnlyForPasAndIa32) {
    // The RTL function is fastest and smallest; passed over, the smallest of the others ends
    // the loop.
    SetFunctions(workspace, {{"Move_RTL_Pas", "500", "10"},
                             {"Move_KRT_Pas_1", "1000", "300"},
                             {"Move_MVN_Pas_2", "1100", "200"}});
    workspace.settings.excludeRtlFunction = true;
    struct Case {
        int instructionSet;
        std::vector<std::string> lines;
    };
    // With RTL passed over, KRT and MVN tie at 1 with 1300 each and KRT wins by name; at 2 it is
    // 1600 against 1500. MVN ends the loop with size 200 although RTL has 10. Choice 3 lets RTL
    // win, and as it is also the smallest, one row is enough.
    const Case cases[] = {
        {0, {"0-1\tMove_KRT_Pas_1\t300\t1000\t100", "2-2\tMove_MVN_Pas_2\t200\t1100\t91"}},
        {1, {"0-1\tMove_KRT_Pas_1\t300\t1000\t100", "2-2\tMove_MVN_Pas_2\t200\t1100\t91"}},
        {3, {"0-0\tMove_RTL_Pas\t10\t500\t100"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kInstructionSetItems[c.instructionSet]);
        choices.instructionSet = c.instructionSet;
        run();
        EXPECT_EQ(runLines(), c.lines);
        EXPECT_EQ(workspace.view.captions.calculateSpeedVersusSize, "Done");
    }
}

TEST_F(SpeedVersusSizeTest, NoFunctionThatCanWinStopsBeforeTheFirstStep) {
    struct Case {
        const char* name;
        std::vector<Function> functions;
        int author;
        bool excludeRtl;
    };
    const Case cases[] = {
        {"no function of the author", {{"Move_KRT_IA32_1", "1000", "100"}}, 9, false},
        {"no function at the level",
         {{"Move_KRT_MMX_1", "1000", "100"}, {"Move_KRT_sse2_1", "900", "90"}},
         0,
         false},
        {"only RTL functions, passed over",
         {{"Move_RTL_IA32", "1000", "100"}, {"Move_RTL_Pas", "900", "90"}},
         0,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Workspace fresh;
        // Each case starts from a new workspace, so that rows, runs or a caption from the case
        // before cannot satisfy the checks.
        workspace = fresh;
        SetFunctions(workspace, c.functions);
        choices.author = c.author;
        workspace.settings.excludeRtlFunction = c.excludeRtl;
        // Two different penalties, the challenge's and the page's, so that overwriting either with
        // the other or with 0 would show.
        workspace.rankings.penaltyForSize = "7";
        workspace.analyses.speedVersusSizePenalty = "3";
        EXPECT_THROW_MSG(run(), "No function matches the chosen instruction set and author");
        EXPECT_EQ(workspace.rankings.penaltyForSize, "7");
        EXPECT_EQ(workspace.analyses.speedVersusSizePenalty, "3");
        EXPECT_EQ(Cells(workspace.rankings.blendedSizePenalty), Cells(fresh.rankings.blendedSizePenalty));
        EXPECT_FALSE(EnabledCommands(workspace).getWinners);
        EXPECT_EQ(SummaryLines(workspace.analyses.speedVersusSizeRuns),
                  std::vector<std::string>{std::string(kSpeedVersusSizeHeading)});
        // The caption is set before the search for a function that can win, and a refusal does not
        // put it back.
        EXPECT_EQ(workspace.view.captions.calculateSpeedVersusSize, "Running");
    }
    // Before any ranking the blended table holds no name at all.
    Workspace never;
    EXPECT_THROW_MSG(CalculateSpeedVersusSizeTable(never, {}, testing::kLocale),
                     "No function matches the chosen instruction set and author");
}

// Totals far apart against sizes a byte apart would take a step for every penalty up to the
// millions; the command refuses before the first step's row is written.
TEST_F(SpeedVersusSizeTest, MoreThanAMillionStepsStopBeforeTheSteps) {
    // Move_MVN_IA32_1 takes over at the penalty Totals difference + 1: here 1000000.
    SetFunctions(workspace, {{"Move_KRT_IA32_1", "1000", "2"}, {"Move_MVN_IA32_1", "1000999", "1"}});
    EXPECT_THROW_MSG(run(), "The speed-versus-size table would take more than 1000000 penalty steps");
    EXPECT_EQ(workspace.analyses.speedVersusSize.rowCount(), 1);
    EXPECT_EQ(workspace.analyses.speedVersusSize.cell(1, 0), "");

    // One less in the Total is the longest table allowed: the tie falls on 999998, MVN wins at
    // 999999, and rows 0 to 999999 make exactly 1000000.
    SetFunctions(workspace, {{"Move_KRT_IA32_1", "1000", "2"}, {"Move_MVN_IA32_1", "1000998", "1"}});
    run();
    EXPECT_EQ(workspace.analyses.speedVersusSize.rowCount(), 1000000);
    EXPECT_EQ(workspace.analyses.speedVersusSize.cell(1, 999998), "Move_KRT_IA32_1");
    EXPECT_EQ(workspace.analyses.speedVersusSize.cell(1, 999999), "Move_MVN_IA32_1");
}

// What the size-penalised ranking leaves: its table, its speed-up and GetWinnersButton.
struct RankingState {
    Rows table;
    std::string speedUp;
    bool getWinners;

    bool operator==(const RankingState&) const = default;
};

RankingState StateOf(const Workspace& workspace) {
    // The values follow the order in which the struct declares its members; the two tables and
    // texts are copies, so a later run cannot change a state already taken.
    return {Cells(workspace.rankings.blendedSizePenalty), workspace.rankings.blendedSizePenaltySpeedUpOverRtl,
            EnabledCommands(workspace).getWinners};
}

TEST_F(SpeedVersusSizeTest, AFailedStepEndsTheCommandAndKeepsWhatWasWritten) {
    struct Case {
        const char* name;
        const char* challenge;
        std::vector<Function> functions;
        bool excludeRtl;
        int failingStep;
        std::string message;
        std::vector<std::string> lines;
    };
    // In the first case 1000000000 x 3 passes the 32-bit limit of 2147483647. In the second,
    // -2147483000 - 700 falls below -2147483648 at 7; KRT's run ended at 1, while MVN's, open
    // since 2, is not listed. In the third, KRT reaches -100 + 50 x 2 = 0 and ties with BZS, which
    // sorts first and has a Total of 0 to divide by.
    const Case cases[] = {
        {"overflow of a function that cannot win",
         "Fill",
         {{"Move_KRT_IA32_1", "1000", "300"},
          {"Move_MVN_IA32_2", "1500", "200"},
          {"Move_BZS_MMX_3", "5", "1000000000"}},
         false,
         3,
         "Integer overflow",
         {}},
        {"overflow of Total - size x penalty for Move",
         "Move",
         {{"Move_KRT_IA32_1", "2000", "300"},
          {"Move_MVN_IA32_2", "1800", "100"},
          {"Move_UJ_IA32_4", "500", "50"},
          {"Move_BZS_MMX_3", "-2147483000", "100"}},
         false,
         7,
         "Integer overflow",
         {"0-1\tMove_KRT_IA32_1\t300\t2000\t100"}},
        {"the speed-up's best Total is 0: the first function, which cannot win, ties by name at 2",
         "Fill",
         {{"Move_KRT_IA32_1", "-100", "50"},
          {"Move_MVN_IA32_2", "300", "0"},
          {"Move_BZS_MMX_3", "0", "0"},
          {"Move_RTL_Pas", "1000", "0"}},
         true,
         2,
         "Floating point division by zero",
         {}},
        {"an empty Total fails at penalty 0",
         "Fill",
         {{"Move_KRT_IA32_1", "1000", "300"}, {"Move_MVN_IA32_2", "", "200"}},
         false,
         0,
         "'' is not a valid integer value",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Workspace before;
        before.challenge.name = c.challenge;
        before.settings.excludeRtlFunction = c.excludeRtl;
        // Each old cell names its column and row, as in old0,3, so a leftover can be told from a
        // cell the run wrote. The 12 rows are more than any case here reaches.
        SetFunctions(before, c.functions);
        // Rows beyond the steps of this run keep their old text, hidden or shown.
        before.analyses.speedVersusSize = testing::NumberedTable(5, 12, "old");
        workspace = before;
        EXPECT_THROW_MSG(run(), c.message);

        const Table& table = workspace.analyses.speedVersusSize;
        // The failing step already has its row but none of its cells: column 0 still shows the old
        // text, and the row before it shows its penalty.
        EXPECT_EQ(table.rowCount(), c.failingStep + 1);
        EXPECT_EQ(table.name(c.failingStep), "old0," + std::to_string(c.failingStep));
        if (c.failingStep > 0) {
            EXPECT_EQ(table.name(c.failingStep - 1), std::to_string(c.failingStep - 1));
        }
        EXPECT_EQ(workspace.analyses.speedVersusSizePenalty, std::to_string(c.failingStep));
        // The failing step's ranking fails as ranking under its penalty does.
        Workspace replay = before;
        replay.rankings.penaltyForSize = std::to_string(c.failingStep);
        EXPECT_EQ(FailureOf([&] { CalculateBlendedSizePenalty(replay, testing::kLocale); }), c.message);
        // The challenge's ranking is not touched.
        EXPECT_EQ(workspace.rankings.penaltyForSize, before.rankings.penaltyForSize);
        EXPECT_EQ(StateOf(workspace), StateOf(before));
        EXPECT_EQ(runLines(), c.lines);
        EXPECT_EQ(workspace.view.captions.calculateSpeedVersusSize, "Running");
    }
}

TEST_F(SpeedVersusSizeTest, AZeroSpeedStopsAtTheRelativeSpeedAfterTheStepsCells) {
    // MVN wins at penalty 0 with a speed of 0, so the best is 0 as well and the relative speed
    // would be 0 / 0. The first four cells are written before that division; the fifth keeps its
    // old text.
    SetFunctions(workspace, {{"Move_KRT_IA32_1", "1000", "300"}, {"Move_MVN_IA32_2", "0", "400"}});
    workspace.analyses.speedVersusSize = testing::NumberedTable(5, 3, "old");
    EXPECT_THROW_MSG(run(), "Invalid floating point operation");
    EXPECT_EQ(Cells(workspace.analyses.speedVersusSize),
              (Rows{{"0", "Move_MVN_IA32_2", "400", "0", "old4,0"}}));
    EXPECT_EQ(workspace.rankings.blendedSizePenalty.name(0), "");
    EXPECT_FALSE(EnabledCommands(workspace).getWinners);
}

// A failure at penalty 0 is the ranking's own, place included: every size is read before any
// Total, and the speed-up's division comes last.
TEST(SpeedVersusSizeFailureAtPenaltyZero, NamesThePlaceThatRankingNames) {
    // Each case holds two possible failures or a choice of place, to fix which one is reported. A
    // missing size of the second function beats an unreadable Total of the first. Of two
    // unreadable Totals, the one whose name sorts first is named, even though the other stands
    // first in the blended table.
    const struct Case {
        const char* name;
        std::vector<Function> functions;
        bool lastSizeMissing;
        std::string expected;
    } cases[] = {
        {"an unreadable Total before a missing size",
         {{"Move_KRT_IA32_1", "x", "300"}, {"Move_MVN_IA32_2", "200", "1"}},
         true,
         "function Move_MVN_IA32_2: Function size not found: Move_MVN_IA32_2"},
        {"the second of two unreadable Totals by blended order, the first by name",
         {{"Move_MVN_IA32_2", "y", "1"}, {"Move_KRT_IA32_1", "x", "300"}},
         false,
         "function Move_KRT_IA32_1: 'x' is not a valid integer value"},
        {"an unreadable size",
         {{"Move_KRT_IA32_1", "100", "3"}, {"Move_MVN_IA32_2", "200", "s"}},
         false,
         "function Move_MVN_IA32_2: 's' is not a valid integer value"},
        {"a best Total of 0",
         {{"Move_KRT_IA32_1", "0", "3"}, {"Move_RTL_Pas", "200", "1"}},
         false,
         "function Move_KRT_IA32_1: Floating point division by zero"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Workspace workspace;
        workspace.challenge.name = "Fill";
        SetFunctions(workspace, c.functions);
        if (c.lastSizeMissing) {
            // Every case has two functions, so cutting the sizes to one row removes the second
            // one's size.
            workspace.functionSizes.setRowCount(1);
        }
        const auto failureWithPlace = [](auto command) -> std::string {
            try {
                command();
            } catch (const Error& error) {
                return MessageWithWhere(error);
            }
            return "no failure";
        };
        Table table;
        std::string speedUp;
        // The ranking alone and the whole analysis must give the same text with the function's
        // name in it, so the place must not be lost or replaced on the way out of the analysis.
        EXPECT_EQ(
            failureWithPlace([&] { RankWithSizePenalty(workspace, 0, testing::kLocale, table, speedUp); }),
            c.expected);
        EXPECT_EQ(failureWithPlace([&] { CalculateSpeedVersusSizeTable(workspace, {}, testing::kLocale); }),
                  c.expected);
    }
}

// The analysis against ranking at every step, on generated challenges: small numbers for
// ties, huge ones for overflows, zero Totals for the speed-up, RTL functions, "Move", and
// repeated names.
TEST(SpeedVersusSizeAgainstRankingEveryStep, GivesTheSameWorkspaceAndFailure) {
    const std::vector<std::string> authors{"KRT", "krt", "MVN", "RTL", "ZIV"};
    const std::vector<std::string> sets{"Pas", "IA32", "IA32ext", "MMX", "SSE2", "SSSE3", "x"};
    // The fixed seed repeats the same rounds with a given standard library; the distribution's own
    // method may differ between libraries. Adding, removing or reordering a draw changes all the
    // challenges after it.
    std::mt19937 random(20240611);
    const auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
    std::map<std::string, int> endings;  // by the message up to a colon
    int longest = 0;
    for (int round = 0; round < 4000; ++round) {
        Workspace workspace;
        workspace.challenge.name = pick(0, 1) ? "Move" : "Fill";
        workspace.settings.excludeRtlFunction = pick(0, 1);
        const SpeedVersusSizeChoices choices{pick(0, 6), std::vector<int>{0, 0, 1, 2, 9}[pick(0, 4)]};
        workspace.rankings.penaltyForSize = "5";
        workspace.analyses.speedVersusSize = testing::NumberedTable(5, 4, "old");
        const int scale = pick(0, 4);  // 0-2 small, 3 one huge size, 4 huge Totals and sizes
        std::vector<Function> functions;
        const int count = pick(1, 8);
        for (int i = 0; i < count; ++i) {
            if (!functions.empty() && pick(0, 9) == 0) {
                // About one function in ten repeats an earlier name and size with a new Total. It
                // counts towards the total number too, so functions always ends up with count
                // entries and the index draws below stay in range.
                functions.push_back(functions[pick(0, static_cast<int>(functions.size()) - 1)]);
                functions.back().total = std::to_string(pick(-20, 60));
                continue;
            }
            const std::string& author = authors[pick(0, 4)];
            const std::string& set = sets[pick(0, 6)];
            // Small numbers keep runs short but not trivial: Totals differ by at most 80 and
            // unequal sizes by at least 1, so the smallest size has won by penalty 81. Three names
            // in four put the author before the instruction set.
            Function function{pick(0, 3) ? "Move_" + author + "_" + set + "_" + std::to_string(i)
                                         : "Move_" + set + "_" + author + "_" + std::to_string(i),
                              std::to_string(pick(-20, 60)), std::to_string(pick(0, 12))};
            if (scale == 4) {
                function.total = std::to_string(
                    pick(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
                // Sizes of at least 10000000 either way make size x penalty overflow after a few
                // hundred steps at most, so that ranking at every step stays affordable even with
                // Totals that are billions apart.
                function.size =
                    std::to_string(pick(0, 1) ? pick(10000000, 2147483647) : pick(-2147483647, -10000000));
            }
            functions.push_back(function);
        }
        if (scale == 3) {
            // One such size overflows late enough for some steps to succeed first: 200000000 does
            // at penalty 11, 20000000 at 108, unless the run ends earlier.
            functions[pick(0, count - 1)].size = std::to_string(pick(20000000, 200000000));
        }
        if (pick(0, 40) == 0) {
            functions[pick(0, count - 1)].total = "x";
        }
        SetFunctions(workspace, functions);
        if (pick(0, 40) == 0) {
            workspace.functionSizes.setRowCount(workspace.functionSizes.rowCount() - 1);
        }

        // Copied before either side runs, so both start from the same old rows and the same
        // penalty, and leftovers are compared along with results.
        Workspace expected = workspace;
        const std::optional<std::string> expectedFailure =
            FailureOf([&] { RankEveryStep(expected, choices); });
        const std::optional<std::string> failure =
            FailureOf([&] { CalculateSpeedVersusSizeTable(workspace, choices, testing::kLocale); });
        SCOPED_TRACE("round " + std::to_string(round) + ": " +
                     WorkspaceToJson(expected, expectedFailure, {true}));
        // Fatal, so the first round that differs ends the test with that round's workspace in the
        // trace instead of thousands of follow-up failures.
        ASSERT_EQ(failure, expectedFailure);
        ASSERT_EQ(WorkspaceToJson(workspace, failure, {true}),
                  WorkspaceToJson(expected, expectedFailure, {true}));
        // The penalty field, the enabled command and the caption are compared directly as well, so
        // the check of them does not depend on what the JSON text contains.
        ASSERT_EQ(workspace.analyses.speedVersusSizePenalty, expected.analyses.speedVersusSizePenalty);
        ASSERT_EQ(EnabledCommands(workspace).getWinners, EnabledCommands(expected).getWinners);
        ASSERT_EQ(workspace.view.captions.calculateSpeedVersusSize,
                  expected.view.captions.calculateSpeedVersusSize);
        const std::string ending = failure.value_or("done");
        // Cutting at the colon puts messages that differ by function name under one key. Without a
        // colon, find gives npos and the whole message is kept.
        ++endings[ending.substr(0, ending.find(':'))];
        longest = std::max(longest, workspace.analyses.speedVersusSize.rowCount());
    }
    // The generated challenges reach every way of ending, and some long runs.
    for (const char* ending :
         {"done", "Integer overflow", "Floating point division by zero", "Invalid floating point operation",
          "'x' is not a valid integer value", "Function size not found",
          "No function matches the chosen instruction set and author"}) {
        // Looking up an ending that never occurred adds it with 0, so it fails here instead of
        // going unnoticed. This guards the generator: a change to its ranges could stop reaching a
        // kind of failure while the comparison still passes.
        EXPECT_GT(endings[ending], 10) << ending;
    }
    EXPECT_GT(longest, 40);
}

}  // namespace
}  // namespace tallyforge
