// SPDX-License-Identifier: MIT
#include "scoring/sub_bench_weights.h"

#include <gtest/gtest.h>

#include "support/tables.h"
#include "support/test_files.h"
#include "support/test_locale.h"

namespace tallyforge {
namespace {

using testing::Cells;
using testing::MakeTable;
using testing::Rows;

// A target loaded with one row, laid out as Load All lays it out: the name, the Align column
// when column 1 holds "c", the sub-benchmarks and the benchmark last.
void Load(Workspace& workspace, TargetIndex target, const std::vector<std::string>& row) {
    Target& loaded = workspace.targets[target];
    loaded.table = MakeTable({row});
    // Only a row with "c" in column 1 gets the Align label, so "c" cannot stand in that column as
    // an ordinary value here.
    const bool align = row.size() > 1 && row[1] == "c";
    if (align) {
        loaded.labels[0] = "Align";
    }
    // The name and the closing benchmark are not sub-benchmarks, and Align is a third such cell:
    // five cells with "c" give 5 - 3 = 2, and four cells without it also give 2. Each call
    // overwrites this one count, so rows loaded into the same workspace have to agree on it.
    workspace.challenge.subBenchCount = static_cast<int>(row.size()) - (align ? 3 : 2);
}

TEST(SubBenchWeightsTest, ExampleWithBothLayoutsAndTheUsersDecimalSeparator) {
    Workspace workspace;
    Load(workspace, kPenryn, {"Move_KRT_IA32_1", "c", "100", "50", "150"});
    Load(workspace, kNorthwood, {"Move_KRT_IA32_1", "100", "20", "120"});
    Load(workspace, kAmd64X2, {"Move_KRT_IA32_1", "60", "20", "80"});
    Load(workspace, kPhenom, {"Move_KRT_IA32_1", "40", "10", "50"});
    ASSERT_EQ(workspace.challenge.subBenchCount, 2);

    CalculateSubBenchWeights(workspace, FixedTextLocale(','));
    // Row 7 holds the column sums, 100 + 100 + 60 + 40 = 300 and 50 + 20 + 20 + 10 = 100. Their
    // average is 400 / 2 = 200, which gives the weights 300 / 200 = 1,50 and 100 / 200 = 0,50.
    // Penryn's values are read one column further right because of Align, and targets without a
    // table keep blank cells.
    EXPECT_EQ(Cells(workspace.analyses.subBenchWeights), (Rows{{"", "Subbench1", "Subbench2"},
                                                               {"Penryn", "100", "50"},
                                                               {"Northwood", "100", "20"},
                                                               {"Yonah", "", ""},
                                                               {"Conroe", "", ""},
                                                               {"AMD 64 X2", "60", "20"},
                                                               {"AMD 64", "40", "10"},
                                                               {"", "300", "100"},
                                                               {"", "1,50", "0,50"}}));
}

TEST(SubBenchWeightsTest, TheAverageRoundsHalvesToEven) {
    struct Case {
        const char* first;
        const char* second;
        std::vector<std::string> weights;
    };
    // The divisor is the rounded average, not the exact one: 3 / 2 and 2 / 2 give 1.50 and 1.00,
    // while dividing by 2.5 would give 1.20 and 0.80. The second case rounds 3.5 up to 4, so plain
    // truncation fails it.
    const Case cases[] = {
        {"3", "2", {"1.50", "1.00"}},  // 5 / 2 gives 2
        {"4", "3", {"1.00", "0.75"}},  // 7 / 2 gives 4
    };
    for (const Case& c : cases) {
        Workspace workspace;
        Load(workspace, kYonah, {"Move_KRT_IA32_1", c.first, c.second, "0"});
        CalculateSubBenchWeights(workspace, testing::kLocale);
        const Table& table = workspace.analyses.subBenchWeights;
        // Cells are addressed by column first, then row, so these are the two weights in row 8.
        EXPECT_EQ((std::vector<std::string>{std::string(table.cell(1, 8)), std::string(table.cell(2, 8))}),
                  c.weights);
    }
}

TEST(SubBenchWeightsTest, FailuresStopAfterWhatWasWritten) {
    struct Case {
        const char* name;
        std::vector<std::string> penryn;
        std::vector<std::string> conroe;
        const char* message;
        Rows sumsAndWeights;  // rows 7 and 8
    };
    // Sums are written column by column, then the grand total is formed, then the weights, and
    // each case breaks one of these steps. With "x" in the second column the first sum, 1 + 1 = 2,
    // is already in place. For the grand total, 2147483647 and 1 both fit and are written, but
    // adding them does not fit. Sums 5 and -5 average 0, so 5 / 0 is a division by zero, whereas 0
    // / 0 is an invalid operation.
    const Case cases[] = {
        {"no sub-benchmark",
         {"Move_KRT_IA32_1", "5"},
         {"Move_KRT_IA32_1", "5"},
         "Invalid floating point operation",
         {{""}, {""}}},
        {"not an integer",
         {"Move_KRT_IA32_1", "1", "x", "9"},
         {"Move_KRT_IA32_1", "1", "2", "9"},
         "'x' is not a valid integer value",
         {{"", "2", ""}, {"", "", ""}}},
        {"a sum overflows",
         {"Move_KRT_IA32_1", "2147483647", "9"},
         {"Move_KRT_IA32_1", "1", "9"},
         "Integer overflow",
         {{"", ""}, {"", ""}}},
        {"the grand total overflows",
         {"Move_KRT_IA32_1", "2147483647", "1", "9"},
         {"Move_KRT_IA32_1", "0", "0", "9"},
         "Integer overflow",
         {{"", "2147483647", "1"}, {"", "", ""}}},
        {"an average of 0",
         {"Move_KRT_IA32_1", "5", "-5", "9"},
         {"Move_KRT_IA32_1", "0", "0", "9"},
         "Floating point division by zero",
         {{"", "5", "-5"}, {"", "", ""}}},
        {"an average of 0 and a sum of 0",
         {"Move_KRT_IA32_1", "0", "0", "9"},
         {"Move_KRT_IA32_1", "0", "0", "9"},
         "Invalid floating point operation",
         {{"", "0", "0"}, {"", "", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Workspace workspace;
        Load(workspace, kPenryn, c.penryn);
        Load(workspace, kConroe, c.conroe);
        EXPECT_THROW_MSG(CalculateSubBenchWeights(workspace, testing::kLocale), c.message);
        const Rows cells = Cells(workspace.analyses.subBenchWeights);
        // The first and last target names are present even when the first sum fails, so the name
        // column has to be filled before any summing.
        EXPECT_EQ(cells[1][0], "Penryn");
        EXPECT_EQ(cells[6][0], "AMD 64");
        EXPECT_EQ((Rows{cells[7], cells[8]}), c.sumsAndWeights);
    }
}

}  // namespace
}  // namespace tallyforge
