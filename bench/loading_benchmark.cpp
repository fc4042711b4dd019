// "Load All" from a generated challenge folder on disk, and the batch mode's whole path
// without a workbook (Load All and the "Get Winners" chain), at 1,000, 10,000 and 100,000
// functions.

#include <filesystem>

#include <benchmark/benchmark.h>

#include "chains/command_chains.h"
#include "core/files.h"
#include "generated_challenge.h"
#include "loading/load_all.h"

namespace tallyforge {
namespace {

const FixedTextLocale kLocale;

// A workspace pointed at a generated challenge folder, removed afterwards.
class ChallengeFolder {
public:
    explicit ChallengeFolder(int functionCount)
        : m_folder(std::filesystem::temp_directory_path() / "tallyforge-bench-loading") {
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        WriteGeneratedChallenge(m_folder.string(), functionCount);
        workspace.settings.resultFolder = m_folder.string();
        workspace.settings.authorsFileName = JoinPath(m_folder.string(), "Authors.Ini");
    }
    ~ChallengeFolder() { std::filesystem::remove_all(m_folder); }

    Workspace workspace;

private:
    std::filesystem::path m_folder;
};

void BM_LoadAll(benchmark::State& state) {
    ChallengeFolder challenge(static_cast<int>(state.range(0)));
    QuietInteraction interaction;
    for (auto _ : state) {
        LoadAll(challenge.workspace, interaction, kLocale);
    }
    state.counters["rows"] = challenge.workspace.targets[kPenryn].table.rowCount();
}
BENCHMARK(BM_LoadAll)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_LoadAllAndGetWinners(benchmark::State& state) {
    ChallengeFolder challenge(static_cast<int>(state.range(0)));
    QuietInteraction interaction;
    for (auto _ : state) {
        LoadAll(challenge.workspace, interaction, kLocale);
        CalcWinner(challenge.workspace, kLocale);
    }
    state.counters["rankedFunctions"] = challenge.workspace.rankings.blended.rowCount();
}
BENCHMARK(BM_LoadAllAndGetWinners)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tallyforge
