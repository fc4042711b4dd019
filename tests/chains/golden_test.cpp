// SPDX-License-Identifier: MIT
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "chains/batch_run.h"
#include "support/test_files.h"

namespace tallyforge {
namespace {

using testing::TempFolder;

// Where two texts first differ, with some of each around it.
std::string FirstDifference(const std::string& expected, const std::string& actual) {
    size_t at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) {
        ++at;
    }
    const size_t from = at < 60 ? 0 : at - 60;
    return "first difference at byte " + std::to_string(at) + "\n  golden: ..." + expected.substr(from, 160) +
           "\n  now:    ..." + actual.substr(from, 160);
}

// The batch run of the example challenge with `options` against the checked-in JSON of
// tests/data/golden/`name`. After a deliberate change, refresh the golden files with
//   TALLYFORGE_REFRESH_GOLDEN=1 build/tests/chains/chains_tests --gtest_filter='GoldenTest.*'
void ExpectGolden(BatchOptions options, const std::string& name) {
    TempFolder folder;
    folder.copyExample();
    options.resultFolder = folder.path();
    options.authorsFile = folder.path() + "/Authors.Ini";
    options.jsonFile = folder.path() + "/workspace.json";
    std::ostringstream err;
    ASSERT_EQ(RunBatch(options, err), 0) << err.str();
    EXPECT_EQ(err.str(), "tallyforge: Workbook written to " + folder.path() + "/MoveBenchmark13.xls\n");

    const std::string json = testing::ReadFile(*options.jsonFile);
    const std::string golden = testing::TestData("golden/" + name);
    if (std::getenv("TALLYFORGE_REFRESH_GOLDEN") != nullptr) {
        std::ofstream(golden, std::ios::binary) << json;
        GTEST_SKIP() << "refreshed " << golden;
    }
    const std::string expected = testing::ReadFile(golden);
    EXPECT_TRUE(json == expected) << FirstDifference(expected, json);
}

// The whole pipeline, pinned: every table and field of the batch run's JSON.
TEST(GoldenTest, TheExampleChallengeGivesTheCheckedInWorkspace) {
    ExpectGolden(BatchOptions(), "Move.json");
}

// The three analyses after Do All, in the order of their pages; the functions to remove come
// from the challenge's size-penalised ranking, which the speed-versus-size table leaves as it was.
TEST(GoldenTest, TheExampleChallengeWithTheAnalysesGivesTheCheckedInWorkspace) {
    BatchOptions options;
    options.speedVersusSize = SpeedVersusSizeChoices{};  // IA32:All
    options.functionsToRemove = true;
    options.subBenchWeights = true;
    ExpectGolden(options, "MoveAnalyses.json");
}

}  // namespace
}  // namespace tallyforge
