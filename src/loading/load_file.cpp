#include "loading/load_file.h"

#include "core/error.h"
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

void LoadFile(Workspace& workspace, int pageIndex, const std::string& fileName) {
    if (IsTargetPage(pageIndex)) {
        // Any target's file goes into the visible page; the version of the last Load All stays.
        Target& target = workspace.targets[pageIndex];
        LoadResultFile(fileName, target, workspace.challenge);
        DetectColumnLayout(target, workspace.challenge);
    } else if (pageIndex == kFunctionSizesPage) {
        LoadFunctionSizesFile(fileName, workspace.functionSizes, workspace.rankings.penaltyForSize);
    } else {
        throw Error("Nothing to load for this page");
    }
}

}  // namespace tallyforge
