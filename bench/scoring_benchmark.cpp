// The scoring commands on the generated challenge of 10,000 functions: both blended
// rankings, the winners, the points, and the whole "Get Winners" chain.

#include <benchmark/benchmark.h>

#include "chains/command_chains.h"
#include "generated_challenge.h"
#include "scoring/blended.h"
#include "scoring/blended_size_penalty.h"
#include "scoring/points.h"
#include "scoring/winners.h"

namespace tallyforge {
namespace {

template <void (*Command)(Workspace&)>
void BM_Scoring(benchmark::State& state) {
    Workspace& workspace = ScoredChallenge();
    for (auto _ : state) {
        Command(workspace);
    }
    state.counters["rankedFunctions"] = workspace.blended.rowCount();
}
BENCHMARK_TEMPLATE(BM_Scoring, CalculateBlended)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Scoring, CalculateBlendedSizePenalty)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Scoring, GetWinners)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Scoring, GivePoints)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Scoring, CalcWinner)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tallyforge
