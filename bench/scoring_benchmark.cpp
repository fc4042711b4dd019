// SPDX-License-Identifier: MIT
// The scoring commands on the generated challenge of 10,000 functions: both blended
// rankings, the winners, the points, and the whole "Get Winners" chain.

#include <benchmark/benchmark.h>

#include "chains/command_chains.h"
#include "generated_challenge.h"
#include "scoring/blended.h"
#include "scoring/blended_size_penalty.h"
#include "scoring/winners.h"

namespace tallyforge {
namespace {

const FixedTextLocale kLocale;

// The workspace is shared and already scored, so a command finds the tables of earlier steps even
// when its benchmark runs alone. Iterations repeat the command on the same workspace without
// resetting it.
void BM_Scoring(benchmark::State& state, void (*command)(Workspace&)) {
    Workspace& workspace = ScoredChallenge();
    for (auto _ : state) {
        command(workspace);
    }
    state.counters["rankedFunctions"] = workspace.rankings.blended.rowCount();
}
// The lambda has to become a plain function pointer, so it can capture nothing; kLocale is
// reachable because it lives at namespace scope.
BENCHMARK_CAPTURE(BM_Scoring, CalculateBlended, [](Workspace& w) {
    CalculateBlended(w, kLocale);
})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Scoring, CalculateBlendedSizePenalty, [](Workspace& w) {
    CalculateBlendedSizePenalty(w, kLocale);
})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Scoring, GetWinners, GetWinners)->Unit(benchmark::kMillisecond);
// The interaction is made inside the command, so its construction is part of the measured time.
BENCHMARK_CAPTURE(BM_Scoring, GivePoints, [](Workspace& w) {
    QuietInteraction interaction;
    GivePointsFromAuthorsFile(w, interaction);
})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Scoring, RankAndGivePoints, [](Workspace& w) {
    QuietInteraction interaction;
    RankAndGivePoints(w, interaction, kLocale);
})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tallyforge
