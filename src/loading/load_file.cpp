// SPDX-License-Identifier: MIT
#include "loading/load_file.h"

#include "core/error.h"
#include "core/paths.h"
#include "core/text.h"
#include "loading/function_sizes.h"
#include "loading/result_file.h"

namespace tallyforge {

namespace {
bool IsTargetPage(int pageIndex) {
    return pageIndex >= 0 && pageIndex < kTargetCount;
}
}  // namespace

bool PageTakesFile(int pageIndex) {
    return IsTargetPage(pageIndex) || pageIndex == kFunctionSizesPage;
}

void LoadFile(Workspace& workspace, int pageIndex, const std::string& fileName, Interaction& interaction) {
    if (IsTargetPage(pageIndex)) {
        // Any target's file goes into the visible page; the version of the last Load All stays.
        // A file that fails changes nothing, so it is read into copies first.
        if (!Contains(FileNamePart(fileName), "Benchmark")) {
            throw Error(fileName + " is not a result file: its name does not contain \"Benchmark\"");
        }
        Target target = workspace.targets[pageIndex];
        Challenge challenge = workspace.challenge;
        LoadResultFile(fileName, target, challenge);
        DetectColumnLayout(target, challenge);
        workspace.targets[pageIndex] = std::move(target);
        workspace.challenge = std::move(challenge);
        MarkSpeedUpOutOfDate(workspace, static_cast<TargetIndex>(pageIndex));
    } else if (pageIndex == kFunctionSizesPage) {
        Table sizes = workspace.functionSizes;
        std::string penalty = workspace.rankings.penaltyForSize;
        LoadFunctionSizesFile(fileName, sizes, penalty);
        workspace.functionSizes = std::move(sizes);
        workspace.rankings.penaltyForSize = std::move(penalty);
        WarnOfPlaceholderSizes(workspace.functionSizes, fileName, interaction);
    } else {
        throw Error("Nothing to load for this page");
    }
    MarkChanged(workspace, Result::Tables);
}

}  // namespace tallyforge
