// SPDX-License-Identifier: MIT
#include "scoring/functions_to_remove.h"

#include <algorithm>
#include <cstdlib>

#include <gtest/gtest.h>

#include "support/tables.h"
#include "support/test_locale.h"

namespace tallyforge {
namespace {

using testing::Cells;
using testing::MakeTable;
using testing::Rows;

using Names = std::vector<std::string>;

Table Ranking(const Names& names) {
    Rows rows;
    for (const std::string& name : names) {
        rows.push_back({name, "1000"});
    }
    return MakeTable(rows);
}

Names Column0(const Table& table) {
    Names names;
    for (const auto& row : Cells(table)) {
        names.push_back(row[0]);
    }
    return names;
}

// Every ranking, the eight of the passes and the blended table, in the same order.
void SetAllRankings(Workspace& workspace, const Names& names) {
    for (Target& target : workspace.targets) {
        target.table = Ranking(names);
    }
    workspace.rankings.blended = Ranking(names);
    workspace.rankings.blendedSizePenalty = Ranking(names);
}

TEST(FunctionsToRemoveTest, KeepsWinnersTheirVariantsAndTheBestOfEachAuthorAndInstructionSet) {
    const Names ranked{"Move_KRT_SSE2_1",   "Move_MVN_SSE2_1",   "Move_MVN_SSE2_2",   "Move_KRT_SSE2_2",
                       "Move_BZS_IA32_1_c", "Move_BZS_IA32_1_a", "Move_BZS_IA32_1xy", "Move_BZS_IA32_2"};
    Workspace workspace;
    SetAllRankings(workspace, ranked);
    // Only Penryn lists a name that differs from another in case; only Northwood lists one
    // more function, which can be kept but is never a candidate.
    Names penryn = ranked;
    penryn.push_back("Move_krt_SSE2_2");
    workspace.targets[kPenryn].table = Ranking(penryn);
    Names northwood = ranked;
    northwood.push_back("Move_NOR_SSE2_1");
    workspace.targets[kNorthwood].table = Ranking(northwood);
    workspace.rankings.winners = MakeTable({{"Penryn", "Move_ZIV_MMX_1"}, {"IA32", ""}});

    FindFunctionsToRemove(workspace, testing::kLocale);
    // Move_BZS_IA32_1_c pulls in its base with any other two characters. Rows 1 and 2 share
    // the author MVN: row 1 is its best function, row 2 is not kept.
    EXPECT_EQ(Column0(workspace.analyses.functionsToKeep),
              (Names{"Move_BZS_IA32_1_a", "Move_BZS_IA32_1_c", "Move_BZS_IA32_1xy", "Move_KRT_SSE2_1",
                     "Move_MVN_SSE2_1", "Move_NOR_SSE2_1", "Move_ZIV_MMX_1_a", "Move_ZIV_MMX_1_b",
                     "Move_ZIV_MMX_1_c", "Move_ZIV_MMX_1_d"}));
    const Names candidates{"Move_BZS_IA32_2", "Move_KRT_SSE2_2", "Move_krt_SSE2_2", "Move_MVN_SSE2_2"};
    EXPECT_EQ(Column0(workspace.analyses.functionsToRemove), candidates);
    EXPECT_EQ(workspace.analyses.removalText, candidates);
    EXPECT_EQ(workspace.analyses.functionsToKeep.colWidth(0), 160);
    EXPECT_EQ(workspace.analyses.functionsToRemove.colWidth(0), 160);
}

// Sorts in reverse, to show that names sort the locale's way.
class ReversedLocale : public FixedTextLocale {
public:
    void stableSortIgnoringCase(std::vector<std::string>& names) const override {
        FixedTextLocale::stableSortIgnoringCase(names);
        std::reverse(names.begin(), names.end());
    }
};

TEST(FunctionsToRemoveTest, WithEveryNameKeptTheCandidatesAreOneEmptyRow) {
    Workspace workspace;
    SetAllRankings(workspace, {"Move_MVN_IA32_1", "Move_KRT_IA32_1"});
    workspace.analyses.functionsToRemove = MakeTable({{"old"}, {"older"}});
    workspace.analyses.removalText = {"old"};

    FindFunctionsToRemove(workspace, ReversedLocale());
    EXPECT_EQ(Column0(workspace.analyses.functionsToKeep), (Names{"Move_MVN_IA32_1", "Move_KRT_IA32_1"}));
    EXPECT_EQ(Cells(workspace.analyses.functionsToRemove), (Rows{{""}}));
    EXPECT_EQ(workspace.analyses.removalText, Names{});
}

// Names that the blended ranking lacks, such as those of an excluded instruction set, come from
// Penryn and Yonah, each once however often they stand there.
TEST(FunctionsToRemoveTest, NamesOnlyPenrynAndYonahListAreCandidatesOnce) {
    Workspace workspace;
    SetAllRankings(workspace, {"Move_KRT_SSE2_1", "Move_KRT_SSE2_2"});
    workspace.targets[kPenryn].table = Ranking({"Move_KRT_SSE2_1", "Move_KRT_SSE3_1", "Move_KRT_SSE2_2",
                                                "Move_KRT_SSE3_3", "Move_KRT_SSE3_2", "Move_KRT_SSE3_3"});
    workspace.targets[kYonah].table =
        Ranking({"Move_KRT_SSE2_1", "Move_KRT_SSE3_1", "Move_KRT_SSE3_2", "Move_KRT_SSE3_3"});
    workspace.rankings.winners = MakeTable({{"Penryn", ""}});

    FindFunctionsToRemove(workspace, testing::kLocale);
    EXPECT_EQ(workspace.analyses.removalText,
              (Names{"Move_KRT_SSE2_2", "Move_KRT_SSE3_2", "Move_KRT_SSE3_3"}));
}

// The rankings are looked at in ranges of rows, one for each thread: an author and instruction
// set keeps its first row however the ranges cut its rows.
TEST(FunctionsToRemoveTest, TheBestOfEachAuthorAndInstructionSetIsTheSameOnAnyNumberOfThreads) {
    const Names ranked{"Move_KRT_SSE2_1", "Move_MVN_SSE2_1", "Move_KRT_SSE2_2",
                       "Move_BZS_MMX_1",  "Move_MVN_SSE2_2", "Move_BZS_MMX_2",
                       "Move_BZS_MMX_3",  "Move_ZIV_IA32_1", "Move_KRT_SSE2_3"};
    for (const char* threads : {"1", "2", "3", "4", "9", "12"}) {
        SCOPED_TRACE(threads);
        setenv("TALLYFORGE_THREADS", threads, 1);
        Workspace workspace;
        SetAllRankings(workspace, ranked);
        workspace.rankings.winners = MakeTable({{"Penryn", ""}});

        FindFunctionsToRemove(workspace, testing::kLocale);
        EXPECT_EQ(Column0(workspace.analyses.functionsToKeep),
                  (Names{"Move_BZS_MMX_1", "Move_KRT_SSE2_1", "Move_MVN_SSE2_1", "Move_ZIV_IA32_1"}));
        EXPECT_EQ(workspace.analyses.removalText,
                  (Names{"Move_BZS_MMX_2", "Move_BZS_MMX_3", "Move_KRT_SSE2_2", "Move_KRT_SSE2_3",
                         "Move_MVN_SSE2_2"}));
    }
    unsetenv("TALLYFORGE_THREADS");
}

}  // namespace
}  // namespace tallyforge
