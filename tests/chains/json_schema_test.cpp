// SPDX-License-Identifier: MIT
#include <filesystem>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "chains/batch_run.h"
#include "core/version.h"
#include "support/gcc_string_restrict.h"
#include "support/process.h"
#include "support/test_files.h"

namespace tallyforge {
namespace {

using testing::TempFolder;

// Debian's python3-jsonschema lives with the system interpreter, not with one found on PATH.
constexpr const char* kPython = "/usr/bin/python3";

// Runs the validation script on the schema and one document. The tests rely on exit code 0 for a
// valid document, and on 1 with the offending key named in the error output for a refused one.
testing::ProcessResult Validate(const std::string& document) {
    return testing::RunProcess(
        {kPython, testing::SourcePath("tests/chains/validate_json.py"), TALLYFORGE_RESULTS_SCHEMA, document});
}

// The path of the batch run's JSON document of the challenge in `folder`.
std::string BatchJson(const TempFolder& folder, BatchOptions options, int exitCode) {
    // `options` is a copy, so the caller's analysis choices are kept while the paths and the
    // workbook switch are set here.
    options.resultFolder = folder.path();
    options.authorsFile = folder.path() + "/Authors.Ini";
    options.writeWorkbook = false;
    options.jsonFile = folder.path() + "/workspace.json";
    std::ostringstream err;
    // EXPECT, because gtest's ASSERT macros need a function that returns void. After a wrong exit
    // code the path is still returned and the caller goes on.
    EXPECT_EQ(RunBatch(options, err), exitCode) << err.str();
    return *options.jsonFile;
}

TEST(JsonSchemaTest, TheDocumentsOfARunAFailedRunAndEveryAnalysisAreValid) {
    struct Case {
        const char* name;
        bool analyses;
        bool withoutSizes;  // fails at the size penalty constant
        int exitCode;
        const char* holds;  // a key that shows the case is what it says
    };
    for (const Case& c : {Case{"the example", false, false, 0, "\"points\""},
                          Case{"every analysis", true, false, 0, "\"summaryRecords\""},
                          Case{"a failed run", true, true, 1, "\"errorWhere\""}}) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        folder.copyExample();
        if (c.withoutSizes) {
            // Removed before the run, so that the run itself fails. It must still write a
            // document, which has to be valid too.
            std::filesystem::remove(folder.path() + "/Move_1.3_FunctionSizes.txt");
        }
        BatchOptions options;
        if (c.analyses) {
            options.speedVersusSize = SpeedVersusSizeChoices{};
            options.functionsToRemove = true;
            options.subBenchWeights = true;
        }
        const std::string document = BatchJson(folder, options, c.exitCode);
        const std::string json = testing::ReadFile(document);
        // Validity alone would not show that the run took the intended path, so a key that belongs
        // to the case is looked for first.
        EXPECT_NE(json.find(c.holds), std::string::npos);
        const testing::ProcessResult result = Validate(document);
        EXPECT_EQ(result.exitCode, 0) << result.err;
    }
}

TEST(JsonSchemaTest, TheDocumentOfAComparisonIsValid) {
    TempFolder out;
    BatchOptions options;
    options.resultFolder = testing::TestData("compare/move_new");
    options.compareWith = testing::TestData("compare/move_old");
    // The result folder here is checked-in test data, and a workbook would be written into it; the
    // JSON goes to a temporary folder for the same reason.
    options.writeWorkbook = false;
    options.jsonFile = out.path() + "/workspace.json";
    std::ostringstream err;
    ASSERT_EQ(RunBatch(options, err), 0) << err.str();
    EXPECT_NE(testing::ReadFile(*options.jsonFile).find("\"comparison\""), std::string::npos);
    const testing::ProcessResult result = Validate(*options.jsonFile);
    EXPECT_EQ(result.exitCode, 0) << result.err;
}

// Every key is named by the schema: a document with one renamed, at any depth, is refused.
TEST(JsonSchemaTest, ADocumentWithAKeyRenamedIsRefused) {
    TempFolder folder;
    folder.copyExample();
    BatchOptions options;
    // The analyses are switched on so that their keys are in the document to be renamed.
    options.speedVersusSize = SpeedVersusSizeChoices{};
    options.functionsToRemove = true;
    options.subBenchWeights = true;
    const std::string json = testing::ReadFile(BatchJson(folder, options, 0));
    for (const std::string key :
         {"winners", "cpuType", "speedUpOverRtl", "relativeSpeed", "functionsToKeep"}) {
        SCOPED_TRACE(key);
        TALLYFORGE_GCC_STRING_RESTRICT_BEGIN
        std::string renamed = json;
        // The quotes and the colon make this match a key and not a value of the same text. It
        // relies on the JSON having no space before the colon.
        const size_t at = renamed.find("\"" + key + "\":");
        ASSERT_NE(at, std::string::npos);
        // `at` is the opening quote, so the "s" lands just before the closing one: for "winners"
        // found at 10, it goes in at 10 + 1 + 7 = 18 and gives "winnerss".
        renamed.insert(at + 1 + key.size(), "s");
        const testing::ProcessResult result = Validate(folder.write("renamed.json", renamed));
        EXPECT_EQ(result.exitCode, 1) << result.err;
        // Python also exits with 1 on an uncaught exception, so the exit code needs the renamed
        // key in the message beside it to show a refusal by the schema.
        EXPECT_NE(result.err.find(key + "s"), std::string::npos) << result.err;
        TALLYFORGE_GCC_STRING_RESTRICT_END
    }
}

// The document names the schema it follows by the schema's own `$id`.
TEST(JsonSchemaTest, TheDocumentNamesTheSchemaById) {
    const std::string schema = testing::ReadFile(TALLYFORGE_RESULTS_SCHEMA);
    // The schema is searched as plain text, so this depends on the single space after the colon in
    // the schema file.
    EXPECT_NE(schema.find("\"$id\": \"" + std::string(kResultsSchemaId) + "\""), std::string::npos);
}

}  // namespace
}  // namespace tallyforge
