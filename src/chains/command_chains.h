#pragma once

#include <string_view>

#include "core/interaction.h"
#include "core/text_locale.h"
#include "core/workspace.h"
#include "scoring/functions_to_remove.h"
#include "scoring/speed_versus_size.h"
#include "scoring/sub_bench_weights.h"

namespace tallyforge {

// An analysis of the scored tables, and what the progress it shows calls it.
struct Analysis {
    std::string_view stage;
    void (*run)(Workspace&, const TextLocale&);
};
inline constexpr Analysis kSpeedVersusSizeAnalysis{"Calculating speed versus size",
                                                   CalculateSpeedVersusSizeTable};
inline constexpr Analysis kFunctionsToRemoveAnalysis{"Finding the functions to remove",
                                                     FindFunctionsToRemove};
inline constexpr Analysis kSubBenchWeightsAnalysis{"Weighing the sub-benchmarks", CalculateSubBenchWeights};

// Tells `interaction` the analysis' stage, then runs it.
void RunAnalysis(const Analysis& analysis, Workspace& workspace, Interaction& interaction,
                 const TextLocale& locale);

// "Do All": Load All, both blended rankings, winners, points, workbook. A failure ends the
// chain with its error.
void DoAll(Workspace& workspace, Interaction& interaction, const TextLocale& locale);

// The bottom bar's "Get Winners": both blended rankings, winners and points from the
// tables already loaded, each step's stage shown as progress. `interaction` is told when the authors file is
// missing or unreadable (nobody is told without one).
void RankAndGivePoints(Workspace& workspace, Interaction& interaction, const TextLocale& locale);

// "Give Points" for the authors of the workspace's authors file; a missing or unreadable file
// counts as no authors, and `interaction` (when there is one) is told so once.
void GivePointsFromAuthorsFile(Workspace& workspace, Interaction& interaction);

// The analyses' chains, which load and score first. Their button captions turn "Running" and,
// when the chain ends without failure, "Done".

// "Load Data And Calculate" of the Speed Versus Size page: Load All, both blended rankings,
// winners, points and the speed-versus-size table.
void LoadAndCalculateSpeedVersusSize(Workspace& workspace, Interaction& interaction,
                                     const TextLocale& locale);
// "Load Data and Calculate" of the Functions To Remove page: the same up to the points, then
// the functions to remove.
void LoadAndFindFunctionsToRemove(Workspace& workspace, Interaction& interaction, const TextLocale& locale);
// "Calculate" of the SubBenchWeight page: Load All, then the sub-benchmark weights.
void LoadAndCalculateSubBenchWeights(Workspace& workspace, Interaction& interaction,
                                     const TextLocale& locale);

}  // namespace tallyforge
