// SPDX-License-Identifier: MIT
// Load All parses the folder's files at once, and on one thread one after the other; the batch
// run must give the same JSON document, exit code and messages both ways, also when a file
// fails part way, since the tables keep what was loaded before a failure.

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "chains/batch_run.h"
#include "chains/compare_rounds.h"
#include "chains/comparison_text.h"
#include "generated_challenge.h"
#include "support/test_files.h"
#include "support/test_locale.h"

namespace tallyforge {
namespace {

using testing::ReadFile;
using testing::TempFolder;

// What one batch run leaves behind to compare: the exit code, the JSON document read back from
// disk, and the messages.
struct Outcome {
    int exitCode;
    std::string json;
    std::string err;
};

Outcome RunWithThreads(const std::string& threads, BatchOptions options, const TempFolder& folder) {
    ::setenv("TALLYFORGE_THREADS", threads.c_str(), 1);
    options.jsonFile = folder.path() + "/workspace-" + threads + ".json";
    std::ostringstream err;
    const int exitCode = RunBatch(options, err);
    ::unsetenv("TALLYFORGE_THREADS");
    return {exitCode, ReadFile(*options.jsonFile), err.str()};
}

// Measures the run on one thread against the expected exit code, then the run on eight against the
// first. A wrong code in both therefore shows once, with the messages of the first run beside it.
void ExpectSameOnOneAndManyThreads(const BatchOptions& options, const TempFolder& folder, int exitCode) {
    const Outcome one = RunWithThreads("1", options, folder);
    const Outcome many = RunWithThreads("8", options, folder);
    EXPECT_EQ(one.exitCode, exitCode) << one.err;
    EXPECT_EQ(many.exitCode, one.exitCode);
    EXPECT_EQ(many.err, one.err);
    // Compared as a plain bool, so a difference does not print two whole documents.
    EXPECT_TRUE(many.json == one.json) << "the JSON documents differ";
}

// The options both tests start from. The workbook is switched off, as the comparison reads nothing
// but the JSON document, the exit code and the messages.
BatchOptions OptionsFor(const TempFolder& folder) {
    BatchOptions options;
    options.resultFolder = folder.path();
    options.authorsFile = folder.path() + "/Authors.Ini";
    options.writeWorkbook = false;
    return options;
}

TEST(ThreadCountTest, AGeneratedChallengeWithTheAnalysesGivesTheSameDocument) {
    TempFolder folder;
    WriteGeneratedChallenge(folder.path(), 3000);
    BatchOptions options = OptionsFor(folder);
    // The analyses are switched on for this test alone; the spoilt folders run with the plain
    // options.
    options.speedVersusSize = SpeedVersusSizeChoices{5, 0};
    options.functionsToRemove = true;
    options.subBenchWeights = true;
    ExpectSameOnOneAndManyThreads(options, folder, 0);
}

// The rankings are compared, and the comparison's table written, on several threads: rounds of
// more functions than one thread writes lines of the table at a time give the same table on one
// thread and on many.
TEST(ThreadCountTest, TheComparisonTableIsTheSameOnOneAndManyThreads) {
    constexpr int kFunctions = 34000;
    TempFolder earlier;
    TempFolder later;
    WriteGeneratedChallenge(earlier.path(), kFunctions);
    WriteGeneratedChallenge(later.path(), kFunctions, GeneratedRound::Later);
    const auto table = [&](const char* threads) {
        ::setenv("TALLYFORGE_THREADS", threads, 1);
        Workspace workspace;
        workspace.settings.resultFolder = later.path();
        workspace.settings.authorsFileName = later.path() + "/Authors.Ini";
        QuietInteraction quiet;
        LoadAndCompareRounds(workspace, earlier.path(), kDefaultNoisePercent, quiet, testing::kLocale);
        std::string text;
        WriteComparisonText(*workspace.comparison, [&text](std::string_view piece) { text += piece; });
        ::unsetenv("TALLYFORGE_THREADS");
        return text;
    };
    const std::string one = table("1");
    const std::string many = table("8");
    // Not EXPECT_EQ: the texts are too long to show their difference.
    const auto differs = std::mismatch(one.begin(), one.end(), many.begin(), many.end());
    EXPECT_TRUE(one == many) << "they differ from byte " << differs.first - one.begin();
    EXPECT_GT(std::count(one.begin(), one.end(), '\n'), kTargetCount * kFunctions)
        << "a line for every function of every target";
}

// One way to damage the example folder and the exit code that must follow. The first kind replaces
// a piece of an existing file, the second writes a whole file.
struct SpoiltFolder {
    const char* what;
    const char* file;
    const char* from;  // replaced by `to` in `file`, or empty to write `to` as the whole file
    const char* to;
    int exitCode;
};

// Failures part way through a file, between files, and a target loaded twice.
const SpoiltFolder kSpoiltFolders[] = {
    {"nine fields in the middle of a file", "Move_1.3_Benchmark_Conroe.txt", "Move_YV_SSE3_1\tc",
     "Move_YV_SSE3_1\tc\t1\t2\t3", 0},
    {"nine fields in the last line", "Move_1.3_Benchmark_Northwood.txt", "\r\nDone",
     "\r\nMove_ZZ_IA32\t1\t2\t3\t4\t5\t6\t7\t8\r\nDone", 1},
    {"a CPU line before the failing line", "Move_1.3_Benchmark_Yonah.txt", "\r\n\r\n",
     "\r\nCPU : Other (GenuineIntel)\r\nx\t1\t2\t3\t4\t5\t6\t7\t8\r\n", 1},
    {"an empty name in the sizes file", "Move_1.3_FunctionSizes.txt", "Move_RTL_Pas\t96", "\t\t96", 1},
    {"an empty size before the last field", "Move_1.3_FunctionSizes.txt", "Move_RTL_Pas\t96",
     "Move_RTL_Pas\t\t96", 1},
    {"no penalty line", "Move_1.3_FunctionSizes.txt", "PenaltyForSizeConstant", "Penalty", 1},
    {"a file of an unknown target", "Move_1.3_Benchmark_Dothan.txt", "", "Move_KRT_SSE2_3\t1\t2\r\n", 1},
    {"a second file for a target, failing", "Move_1.3_Benchmark_Penryn_2.txt", "",
     "CPU : Second (AuthenticAMD)\r\nMove_KRT_SSE2_3\tc\t1\t2\t3\t4\t5\t6\t7\r\nMove_YV_SSE2_2\t1\r\n", 1},
    {"a second file for a target, shorter", "Move_1.3_Benchmark_Penryn_2.txt", "",
     "CPU : Second (AuthenticAMD)\r\nMove_KRT_SSE2_3\t1\t2\t3\t4\t5\t6\t7\r\nMove_YV_SSE2_2\t1\t2\r\n", 1},
    {"a sizes file of another challenge", "Nove_1.3_FunctionSizes.txt", "", "PenaltyForSizeConstant\t2\r\n",
     1},
};

TEST(ThreadCountTest, SpoiltFoldersEndTheSameOnOneAndManyThreads) {
    for (const SpoiltFolder& spoilt : kSpoiltFolders) {
        SCOPED_TRACE(spoilt.what);
        // A new copy of the example for each case, so the damage of one does not reach the next.
        TempFolder folder;
        folder.copyExample();
        const std::string path = folder.path() + "/" + spoilt.file;
        // An empty `from` leaves the text empty, which leads to the branch that takes `to` as the
        // whole file. Otherwise the example's file is read and one piece of it is replaced.
        std::string text = std::string(spoilt.from).empty() ? std::string() : ReadFile(path);
        if (!text.empty()) {
            const size_t at = text.find(spoilt.from);
            // A piece that is no longer in the example ends the test here; without this the
            // replacement would have no valid position to start from.
            ASSERT_NE(at, std::string::npos);
            // Replaces the first occurrence only. In the first case "Move_YV_SSE3_1\tc" becomes
            // "Move_YV_SSE3_1\tc\t1\t2\t3", which pushes three more fields into that line.
            text.replace(at, std::string(spoilt.from).size(), spoilt.to);
        } else {
            text = spoilt.to;
        }
        folder.write(spoilt.file, text);
        ExpectSameOnOneAndManyThreads(OptionsFor(folder), folder, spoilt.exitCode);
    }
}

}  // namespace
}  // namespace tallyforge
