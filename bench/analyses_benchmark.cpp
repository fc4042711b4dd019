// SPDX-License-Identifier: MIT
// The analyses on the generated challenge of 10,000 functions: the speed-versus-size table,
// with the penalty steps multiplied by scaling the Totals, and the functions to remove.

#include <benchmark/benchmark.h>

#include <string>

#include "core/numbers.h"
#include "generated_challenge.h"
#include "scoring/functions_to_remove.h"
#include "scoring/speed_versus_size.h"

namespace tallyforge {
namespace {

const FixedTextLocale kLocale;

// The scored challenge with every blended Total multiplied by `factor`, which spreads the
// winners over `factor` times as many penalty steps.
Workspace WithTotalsScaled(int factor) {
    Workspace workspace = ScoredChallenge();
    Table& blended = workspace.rankings.blended;
    for (int row = 0; row < blended.rowCount(); ++row) {
        blended.setCell(7, row, std::to_string(CheckedMul(StrToInt(blended.cell(7, row)), factor)));
    }
    return workspace;
}

void BM_SpeedVersusSize(benchmark::State& state) {
    Workspace workspace = WithTotalsScaled(static_cast<int>(state.range(0)));
    const SpeedVersusSizeChoices choices{static_cast<int>(state.range(1)), 0};
    for (auto _ : state) {
        CalculateSpeedVersusSizeTable(workspace, choices, kLocale);
    }
    const int steps = workspace.analyses.speedVersusSize.rowCount();
    state.counters["functions"] = workspace.rankings.blended.rowCount();
    state.counters["steps"] = steps;
    state.counters["winnerRuns"] = static_cast<double>(workspace.analyses.speedVersusSizeRuns->size());
    state.counters["perStep"] = benchmark::Counter(
        steps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// Totals scaled by 1 to 64, for the choices "IA32" and "SSE2".
BENCHMARK(BM_SpeedVersusSize)
    ->ArgNames({"totalsTimes", "instructionSet"})
    ->ArgsProduct({{1, 4, 16, 64}, {1, 5}})
    ->Unit(benchmark::kMillisecond);

void BM_FunctionsToRemove(benchmark::State& state) {
    Workspace workspace = ScoredChallenge();
    for (auto _ : state) {
        FindFunctionsToRemove(workspace, kLocale);
    }
    state.counters["candidates"] = static_cast<double>(workspace.analyses.removalText.size());
    state.counters["kept"] = workspace.analyses.functionsToKeep.rowCount();
}
BENCHMARK(BM_FunctionsToRemove)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tallyforge
