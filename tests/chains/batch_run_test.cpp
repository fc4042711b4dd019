#include "chains/batch_run.h"

#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>

#include "support/test_files.h"

namespace tallyforge {
namespace {

using testing::TempFolder;

class BatchRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.copyFrom(testing::SourcePath("examples/Move"));
        options.resultFolder = folder.path();
        options.authorsFile = folder.path() + "/Authors.Ini";
        options.jsonFile = folder.path() + "/workspace.json";
    }

    int run() { return RunBatch(options, out, err); }

    TempFolder folder;
    BatchOptions options;
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(BatchRunTest, WritesTheWorkbookAndSaysWhere) {
    ASSERT_EQ(run(), 0) << err.str();
    const std::string workbook = folder.path() + "/MoveBenchmark13.xls";
    EXPECT_TRUE(std::filesystem::exists(workbook));
    EXPECT_EQ(out.str(), "Workbook written to " + workbook + "\n");
    EXPECT_EQ(err.str(), "");
}

TEST_F(BatchRunTest, WorkbookFormatAndNoWorkbook) {
    options.format = WorkbookFormat::Xlsx;
    ASSERT_EQ(run(), 0) << err.str();
    EXPECT_TRUE(std::filesystem::exists(folder.path() + "/MoveBenchmark13.xlsx"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "/MoveBenchmark13.xls"));

    TempFolder other;
    other.copyFrom(testing::SourcePath("examples/Move"));
    options.resultFolder = other.path();
    options.writeWorkbook = false;
    out.str("");
    ASSERT_EQ(run(), 0) << err.str();
    EXPECT_FALSE(std::filesystem::exists(other.path() + "/MoveBenchmark13.xlsx"));
    EXPECT_EQ(out.str(), "");
}

TEST_F(BatchRunTest, AFailureExitsWithOneAndTheJsonCarriesTheMessage) {
    options.resultFolder.clear();
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(err.str(), "No file path selected - please go to options and select one\n");
    const std::string json = testing::ReadFile(*options.jsonFile);
    EXPECT_NE(json.find(",\"error\":\"No file path selected - please go to options and select one\"}"),
              std::string::npos)
        << json;
}

TEST_F(BatchRunTest, ListCheckDifferencesArePrintedAsAWarning) {
    const std::string sizesPath = folder.path() + "/Move_1.3_FunctionSizes.txt";
    std::string sizes = testing::ReadFile(sizesPath);
    const size_t line = sizes.find("Move_KRT_");
    ASSERT_NE(line, std::string::npos);
    const std::string name = sizes.substr(line, sizes.find('\t', line) - line);
    sizes.erase(line, sizes.find('\n', line) + 1 - line);
    folder.write("Move_1.3_FunctionSizes.txt", sizes);
    options.writeWorkbook = false;

    run();
    EXPECT_NE(err.str().find("warning: the function sizes file does not match the result files:\n"),
              std::string::npos)
        << err.str();
    EXPECT_NE(err.str().find("  " + name + "\tMissing\n"), std::string::npos) << err.str();
}

TEST_F(BatchRunTest, TheTemplateIsCreatedOnlyWhenAsked) {
    std::filesystem::remove(folder.path() + "/Move_1.3_FunctionSizes.txt");
    options.writeWorkbook = false;
    EXPECT_EQ(run(), 1) << "no sizes: the size-penalised ranking cannot run";
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "/Move_1.3_FunctionSizes.txt"));

    options.createTemplate = true;
    err.str("");
    EXPECT_EQ(run(), 0) << err.str();
    EXPECT_TRUE(std::filesystem::exists(folder.path() + "/Move_1.3_FunctionSizes.txt"));
}

}  // namespace
}  // namespace tallyforge
