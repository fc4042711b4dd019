// SPDX-License-Identifier: MIT
// "Load All" from a generated challenge folder on disk, and the batch mode's whole path
// without a workbook (Load All and the "Get Winners" chain), at 1,000, 10,000 and 100,000
// functions.

#include <benchmark/benchmark.h>

#include "chains/command_chains.h"
#include "generated_challenge.h"
#include "loading/load_all.h"

namespace tallyforge {
namespace {

const FixedTextLocale kLocale;

void BM_LoadAll(benchmark::State& state) {
    GeneratedChallengeFolder challenge("tallyforge-bench-loading", static_cast<int>(state.range(0)));
    QuietInteraction interaction;
    for (auto _ : state) {
        LoadAll(challenge.workspace, interaction, kLocale);
    }
    state.counters["rows"] = challenge.workspace.targets[kPenryn].table.rowCount();
}
BENCHMARK(BM_LoadAll)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_LoadAllAndGetWinners(benchmark::State& state) {
    GeneratedChallengeFolder challenge("tallyforge-bench-loading", static_cast<int>(state.range(0)));
    QuietInteraction interaction;
    for (auto _ : state) {
        LoadAll(challenge.workspace, interaction, kLocale);
        RankAndGivePoints(challenge.workspace, interaction, kLocale);
    }
    state.counters["rankedFunctions"] = challenge.workspace.rankings.blended.rowCount();
}
BENCHMARK(BM_LoadAllAndGetWinners)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tallyforge
