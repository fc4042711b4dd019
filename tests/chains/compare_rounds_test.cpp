// SPDX-License-Identifier: MIT
#include "chains/compare_rounds.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "chains/command_chains.h"
#include "loading/load_all.h"
#include "scoring/round_comparison.h"
#include "support/scripted_interaction.h"
#include "support/test_files.h"
#include "support/test_locale.h"

namespace tallyforge {
namespace {

using testing::TestData;

// The later round of tests/data/compare/<name>, loaded and scored as "Do All" does.
Workspace LoadedRound(const std::string& name) {
    Workspace workspace;
    workspace.settings.resultFolder = TestData("compare/" + name);
    testing::ScriptedInteraction interaction;
    LoadAll(workspace, interaction, testing::kLocale);
    RankAndGivePoints(workspace, interaction, testing::kLocale);
    return workspace;
}

RoundComparison Compared(const std::string& before, const std::string& after) {
    Workspace workspace = LoadedRound(after);
    testing::ScriptedInteraction interaction;
    CompareWithEarlierRound(workspace, TestData("compare/" + before), kDefaultNoisePercent, interaction,
                            testing::kLocale);
    return *workspace.comparison;
}

// One line of a ranking's changes as the test writes it down: name, OLD's rank and figure,
// NEW's rank and figure (0 for none), the change in percent (NAN for none), the kind.
struct Expected {
    std::string name;
    int beforeRank;
    long long beforeFigure;
    int afterRank;
    long long afterFigure;
    double changePercent;
    ChangeKind kind;
    std::string oldName = {};
};

void ExpectChanges(const RoundComparison& comparison, const RankingComparison& ranking,
                   const std::vector<Expected>& expected) {
    ASSERT_EQ(ranking.changes.size(), expected.size()) << ranking.name;
    for (size_t i = 0; i < expected.size(); ++i) {
        const ChangeDetails change = DetailsOf(comparison, ranking, ranking.changes[i]);
        const Expected& want = expected[i];
        SCOPED_TRACE(ranking.name + " line " + std::to_string(i) + " " + want.name);
        EXPECT_EQ(change.name, want.name);
        EXPECT_EQ(change.oldName, want.oldName);
        EXPECT_EQ(change.kind, want.kind);
        EXPECT_EQ(change.before ? change.before->rank : 0, want.beforeRank);
        EXPECT_EQ(change.before ? change.before->figure : 0, want.beforeFigure);
        EXPECT_EQ(change.after ? change.after->rank : 0, want.afterRank);
        EXPECT_EQ(change.after ? change.after->figure : 0, want.afterFigure);
        if (std::isnan(want.changePercent)) {
            EXPECT_FALSE(change.changePercent.has_value());
        } else {
            ASSERT_TRUE(change.changePercent.has_value());
            EXPECT_NEAR(*change.changePercent, want.changePercent, 1e-9);
        }
    }
}

void ExpectCounts(const RankingComparison& ranking, const ChangeCounts& expected) {
    SCOPED_TRACE(ranking.name);
    EXPECT_EQ(ranking.counts.improved, expected.improved);
    EXPECT_EQ(ranking.counts.worse, expected.worse);
    EXPECT_EQ(ranking.counts.unchanged, expected.unchanged);
    EXPECT_EQ(ranking.counts.added, expected.added);
    EXPECT_EQ(ranking.counts.gone, expected.gone);
    EXPECT_EQ(ranking.counts.caseRenamed, expected.caseRenamed);
}

constexpr double kNone = NAN;
constexpr ChangeKind kImproved = ChangeKind::Improved;
constexpr ChangeKind kWorse = ChangeKind::Worse;
constexpr ChangeKind kWithin = ChangeKind::WithinNoise;
constexpr ChangeKind kNew = ChangeKind::New;
constexpr ChangeKind kGone = ChangeKind::Gone;
constexpr ChangeKind kRenamed = ChangeKind::CaseRenamed;

// "Move": a larger figure is better. Round 1.3 to 1.4 on Penryn and Conroe: MVN faster on
// Penryn, KRT slower on Conroe, KRT on Penryn and MVN on Conroe within the band, AB new, DKC
// gone, JOH renamed Joh; the RTL function 10% up on Penryn (the machine changed) and 1% on
// Conroe.
TEST(CompareRoundsTest, MoveRoundsTargetByTarget) {
    const RoundComparison comparison = Compared("move_old", "move_new");
    EXPECT_EQ(comparison.challengeName, "Move");
    EXPECT_EQ(comparison.oldVersion, "1.3");
    EXPECT_EQ(comparison.newVersion, "1.4");
    ASSERT_EQ(comparison.rankings.size(), size_t{kTargetCount + 2});

    const RankingComparison& penryn = comparison.rankings[kPenryn];
    EXPECT_EQ(penryn.name, "Penryn");
    ExpectChanges(comparison, penryn,
                  {
                      {"Move_MVN_IA32_1", 2, 2000, 1, 2600, 30.0, kImproved},
                      {"Move_RTL_IA32", 5, 1200, 5, 1320, 10.0, kImproved},
                      {"Move_KRT_IA32_1", 1, 2400, 2, 2424, 1.0, kWithin},
                      {"Move_Joh_IA32_1", 3, 1800, 3, 1750, kNone, kRenamed, "Move_JOH_IA32_1"},
                      {"Move_AB_IA32_1", 0, 0, 4, 1400, kNone, kNew},
                      {"Move_DKC_IA32_1", 4, 1500, 0, 0, kNone, kGone},
                  });
    ExpectCounts(penryn, {2, 0, 1, 1, 1, 1});
    ASSERT_TRUE(penryn.rtlChangePercent.has_value());
    EXPECT_NEAR(*penryn.rtlChangePercent, 10.0, 1e-9);
    EXPECT_TRUE(penryn.rtlDrift);
    ASSERT_TRUE(penryn.geometricMeanRatio.has_value());
    EXPECT_NEAR(*penryn.geometricMeanRatio, std::cbrt(1.3 * 1.01 * 1.1), 1e-12);
    // Speed-ups over each round's own RTL function.
    EXPECT_NEAR(*DetailsOf(comparison, penryn, penryn.changes[0]).before->speedUp, 2000.0 / 1200, 1e-12);
    EXPECT_NEAR(*DetailsOf(comparison, penryn, penryn.changes[0]).after->speedUp, 2600.0 / 1320, 1e-12);

    const RankingComparison& conroe = comparison.rankings[kConroe];
    ExpectChanges(comparison, conroe,
                  {
                      {"Move_KRT_IA32_1", 1, 2000, 2, 1800, -10.0, kWorse},
                      {"Move_RTL_IA32", 5, 1000, 5, 1010, 1.0, kWithin},
                      {"Move_MVN_IA32_1", 2, 1900, 1, 1900, 0.0, kWithin},
                      {"Move_Joh_IA32_1", 3, 1700, 3, 1700, kNone, kRenamed, "Move_JOH_IA32_1"},
                      {"Move_AB_IA32_1", 0, 0, 4, 1600, kNone, kNew},
                      {"Move_DKC_IA32_1", 4, 1400, 0, 0, kNone, kGone},
                  });
    ExpectCounts(conroe, {0, 1, 2, 1, 1, 1});
    EXPECT_NEAR(*conroe.rtlChangePercent, 1.0, 1e-9);
    EXPECT_FALSE(conroe.rtlDrift);

    // A target without a file on either side has nothing to compare.
    EXPECT_TRUE(comparison.rankings[kYonah].changes.empty());
    EXPECT_FALSE(comparison.rankings[kYonah].geometricMeanRatio.has_value());
}

// The blended Totals by hand. 1.3: Penryn scaled by 1000/2400, Conroe by 1000/2000: KRT
// 1000+1000, MVN 833+950, JOH 750+850, DKC 625+700, RTL 500+500. 1.4: by 1000/2600 and
// 1000/1900: MVN 1000+1000, KRT 932+947, Joh 673+895, AB 538+842, RTL 508+532. With a penalty of
// 0 the size-penalised ranking is the same.
TEST(CompareRoundsTest, MoveRoundsBlendedWinnersAndPoints) {
    const RoundComparison comparison = Compared("move_old", "move_new");
    for (const int blended : {kTargetCount, kTargetCount + 1}) {
        const RankingComparison& ranking = comparison.rankings[blended];
        ExpectChanges(comparison, ranking,
                      {
                          {"Move_MVN_IA32_1", 2, 1783, 1, 2000, 217.0 / 1783 * 100, kImproved},
                          {"Move_KRT_IA32_1", 1, 2000, 2, 1879, -121.0 / 2000 * 100, kWorse},
                          {"Move_RTL_IA32", 5, 1000, 5, 1040, 4.0, kImproved},
                          {"Move_Joh_IA32_1", 3, 1600, 3, 1568, kNone, kRenamed, "Move_JOH_IA32_1"},
                          {"Move_AB_IA32_1", 0, 0, 4, 1380, kNone, kNew},
                          {"Move_DKC_IA32_1", 4, 1325, 0, 0, kNone, kGone},
                      });
        EXPECT_TRUE(ranking.rtlDrift) << ranking.name;
    }
    EXPECT_EQ(comparison.rankings[kTargetCount].name, "Blended");
    EXPECT_EQ(comparison.rankings[kTargetCount + 1].name, "Blended Size Penalty");

    // KRT won Penryn, Conroe and the eight blended categories up to SSSE3; now MVN does. No
    // function is Pascal, no other target was run.
    ASSERT_EQ(comparison.winners.size(), size_t{16});
    std::vector<std::string> changed;
    for (const WinnerChange& winner : comparison.winners) {
        if (winner.changed()) {
            EXPECT_EQ(winner.before, "Move_KRT_IA32_1") << winner.category;
            EXPECT_EQ(winner.after, "Move_MVN_IA32_1") << winner.category;
            changed.push_back(winner.category);
        } else {
            EXPECT_EQ(winner.after, "") << winner.category;
        }
    }
    EXPECT_EQ(changed, (std::vector<std::string>{"Penryn", "Conroe", "IA32 Size Penalty", "IA32",
                                                 "MMX Size Penalty", "MMX", "SSE", "SSE2", "SSE3", "SSSE3"}));

    // Both rounds take the later round's authors file: 14 for an IA32 function, 10 a category.
    // Joh is JOH's function; DKC has none in 1.4, AB none in 1.3.
    ASSERT_EQ(comparison.points.size(), size_t{5});
    const std::vector<std::tuple<std::string, int, int>> points{{"Mai Vinh", 14, 114},
                                                                {"Kari Tamm", 114, 14},
                                                                {"Jon Holm", 14, 14},
                                                                {"Ana Berg", 0, 14},
                                                                {"Dana Kovac", 14, 0}};
    for (size_t i = 0; i < points.size(); ++i) {
        const auto& [author, before, after] = points[i];
        EXPECT_EQ(comparison.points[i].author, author);
        EXPECT_EQ(comparison.points[i].before, before) << author;
        EXPECT_EQ(comparison.points[i].after, after) << author;
        EXPECT_EQ(comparison.points[i].difference(), after - before) << author;
    }
}

// Any other challenge: a smaller figure is better. Round 1.0 to 1.1 on Penryn: MVN 120 to 90
// (+25%), KRT 100 to 110 (-10%), BZS 200 to 202 (-1%, within), RTL 400 to 360 (+10%, drift).
TEST(CompareRoundsTest, FillRoundsCountASmallerFigureBetter) {
    const RoundComparison comparison = Compared("fill_old", "fill_new");
    const RankingComparison& penryn = comparison.rankings[kPenryn];
    ExpectChanges(comparison, penryn,
                  {
                      {"Fill_MVN_IA32_1", 2, 120, 1, 90, 25.0, kImproved},
                      {"Fill_KRT_IA32_1", 1, 100, 2, 110, -10.0, kWorse},
                      {"Fill_RTL_IA32", 6, 400, 6, 360, 10.0, kImproved},
                      {"Fill_BZS_IA32_1", 5, 200, 5, 202, -1.0, kWithin},
                      {"Fill_Joh_IA32_1", 3, 150, 3, 150, kNone, kRenamed, "Fill_JOH_IA32_1"},
                      {"Fill_AB_IA32_1", 0, 0, 4, 160, kNone, kNew},
                      {"Fill_DKC_IA32_1", 4, 180, 0, 0, kNone, kGone},
                  });
    ExpectCounts(penryn, {2, 1, 1, 1, 1, 1});
    EXPECT_TRUE(penryn.rtlDrift);
    EXPECT_NEAR(*penryn.geometricMeanRatio,
                std::pow(120.0 / 90 * 100.0 / 110 * 400.0 / 360 * 200.0 / 202, 0.25), 1e-12);
    EXPECT_NEAR(*DetailsOf(comparison, penryn, penryn.changes[0]).after->speedUp, 360.0 / 90, 1e-12);
    ASSERT_FALSE(comparison.winners.empty());
    EXPECT_EQ(comparison.winners[0].category, "Penryn");
    EXPECT_EQ(comparison.winners[0].before, "Fill_KRT_IA32_1");
    EXPECT_EQ(comparison.winners[0].after, "Fill_MVN_IA32_1");
}

TEST(CompareRoundsTest, AWiderBandCountsMoreAsUnchanged) {
    Workspace workspace = LoadedRound("fill_new");
    testing::ScriptedInteraction interaction;
    CompareWithEarlierRound(workspace, TestData("compare/fill_old"), 10.0, interaction, testing::kLocale);
    const RankingComparison& penryn = workspace.comparison->rankings[kPenryn];
    ExpectCounts(penryn, {1, 0, 3, 1, 1, 1});
    EXPECT_FALSE(penryn.rtlDrift);  // exactly 10% is within a band of 10%
}

// Rounds written into a temporary folder, each with a Penryn file of "name<TAB>figure" lines
// and a sizes file of every function.
struct WrittenRounds {
    testing::TempFolder folder;
    std::string write(const std::string& round, const std::string& version, const std::string& lines) const {
        std::filesystem::create_directory(folder.path() + "/" + round);
        folder.write(round + "/Fill_" + version + "_Benchmark_Penryn.txt",
                     "Fill Benchmark " + version +
                         "\nCPU : Intel(R) Core(TM)2 Duo CPU E8400 @ 3.00GHz (GenuineIntel)\n\n" + lines);
        folder.write(round + "/Fill_" + version + "_FunctionSizes.txt",
                     "// Fill " + version +
                         " code sizes in bytes\nPenaltyForSizeConstant\t0\nFill_KRT_IA32_1\t100\n"
                         "Fill_MVN_IA32_1\t100\nFill_RTL_IA32\t100\n");
        return folder.path() + "/" + round;
    }
};

// A name that a round lists twice is matched once, its first row with the other round's
// first; its other rows are new or gone.
TEST(CompareRoundsTest, ARepeatedNameIsMatchedOnce) {
    const WrittenRounds rounds;
    const std::string old = rounds.write(
        "old", "1.0", "Fill_MVN_IA32_1\t95\nFill_MVN_IA32_1\t97\nFill_KRT_IA32_1\t100\nFill_RTL_IA32\t400\n");
    Workspace workspace;
    workspace.settings.resultFolder =
        rounds.write("new", "1.1",
                     "Fill_MVN_IA32_1\t90\nFill_KRT_IA32_1\t101\nFill_KRT_IA32_1\t120\nFill_RTL_IA32\t400\n");
    testing::ScriptedInteraction interaction;
    LoadAll(workspace, interaction, testing::kLocale);
    RankAndGivePoints(workspace, interaction, testing::kLocale);
    CompareWithEarlierRound(workspace, old, kDefaultNoisePercent, interaction, testing::kLocale);
    const RoundComparison& comparison = *workspace.comparison;

    ExpectChanges(comparison, comparison.rankings[kPenryn],
                  {
                      {"Fill_MVN_IA32_1", 1, 95, 1, 90, 500.0 / 95, kImproved},
                      {"Fill_KRT_IA32_1", 3, 100, 2, 101, -1.0, kWithin},
                      {"Fill_RTL_IA32", 4, 400, 4, 400, 0.0, kWithin},
                      {"Fill_KRT_IA32_1", 0, 0, 3, 120, kNone, kNew},
                      {"Fill_MVN_IA32_1", 2, 97, 0, 0, kNone, kGone},
                  });
}

TEST(CompareRoundsTest, RoundsOfDifferentChallengesAreRefused) {
    Workspace workspace = LoadedRound("fill_new");
    testing::ScriptedInteraction interaction;
    const std::string old = TestData("compare/move_old");
    EXPECT_THROW_MSG(
        CompareWithEarlierRound(workspace, old, kDefaultNoisePercent, interaction, testing::kLocale),
        "Cannot compare rounds of different challenges: " + old + " holds \"Move\", " +
            TestData("compare/fill_new") + " holds \"Fill\"");
    EXPECT_FALSE(workspace.comparison.has_value());
}

// The earlier round is only read: no template is written into it, and a failure there names it.
TEST(CompareRoundsTest, AnEarlierRoundThatFailsToLoadIsNamed) {
    Workspace workspace = LoadedRound("move_new");
    testing::ScriptedInteraction interaction({true, true});
    const testing::TempFolder missing;
    const std::string gone = missing.path() + "/nothing";
    EXPECT_THROW_MSG(
        CompareWithEarlierRound(workspace, gone, kDefaultNoisePercent, interaction, testing::kLocale),
        "Folder " + gone + " does not exist");

    const testing::TempFolder bad;
    bad.write("Move_1.3_Benchmark_Penryn.txt", "Move_KRT_IA32_1\t2400\r\nMove_RTL_IA32\t12x0\r\n");
    try {
        CompareWithEarlierRound(workspace, bad.path(), kDefaultNoisePercent, interaction, testing::kLocale);
        ADD_FAILURE() << "a figure that is no number loaded";
    } catch (const Error& error) {
        EXPECT_EQ(error.message(), "'12x0' is not a valid integer value");
        EXPECT_EQ(error.where().rfind(bad.path(), 0), 0u) << error.where();
    }
    // Asked to write a template, the interaction would have said yes.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(bad.path()), {}), 1);
    EXPECT_FALSE(workspace.comparison.has_value());
}

// The comparison read the later round as it was loaded and scored: loading it again, another
// folder or another setting leaves the comparison shown but out of date, saying why.
TEST(CompareRoundsTest, TheComparisonIsOutOfDateOnceTheLaterRoundChanges) {
    const struct {
        const char* name;
        std::function<void(Workspace&)> change;
        std::string why;
    } cases[] = {
        {"nothing", [](Workspace&) {}, ""},
        {"loaded again",
         [](Workspace& w) {
             testing::ScriptedInteraction interaction;
             LoadAll(w, interaction, testing::kLocale);
             RankAndGivePoints(w, interaction, testing::kLocale);
         },
         "The folder was loaded again after these were computed"},
        {"another folder", [](Workspace& w) { w.settings.resultFolder = TestData("compare/move_old"); },
         "Another folder was chosen after these were loaded"},
        {"Exclude RTL Function ticked", [](Workspace& w) { w.settings.excludeRtlFunction = true; },
         "\"Exclude RTL Function\" was changed after these were computed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Workspace workspace = LoadedRound("move_new");
        testing::ScriptedInteraction interaction;
        CompareWithEarlierRound(workspace, TestData("compare/move_old"), kDefaultNoisePercent, interaction,
                                testing::kLocale);
        c.change(workspace);
        EXPECT_TRUE(workspace.comparison.has_value());
        EXPECT_EQ(IsCurrent(workspace, Result::Comparison), c.why.empty());
        EXPECT_EQ(WhyOutOfDate(workspace, Result::Comparison), c.why);
    }
}

// A comparison that fails leaves none, also where one was shown before.
TEST(CompareRoundsTest, AFailedComparisonLeavesNoneBehind) {
    Workspace workspace = LoadedRound("move_new");
    testing::ScriptedInteraction interaction;
    LoadAndCompareRounds(workspace, TestData("compare/move_old"), kDefaultNoisePercent, interaction,
                         testing::kLocale);
    ASSERT_TRUE(IsCurrent(workspace, Result::Comparison));
    const std::string fill = TestData("compare/fill_old");
    EXPECT_THROW(LoadAndCompareRounds(workspace, fill, kDefaultNoisePercent, interaction, testing::kLocale),
                 Error);
    EXPECT_FALSE(workspace.comparison.has_value());
    EXPECT_FALSE(IsOutOfDate(workspace, Result::Comparison));
}

// The earlier round is read while the later one loads; what each says comes in one order all
// the same: the later round's notes, then the earlier round's, naming its folder.
TEST(CompareRoundsTest, TheLaterRoundsNotesComeBeforeTheEarlierRounds) {
    const std::string later = TestData("compare/move_new");
    const std::string earlier = TestData("compare/move_old");
    Workspace workspace;
    workspace.settings.resultFolder = later;
    testing::ScriptedInteraction interaction;
    LoadAndCompareRounds(workspace, earlier, kDefaultNoisePercent, interaction, testing::kLocale);
    ASSERT_TRUE(workspace.comparison.has_value());
    std::vector<std::string> folders;
    for (const std::string& warning : interaction.warnings()) {
        folders.push_back(warning.find(earlier) != std::string::npos ? earlier
                          : warning.find(later) != std::string::npos ? later
                                                                     : "neither");
    }
    EXPECT_EQ(folders, (std::vector<std::string>{later, earlier}));
}

}  // namespace
}  // namespace tallyforge
