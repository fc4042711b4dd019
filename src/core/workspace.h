#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/table.h"
#include "core/text_locale.h"

namespace tallyforge {

inline constexpr int kTargetCount = 6;

// The six CPU targets in page order.
enum TargetIndex { kPenryn, kNorthwood, kYonah, kConroe, kPhenom, kAmd64X2 };

struct TargetInfo {
    std::string_view caption;  // page caption, "AMD 64 X2"
    std::string_view prefix;   // control prefix, "AMD64X2"
};

inline constexpr std::array<TargetInfo, kTargetCount> kTargets{{
    {"Penryn", "Penryn"},
    {"Northwood", "Northwood"},
    {"Yonah", "Yonah"},
    {"Conroe", "Conroe"},
    {"Phenom", "Phenom"},
    {"AMD 64 X2", "AMD64X2"},
}};

struct Target {
    Table table;                       // PenrynStringGrid, ...
    std::string cpuType;               // PenrynCPUTypeLabeledEdit
    std::string speedUpOverRtl;        // PenrynSpeedUpOverRTLLabeledEdit
    std::array<std::string, 7> labels  // PenrynCol2Label .. PenrynCol8Label
        {"Subbench 1", "Subbench 2", "Subbench 3", "Subbench 4", "Subbench 5", "Subbench 6", "Benchmark"};
};

enum class WorkbookFormat { Xls, Xlsx };

// What the options dialog holds and the settings file keeps between runs.
struct Settings {
    std::string resultFolder;         // FilePathLabeledEdit
    bool excludeRtlFunction = false;  // ExcludeRTLFunctionCheckBox
    WorkbookFormat workbookFormat = WorkbookFormat::Xls;
};

// Buttons that start disabled and are enabled by the command chain.
struct EnabledButtons {
    bool calcWinner = false;                   // CalcWinnerButton
    bool createSpreadsheets = false;           // CreateSpreadsheetsButton
    bool calculateBlended = false;             // CalculateBlendedButton
    bool calculateBlendedSizePenalty = false;  // CalculateBlendedSizePenaltyButton
    bool getWinners = false;                   // GetWinnersButton
    bool givePoints = false;                   // GivePointsButton
};

inline constexpr std::string_view kMainCaption = "Brenvik Tallyforge 2008 version 1.3.0";

// Every table and field of the program. The main window owns one and shows it; commands
// are free functions over it.
struct Workspace {
    std::array<Target, kTargetCount> targets;  // page order

    Table blended{5, 5};                           // BlendedStringGrid
    std::string blendedSpeedUpOverRtl;             // BlendedSpeedUpOverRTLLabeledEdit
    Table blendedSizePenalty{5, 5};                // BlendedSizePenaltyStringGrid
    std::string penaltyForSize;                    // PenaltyForSizeLabeledEdit
    std::string blendedSizePenaltySpeedUpOverRtl;  // BlendedSizePenaltySpeedUpOverRTLLabeledEdit
    Table winners{2, 16};                          // WinnersStringGrid
    Table points{4, 5};                            // PointsStringGrid
    Table functionSizes{2, 5};                     // FunctionSizesStringGrid

    Table speedVersusSize{2, 5};                      // StringGrid2
    std::vector<std::string> speedVersusSizeSummary;  // RichEdit1
    std::string penaltyForSize2;                      // PenaltyForSizeLabeledEdit2
    int instructionSetChoice = 1;                     // InstructionsetRadioGroup, "IA32"
    int authorChoice = 0;                             // AuthorRadioGroup, "All"

    Table functionsToKeep{1, 1};           // FunctionsToKeepStringGrid
    Table functionsToRemove{1, 1};         // FunctionsToRemoveStringGrid
    std::vector<std::string> removalText;  // FunctionsToRemoveRichEdit
    Table subBenchWeights{2, 9};           // SubBenchWeightsStringGrid

    std::string challengeNameEdit;     // ChallengeNameEdit
    std::string challengeVersionEdit;  // ChallengeVersionNumberEdit

    // The main window's private fields.
    std::string authorsFileName;
    int subBenchCount = 0;
    std::string challengeVersion;
    std::string challengeName;
    std::string mainCaption{kMainCaption};

    std::string caption{kMainCaption};  // the main window's caption
    Settings settings;
    EnabledButtons enabled;
    std::vector<std::string> listCheck;  // the last list comparison's lines, when it found any

    std::shared_ptr<const TextLocale> locale = std::make_shared<FixedTextLocale>();
};

}  // namespace tallyforge
