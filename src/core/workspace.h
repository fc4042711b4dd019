// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/provenance.h"
#include "core/round_comparison.h"
#include "core/speed_versus_size_choices.h"
#include "core/table.h"
#include "core/targets.h"
#include "core/winner_runs.h"

namespace tallyforge {

// One CPU target's page.
struct Target {
    Table table;                       // PenrynStringGrid, ...
    std::string cpuType;               // PenrynCPUTypeLabeledEdit
    std::string speedUpOverRtl;        // PenrynSpeedUpOverRTLLabeledEdit
    std::array<std::string, 7> labels  // PenrynCol2Label .. PenrynCol8Label
        {"Subbench 1", "Subbench 2", "Subbench 3", "Subbench 4", "Subbench 5", "Subbench 6", "Benchmark"};
    std::string file{};  // the result file the table was loaded from, for the place of a failure
};

using Targets = std::array<Target, kTargetCount>;

// The challenge as the loaded result files name it.
struct Challenge {
    std::string name;         // ChallengeName, a private field of the main window
    std::string version;      // ChallengeVersion, likewise
    int subBenchCount = 0;    // SubBenchCount, likewise
    std::string nameEdit;     // ChallengeNameEdit
    std::string versionEdit;  // ChallengeVersionNumberEdit
};

// The two blended rankings, the winners and the points.
struct Rankings {
    Table blended{5, 5};                           // BlendedStringGrid
    std::string blendedSpeedUpOverRtl;             // BlendedSpeedUpOverRTLLabeledEdit
    Table blendedSizePenalty{5, 5};                // BlendedSizePenaltyStringGrid
    std::string penaltyForSize;                    // PenaltyForSizeLabeledEdit
    std::string blendedSizePenaltySpeedUpOverRtl;  // BlendedSizePenaltySpeedUpOverRTLLabeledEdit
    Table winners{2, 16};                          // WinnersStringGrid
    Table points{4, 5};                            // PointsStringGrid
    // The initials and name of each author the points were given for, in authors file order,
    // so that the results page can name the author of a function.
    std::vector<std::pair<std::string, std::string>> authorNames;
};

// What the speed-versus-size, functions-to-remove and sub-benchmark weights pages show.
struct Analyses {
    Table speedVersusSize{2, 5};  // StringGrid2
    // RichEdit1 shows their SummaryLines; none before the table is first calculated.
    std::optional<std::vector<WinnerRun>> speedVersusSizeRuns;
    std::string speedVersusSizePenalty;             // PenaltyForSizeLabeledEdit2
    SpeedVersusSizeChoices speedVersusSizeChoices;  // the radio items the table was calculated for

    Table functionsToKeep{1, 1};           // FunctionsToKeepStringGrid
    Table functionsToRemove{1, 1};         // FunctionsToRemoveStringGrid
    std::vector<std::string> removalText;  // FunctionsToRemoveRichEdit

    Table subBenchWeights{2, 9};  // SubBenchWeightsStringGrid
};

enum class WorkbookFormat { Xls, Xlsx };

// What the options dialog holds and the settings file keeps between runs, and the authors
// file's place.
struct Settings {
    std::string resultFolder;         // FilePathLabeledEdit
    bool excludeRtlFunction = false;  // ExcludeRTLFunctionCheckBox
    WorkbookFormat workbookFormat = WorkbookFormat::Xls;
    // AuthorsFileName: beside the executable, looked at after the result folder's; not in the
    // settings file
    std::string authorsFileName;
    bool authorsFileNamed = false;  // named by the user (--authors), so a file without authors fails
    bool alsoWriteWebPage = false;  // "Do All" also writes the results page; AlsoWriteWebPageCheckBox
    // "Do All" also writes the CSV files beside the workbook; AlsoWriteCsvCheckBox
    bool alsoWriteCsv = false;
    std::string workbookFile;  // where the workbook goes; empty: in the result folder, by its name
    // The user's authors file, read when there is none in the result folder or at authorsFileName;
    // empty for none.
    std::string userAuthorsFileName = {};
    // The band, in percent, within which the Comparison page counts a change as none.
    double noisePercent = 2.0;
};

inline constexpr std::string_view kMainCaption = "Brenvik Tallyforge 2008 version 1.3.0";

// The captions of the analyses' buttons that their commands change ("Running", "Done").
struct AnalysisCaptions {
    std::string calculateSpeedVersusSize{
        "CalculateSpeed Versus Size"};  // CalculateSpeedVersusSizeTableButton
    std::string loadAndCalculateSpeedVersusSize{"Load Data And Calculate"};  // LoadAndDoButton
    std::string loadAndFindFunctionsToRemove{"Load Data and Calculate"};     // LoadAndRunButton
};

// How the main window shows the state of the work: its caption and the analyses' button
// captions. Which buttons are enabled follows from the provenance (EnabledCommands).
struct ViewState {
    std::string caption{kMainCaption};  // the main window's caption
    AnalysisCaptions captions;
};

// Every table and field of the program. The main window owns one and shows it; commands
// are free functions over it.
struct Workspace {
    Targets targets;                     // page order
    Table functionSizes{2, 5};           // FunctionSizesStringGrid
    std::vector<std::string> listCheck;  // the last list comparison's lines, when it found any
    Challenge challenge;
    Rankings rankings;
    Analyses analyses;
    Settings settings;
    ViewState view;
    Provenance provenance;  // what each result was computed from
    // This round beside an earlier one, when it was compared with one.
    std::optional<RoundComparison> comparison;
};

}  // namespace tallyforge
