// SPDX-License-Identifier: MIT
// "Create Spreadsheets" for the generated challenge of 10,000 functions, in both formats.

#include <filesystem>

#include <benchmark/benchmark.h>

#include "generated_challenge.h"
#include "spreadsheet/workbook_layout.h"

namespace tallyforge {
namespace {

void BM_CreateSpreadsheets(benchmark::State& state, WorkbookFormat format) {
    Workspace& workspace = ScoredChallenge();
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tallyforge-bench-workbook";
    std::filesystem::create_directories(folder);
    // The workbook goes elsewhere by name: another result folder would leave the loaded tables
    // out of date, and the workbook unwritten.
    workspace.settings.workbookFile =
        (folder / (format == WorkbookFormat::Xls ? "Challenge.xls" : "Challenge.xlsx")).string();
    workspace.settings.workbookFormat = format;
    QuietInteraction interaction;
    for (auto _ : state) {
        CreateSpreadsheets(workspace, interaction, FixedTextLocale());
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(WorkbookFileName(workspace)));
    workspace.settings.workbookFile.clear();
    std::filesystem::remove_all(folder);
}
BENCHMARK_CAPTURE(BM_CreateSpreadsheets, xls, WorkbookFormat::Xls)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CreateSpreadsheets, xlsx, WorkbookFormat::Xlsx)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tallyforge
