// SPDX-License-Identifier: MIT
// The program keeps the bytes of the paths it is given, whatever they are.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/process.h"
#include "support/test_files.h"

namespace tallyforge {
namespace {

// A folder whose name is not UTF-8 is opened by its own bytes, and a message shows those bytes
// escaped.
TEST(PathsTest, AFolderNameThatIsNoUtf8IsOpenedAndShownEscaped) {
    testing::TempFolder folder;
    const std::string results = folder.path() + "/Runs \xFF\xFE";
    std::filesystem::create_directory(results);
    testing::TempFolder example;
    example.copyExample();
    for (const auto& entry : std::filesystem::directory_iterator(example.path())) {
        std::filesystem::copy(entry.path(), results + "/" + entry.path().filename().string());
    }
    const testing::ProcessResult loaded =
        testing::RunProcess({TALLYFORGE_PROGRAM, "--batch", results, "--authors", results + "/Authors.Ini",
                             "--json", results + "/out.json"});
    EXPECT_EQ(loaded.exitCode, 0) << loaded.err;
    EXPECT_TRUE(std::filesystem::exists(results + "/MoveBenchmark13.xls"));
    EXPECT_TRUE(std::filesystem::exists(results + "/out.json"));

    const testing::ProcessResult missing =
        testing::RunProcess({TALLYFORGE_PROGRAM, "--batch", folder.path() + "/Gone \xFF", "--no-workbook"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err, "tallyforge: Folder " + folder.path() + "/Gone \\xFF does not exist\n");
}

}  // namespace
}  // namespace tallyforge
