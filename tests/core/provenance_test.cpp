// SPDX-License-Identifier: MIT
#include "core/provenance.h"

#include <functional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "core/workspace.h"
#include "support/test_files.h"

namespace tallyforge {
namespace {

using Results = std::set<Result>;

// The order matters to Computed(), which marks these from front to back: computing a result puts
// those made from it out of date, so each has to stand behind the ones it reads.
constexpr Result kAll[] = {
    Result::Tables,    Result::Blended,         Result::BlendedSizePenalty, Result::Winners,
    Result::Points,    Result::SpeedVersusSize, Result::FunctionsToRemove,  Result::SubBenchWeights,
    Result::Comparison};

// Every result computed in the order of the chain, from the folder "Move".
Workspace Computed() {
    Workspace workspace;
    // The folder and the penalty are set before anything is marked, because changing either of
    // them afterwards puts results out of date.
    workspace.settings.resultFolder = "Move";
    workspace.rankings.penaltyForSize = "10";
    for (Result result : kAll) {
        MarkComputed(workspace, result);
    }
    return workspace;
}

// Collects the results that IsCurrent accepts as a set, so that comparing it shows a result
// wrongly kept as well as one wrongly dropped.
Results CurrentResults(const Workspace& workspace) {
    Results current;
    for (Result result : kAll) {
        if (IsCurrent(workspace, result)) {
            current.insert(result);
        }
    }
    return current;
}

// What each change leaves current: the results that did not read what changed, directly or
// through another result.
TEST(ProvenanceTest, AChangeLeavesOutOfDateExactlyWhatWasComputedFromIt) {
    struct Case {
        const char* change;
        std::function<void(Workspace&)> make;
        Results current;
    };
    // The penalty goes into the size-penalised ranking, and through it into the winners, the
    // points, the functions to remove and the comparison; the other four results stay. MarkChanged
    // keeps the changed result itself current and drops only what was made from it, so editing the
    // winners costs the points, the functions to remove and the comparison. MarkEmptied drops the
    // result itself too. Tables loaded from "Fill" while the settings still name "Move" leave
    // nothing current.
    const Case cases[] = {
        {"nothing", [](Workspace&) {}, Results(std::begin(kAll), std::end(kAll))},
        {"another folder", [](Workspace& workspace) { workspace.settings.resultFolder = "Fill"; }, {}},
        {"another penalty",
         [](Workspace& workspace) { workspace.rankings.penaltyForSize = "20"; },
         {Result::Tables, Result::Blended, Result::SpeedVersusSize, Result::SubBenchWeights}},
        {"Exclude RTL Function ticked",
         [](Workspace& workspace) { workspace.settings.excludeRtlFunction = true; },
         {Result::Tables, Result::Blended, Result::BlendedSizePenalty, Result::SubBenchWeights}},
        {"a file loaded into the tables",
         [](Workspace& workspace) { MarkChanged(workspace, Result::Tables); },
         {Result::Tables}},
        {"the blended ranking computed again",
         [](Workspace& workspace) { MarkComputed(workspace, Result::Blended); },
         {Result::Tables, Result::Blended, Result::SubBenchWeights}},
        {"the winners edited",
         [](Workspace& workspace) { MarkChanged(workspace, Result::Winners); },
         {Result::Tables, Result::Blended, Result::BlendedSizePenalty, Result::Winners,
          Result::SpeedVersusSize, Result::SubBenchWeights}},
        {"the blended ranking emptied",
         [](Workspace& workspace) { MarkEmptied(workspace, Result::Blended); },
         {Result::Tables, Result::SubBenchWeights}},
        {"the tables loaded from another folder",
         [](Workspace& workspace) { MarkLoadedFrom(workspace, "Fill"); },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // Each case starts from a fresh workspace, so that the changes do not add up.
        Workspace workspace = Computed();
        c.make(workspace);
        EXPECT_EQ(CurrentResults(workspace), c.current);
    }
}

// Out of date is what shows an outdated or unfinished result; never computed or emptied is not.
TEST(ProvenanceTest, OnlyAResultThatShowsSomethingCanBeOutOfDate) {
    Workspace workspace = Computed();
    EXPECT_FALSE(IsOutOfDate(workspace, Result::Points));
    // The emptied ranking has nothing left to show and so is not out of date, but the
    // size-penalised ranking made from it still shows its old figures and is.
    MarkEmptied(workspace, Result::Blended);
    EXPECT_FALSE(IsOutOfDate(workspace, Result::Blended));
    EXPECT_TRUE(IsOutOfDate(workspace, Result::BlendedSizePenalty));

    // Started without a MarkComputed after it is the state a command leaves behind when it stops
    // on the way: the result is neither current nor empty.
    MarkStarted(workspace, Result::Winners);
    EXPECT_FALSE(IsCurrent(workspace, Result::Winners));
    EXPECT_TRUE(IsOutOfDate(workspace, Result::Winners)) << "a command that failed halfway";
    EXPECT_FALSE(IsOutOfDate(Workspace{}, Result::Tables));
}

TEST(ProvenanceTest, RequireCurrentNamesTheFirstResultThatIsNot) {
    const std::string advice =
        " out of date or missing. Run \"Do All\", or \"Load All\" and \"Get Winners\", first";
    Workspace workspace = Computed();
    // RequireCurrent reports by throwing, so a plain call that returns is the check that
    // everything asked for is current.
    RequireCurrent(workspace, kWorkbookResults, "The workbook");

    // The new penalty puts five results out of date, but the message names just one of them.
    workspace.rankings.penaltyForSize = "20";
    EXPECT_THROW_MSG(RequireCurrent(workspace, kWorkbookResults, "The workbook"),
                     "The workbook was not written: the size-penalised ranking is" + advice);
    // Only the results handed over are looked at. This one does not read the penalty, so the page
    // passes where the workbook was refused.
    const Result speedVersusSize[] = {Result::SpeedVersusSize};
    RequireCurrent(workspace, speedVersusSize, "The page");

    workspace = Computed();
    // The speed-up is tracked apart from the tables that show it: it stops the workbook although
    // Result::Tables stays current, and it does not stop a page that does not ask for it.
    MarkSpeedUpOutOfDate(workspace, kYonah);
    EXPECT_TRUE(IsCurrent(workspace, Result::Tables)) << "only its speed-up field is not";
    EXPECT_THROW_MSG(RequireCurrent(workspace, kWorkbookResults, "The workbook"),
                     "The workbook was not written: the speed-up over RTL of Yonah is" + advice);
    RequireCurrent(workspace, speedVersusSize, "The page");
    // Marking the speed-up alone is enough to let the workbook through again; no other result has
    // to be computed anew.
    MarkSpeedUpComputed(workspace, kYonah);
    RequireCurrent(workspace, kWorkbookResults, "The workbook");
}

TEST(ProvenanceTest, AButtonIsEnabledWhileWhatItReadsIsCurrent) {
    struct Case {
        const char* state;
        std::function<void(Workspace&)> make;
        EnabledButtons enabled;
    };
    const EnabledButtons all{true, true, true, true, true, true, true, true};
    // Flags that an initialiser does not name are false, so {} stands for every button disabled.
    // With the blended ranking emptied, two buttons remain that need only the tables; computing it
    // again adds the two that read it. A speed-up out of date switches off the second flag and no
    // other.
    const Case cases[] = {
        {"nothing computed", [](Workspace& workspace) { workspace = Workspace{}; }, {}},
        {"every result computed", [](Workspace&) {}, all},
        {"only the tables loaded",
         [](Workspace& workspace) { MarkEmptied(workspace, Result::Blended); },
         {.rankAndGivePoints = true, .calculateBlended = true}},
        {"the blended ranking computed again",
         [](Workspace& workspace) { MarkComputed(workspace, Result::Blended); },
         {.rankAndGivePoints = true,
          .calculateBlended = true,
          .calculateBlendedSizePenalty = true,
          .calculateSpeedVersusSize = true}},
        {"a speed-up out of date",
         [](Workspace& workspace) { MarkSpeedUpOutOfDate(workspace, kPhenom); },
         {true, false, true, true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        Workspace workspace = Computed();
        c.make(workspace);
        EXPECT_EQ(EnabledCommands(workspace), c.enabled);
    }
}

}  // namespace
}  // namespace tallyforge
