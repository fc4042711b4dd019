// SPDX-License-Identifier: MIT
#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "fuzz_targets.h"
#include "scratch.h"
#include "support/test_files.h"

namespace tallyforge {
namespace {

namespace fs = std::filesystem;
using fuzz::kFuzzTargets;

// Feeds every file of <folder>/<target>/ to that fuzz target and returns how many there were.
// A folder that names no target is a failure, so that no kept input is silently skipped.
size_t RunKeptInputs(const std::string& folder) {
    size_t count = 0;
    for (const auto& targetFolder : fs::directory_iterator(testing::SourcePath(folder))) {
        const std::string name = targetFolder.path().filename().string();
        const auto target = std::find_if(std::begin(kFuzzTargets), std::end(kFuzzTargets),
                                         [&name](const fuzz::FuzzTarget& t) { return t.name == name; });
        if (target == std::end(kFuzzTargets)) {
            ADD_FAILURE() << folder << "/" << name << " names no fuzz target";
            continue;
        }
        for (const auto& input : fs::directory_iterator(targetFolder.path())) {
            SCOPED_TRACE(folder + "/" + name + "/" + input.path().filename().string());
            ++count;
            try {
                target->run(testing::ReadFile(input.path().string()));
            } catch (const fuzz::Finding& finding) {
                ADD_FAILURE() << "finding: " << finding.what();
            } catch (const std::exception& error) {
                ADD_FAILURE() << "exception: " << error.what();
            }
        }
    }
    return count;
}

// Every input a fuzz target ever failed on, once its fault was mended, through the same entry
// point as under libFuzzer; and the hand-written seeds, which must pass from the start.
TEST(FuzzRegressionTest, KeptInputsPassTheirTargets) {
    EXPECT_GT(RunKeptInputs("fuzz/regressions"), 0u);
    EXPECT_GT(RunKeptInputs("fuzz/seeds"), 0u);
}

}  // namespace
}  // namespace tallyforge
