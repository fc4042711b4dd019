#include "loading/load_all.h"

#include <optional>
#include <string_view>

#include "core/error.h"
#include "core/files.h"
#include "core/text.h"
#include "loading/function_sizes.h"
#include "loading/result_file.h"
#include "scoring/speed_up.h"

namespace tallyforge {

namespace {

struct TargetToken {
    std::string_view token;
    TargetIndex target;
};

// Tested in this order: "AMD_64" names the Phenom file only because "AMD_64X2" comes first.
constexpr std::array<TargetToken, kTargetCount> kTargetTokens{{
    {"Penryn", kPenryn},
    {"Northwood", kNorthwood},
    {"Yonah", kYonah},
    {"Conroe", kConroe},
    {"AMD_64X2", kAmd64X2},
    {"AMD_64", kPhenom},
}};

std::optional<TargetIndex> TargetOfResultFile(std::string_view path) {
    for (const TargetToken& entry : kTargetTokens) {
        if (Contains(path, entry.token)) {
            return entry.target;
        }
    }
    return std::nullopt;
}

void LoadTargetFile(Workspace& workspace, const std::string& path) {
    const std::optional<TargetIndex> index = TargetOfResultFile(path);
    if (!index) {
        throw Error("Unknown benchmark file found: " + path);
    }
    Target& target = workspace.targets[*index];
    workspace.challengeVersion = LoadResultFile(workspace, path, target.table, target.cpuType);
    DetectColumnLayout(workspace, target.table, target.labels);
}

void LoadSizesFile(Workspace& workspace, const std::string& path) {
    if (!workspace.challengeName.empty() && !Contains(path, workspace.challengeName)) {
        throw Error("FunctionSizes file is for a wrong challenge");
    }
    LoadFunctionSizesFile(path, workspace.functionSizes, workspace.penaltyForSize);
}

// Loads every file of the folder that it recognises; true when one was a sizes file.
bool LoadFolder(Workspace& workspace, const std::string& folder) {
    bool sizesLoaded = false;
    for (const std::string& name : FindTextFiles(folder)) {
        const std::string path = JoinPath(folder, name);
        if (Contains(path, "Benchmark")) {
            LoadTargetFile(workspace, path);
        } else if (Contains(path, "FunctionSizes")) {
            LoadSizesFile(workspace, path);
            sizesLoaded = true;
        }
    }
    return sizesLoaded;
}

void OfferSizesTemplate(Workspace& workspace, Interaction& interaction, const std::string& folder) {
    if (!interaction.askYesNo("Info", std::string(kTemplateQuestion))) {
        return;
    }
    const std::string path =
        JoinPath(folder, workspace.challengeName + "_" + workspace.challengeVersion + "_FunctionSizes.txt");
    WriteFunctionSizesTemplate(workspace, path);
    LoadFunctionSizesFile(path, workspace.functionSizes, workspace.penaltyForSize);
}

}  // namespace

void ResetTargetTable(Table& table) {
    BlankTable(table);
    table.setColCount(0);
    table.setRowCount(0);
}

void BlankTable(Table& table) {
    for (int row = 0; row < table.rowCount(); ++row) {
        for (int col = 0; col < table.colCount(); ++col) {
            table.setCell(col, row, {});
        }
    }
}

void ComputeSpeedUpOverRTL(const Workspace& workspace, Target& target) {
    target.speedUpOverRtl.clear();
    target.speedUpOverRtl = SpeedUpOverRtl(target.table, target.table.colCount() - 1,
                                           LargerIsBetter(workspace), workspace.locale->decimalSeparator());
}

void LoadAll(Workspace& workspace, Interaction& interaction) {
    workspace.enabled.calcWinner = false;
    for (Target& target : workspace.targets) {
        ResetTargetTable(target.table);
    }
    BlankTable(workspace.blended);
    BlankTable(workspace.blendedSizePenalty);
    BlankTable(workspace.functionSizes);

    const std::string folder = workspace.settings.resultFolder;
    if (folder.empty()) {
        throw Error("No file path selected - please go to options and select one");
    }
    if (!LoadFolder(workspace, folder)) {
        OfferSizesTemplate(workspace, interaction, folder);
    }
    for (Target& target : workspace.targets) {
        ComputeSpeedUpOverRTL(workspace, target);
    }
    CheckFunctionSizesFile(workspace, interaction);
    workspace.challengeVersionEdit = workspace.challengeVersion;

    workspace.enabled.calculateBlendedSizePenalty = true;
    workspace.enabled.calculateBlended = true;
    workspace.enabled.calcWinner = true;
}

}  // namespace tallyforge
