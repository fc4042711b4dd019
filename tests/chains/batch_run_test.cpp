// SPDX-License-Identifier: MIT
#include "chains/batch_run.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "core/error.h"
#include "core/output_lock.h"
#include "core/paths.h"
#include "support/test_files.h"

namespace tallyforge {
namespace {

using testing::Count;
using testing::TempFolder;

// Runs whole batch runs over real folders and judges them by exit code, messages and the files
// they leave. Two fixtures prepare the options, one for scoring a copy of the example and one for
// comparing two rounds; a test changes a few fields and then calls `run()`, often more than once.
// Options, folders and the message stream last for the whole test, so `err` must be cleared or
// known to be empty before a later run's exact text is checked. The JSON is used to look into a
// run's results, and it is written after failures as well.
class BatchRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.copyExample();
        options.resultFolder = folder.path();
        options.authorsFile = folder.path() + "/Authors.Ini";
        // This path does not follow `resultFolder`: a test that switches to another result folder
        // still finds its JSON here unless it changes this option too.
        options.jsonFile = folder.path() + "/workspace.json";
    }

    // Returns the exit code and adds the messages to whatever `err` already holds.
    int run() { return RunBatch(options, err); }

    TempFolder folder;
    BatchOptions options;
    std::ostringstream err;
};

TEST_F(BatchRunTest, WritesTheWorkbookAndSaysWhere) {
    ASSERT_EQ(run(), 0) << err.str();
    const std::string workbook = folder.path() + "/MoveBenchmark13.xls";
    EXPECT_TRUE(std::filesystem::exists(workbook));
    EXPECT_EQ(err.str(), "tallyforge: Workbook written to " + workbook + "\n");

    // The second run writes over the first workbook; with `quiet` set, even the note saying where
    // it went is dropped.
    options.quiet = true;
    err.str("");
    ASSERT_EQ(run(), 0) << err.str();
    EXPECT_EQ(err.str(), "");
}

TEST_F(BatchRunTest, AnOutputFileTakesTheWorkbookInsteadOfTheFolder) {
    TempFolder elsewhere;
    // The name and the format are separate options, so both are set to agree.
    options.workbookFile = elsewhere.path() + "/Scores.xlsx";
    options.format = WorkbookFormat::Xlsx;
    ASSERT_EQ(run(), 0) << err.str();
    EXPECT_EQ(err.str(), "tallyforge: Workbook written to " + options.workbookFile + "\n");
    // An .xlsx file is a ZIP archive, and those begin with the letters PK.
    EXPECT_EQ(testing::ReadFile(options.workbookFile).substr(0, 2), "PK");
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "/MoveBenchmark13.xlsx"));

    // Kept for comparison with what is there after the failing run below, which still has this
    // path as its output.
    const std::string written = testing::ReadFile(options.workbookFile);
    // A folder without any result files makes the next run fail.
    TempFolder empty;
    options.resultFolder = empty.path();
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(testing::ReadFile(options.workbookFile), written) << "a failed run keeps the older workbook";
}

TEST_F(BatchRunTest, WorkbookFormatAndNoWorkbook) {
    options.format = WorkbookFormat::Xlsx;
    ASSERT_EQ(run(), 0) << err.str();
    EXPECT_TRUE(std::filesystem::exists(folder.path() + "/MoveBenchmark13.xlsx"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "/MoveBenchmark13.xls"));

    // A second copy of the example is needed because the first folder already holds a workbook
    // from the run above, which would hide whether this run wrote one.
    TempFolder other;
    other.copyExample();
    options.resultFolder = other.path();
    options.writeWorkbook = false;
    err.str("");
    ASSERT_EQ(run(), 0) << err.str();
    EXPECT_FALSE(std::filesystem::exists(other.path() + "/MoveBenchmark13.xlsx"));
    // With no workbook there is no note about it either, so a run without warnings prints nothing.
    EXPECT_EQ(err.str(), "");
}

TEST_F(BatchRunTest, AFailureExitsWithOneAndTheJsonCarriesTheMessage) {
    // Only the result folder is emptied. The JSON path still points into the fixture's folder, so
    // the failed run has somewhere to report.
    options.resultFolder.clear();
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(err.str(), "tallyforge: No file path selected - please go to options and select one\n");
    const std::string json = testing::ReadFile(*options.jsonFile);
    // The closing brace in the search text pins the error as the last key of the document.
    EXPECT_NE(json.find(",\"error\":\"No file path selected - please go to options and select one\"}"),
              std::string::npos)
        << json;
}

// The user named the file, so a file without authors stops the run before the workbook.
TEST_F(BatchRunTest, ANamedAuthorsFileWithoutAuthorsFailsTheRun) {
    // Replaces the folder's good authors file with one that has an initials line but no section
    // header.
    const std::string garbled = folder.write("Authors.Ini", "Initials1=KRT\n");
    options.authorsFileNamed = true;
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(err.str(), "tallyforge: The authors file " + garbled + " holds no [Authors] section\n");
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "/MoveBenchmark13.xls"));

    // The same file is now only a warning: the run goes on, gives no author points and still
    // writes its workbook. The exact text also fixes the order, warning first and note last.
    options.authorsFileNamed = false;
    err.str("");
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(err.str(), "tallyforge: warning: The authors file " + garbled +
                             " holds no [Authors] section: no author gets points\n" +
                             "tallyforge: Workbook written to " + folder.path() + "/MoveBenchmark13.xls\n");
}

// Two runs on one folder at once: the second waits for the first, saying so, and then writes
// all of its own outputs.
void ExpectARunWaitsWhileLocked(const std::string& lockedFolder, const std::function<int()>& run,
                                const std::ostringstream& err) {
    // The child uses this pipe to tell the parent that it holds the lock.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t first = ::fork();
    // The child takes the lock, sends its byte, holds on for 100 ms and leaves by `_exit`, which
    // runs no destructors. Its copies of the test's objects are thus not torn down, and the lock
    // ends with the process.
    if (first == 0) {
        // The callback is for reporting a wait; the child is the first to lock the folder and has
        // nothing to report.
        const OutputLock lock({lockedFolder}, [](const std::string&) {});
        ::write(ready[1], "x", 1);
        ::usleep(100'000);
        ::_exit(0);
    }
    char byte = 0;
    // Blocks until the child has the lock. Without this the run could get there first and never
    // have to wait.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    EXPECT_EQ(run(), 0);
    // `rfind` with position 0 only matches at the start, so the waiting line must be the first
    // thing in `err`. The caller has to pass the stream that `run` writes to, still empty.
    EXPECT_EQ(
        err.str().rfind("tallyforge: Waiting for another run that writes to " + lockedFolder + " ...\n", 0),
        0u)
        << err.str();
    ::waitpid(first, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST_F(BatchRunTest, ASecondRunOnTheFolderWaitsAndSaysSo) {
    ExpectARunWaitsWhileLocked(
        folder.path(), [this] { return run(); }, err);
}

TEST_F(BatchRunTest, ARunWaitsForTheFolderOfItsResultsPage) {
    TempFolder pages;
    options.writeWorkbook = false;
    // With the workbook and the JSON off, the page is the only output left, so the wait can only
    // come from the page's folder and not from the result folder.
    options.jsonFile.reset();
    options.htmlFile = pages.path() + "/results.html";
    ExpectARunWaitsWhileLocked(
        pages.path(), [this] { return run(); }, err);
}

TEST_F(BatchRunTest, ListCheckDifferencesArePrintedAsAWarning) {
    const std::string sizesPath = folder.path() + "/Move_1.3_FunctionSizes.txt";
    std::string sizes = testing::ReadFile(sizesPath);
    // Picks the first function with this prefix, whichever it is, so the test does not depend on a
    // full name from the example.
    const size_t line = sizes.find("Move_KRT_");
    ASSERT_NE(line, std::string::npos);
    // The name runs from the start of the line up to the tab before the size.
    const std::string name = sizes.substr(line, sizes.find('\t', line) - line);
    // Removes the line together with its newline: the + 1 takes in the newline, and subtracting
    // `line` turns the end position into a length.
    sizes.erase(line, sizes.find('\n', line) + 1 - line);
    folder.write("Move_1.3_FunctionSizes.txt", sizes);
    options.writeWorkbook = false;

    // The exit code is left unchecked; this test is only about the warning.
    run();
    EXPECT_NE(
        err.str().find("tallyforge: warning: the function sizes file does not match the result files:\n"),
        std::string::npos)
        << err.str();
    EXPECT_NE(err.str().find("  " + name + "\tMissing\n"), std::string::npos) << err.str();
}

// Sizes for `count` functions that no result file has: as many "Remove" lines.
void WriteSizesOfUnknownFunctions(TempFolder& folder, int count) {
    const std::string path = folder.path() + "/Move_1.3_FunctionSizes.txt";
    std::string sizes = testing::ReadFile(path);
    for (int i = 0; i < count; ++i) {
        // Counting from 100 keeps the numbers at three digits, so the names sort as text in the
        // same order as by number. With 20 functions the last is Move_XYZ_IA32_119.
        sizes += "Move_XYZ_IA32_" + std::to_string(100 + i) + "\t10\r\n";
    }
    folder.write("Move_1.3_FunctionSizes.txt", sizes);
}

TEST_F(BatchRunTest, ALongListCheckShowsItsFirstLinesAndTheJsonAll) {
    struct Case {
        int lines;
        bool json;
        // The text that `err` must end with.
        std::string last;
    };
    // The first case sits exactly at the limit and must end with a real entry, not a "more" line.
    // The others go over it by 5 and by 1, and the hint depends on whether this run writes a JSON
    // file.
    const Case cases[] = {
        {kListCheckLinesShown, true, "  Move_XYZ_IA32_119\tRemove\n"},
        {kListCheckLinesShown + 5, true, "  ... and 5 more (the JSON holds all of them)\n"},
        {kListCheckLinesShown + 1, false, "  ... and 1 more (--json FILE holds all of them)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        // The helper appends to the sizes file, so reusing one folder would add up the lines of
        // all the cases.
        TempFolder challenge;
        challenge.copyExample();
        WriteSizesOfUnknownFunctions(challenge, c.lines);
        options.resultFolder = challenge.path();
        options.writeWorkbook = false;
        // `options` is shared by the cases, so the path is cleared first and set again only where
        // the case wants a JSON file.
        options.jsonFile.reset();
        if (c.json) {
            options.jsonFile = challenge.path() + "/workspace.json";
        }
        err.str("");
        ASSERT_EQ(run(), 0) << err.str();
        EXPECT_EQ(Count(err.str(), "\tRemove\n"), size_t{kListCheckLinesShown}) << err.str();
        // Compares only the tail, as long as the expected text: nothing may follow it.
        EXPECT_EQ(err.str().substr(err.str().size() - c.last.size()), c.last) << err.str();
        if (c.json) {
            // The tab is escaped inside a JSON string, so the search text holds a backslash and a
            // t. The count is the full number of lines, not the number shown.
            EXPECT_EQ(Count(testing::ReadFile(*options.jsonFile), "\\tRemove\""), size_t(c.lines));
        }
    }
}

TEST_F(BatchRunTest, QuietDropsTheWarningsButNotTheErrors) {
    // One unknown function and the missing authors file give the run two things to warn about.
    WriteSizesOfUnknownFunctions(folder, 1);
    std::filesystem::remove(options.authorsFile);  // the result folder's, where it is looked for first
    options.quiet = true;
    // A terminal would normally get the progress line; `quiet` has to suppress that too.
    options.errIsTerminal = true;
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(err.str(), "");
    // The list check is still made and stored; only its printing is dropped.
    EXPECT_NE(testing::ReadFile(*options.jsonFile).find("\\tRemove\""), std::string::npos);

    // `err` was just found empty, so the exact comparison below covers this run alone.
    options.resultFolder.clear();
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(err.str(), "tallyforge: No file path selected - please go to options and select one\n");
}

// On a terminal, one line says what the run is doing, and it is gone when the run is; a
// warning clears it first. Elsewhere none is written.
TEST_F(BatchRunTest, AProgressLineShowsOnATerminalOnly) {
    options.errIsTerminal = true;
    ASSERT_EQ(run(), 0);
    const std::string note = "tallyforge: Workbook written to " + folder.path() + "/MoveBenchmark13.xls\n";
    // A carriage return goes back to the start of the line and ESC [ K erases to its end, so each
    // stage overwrites the one before. The first stage has to be the very start of the output.
    EXPECT_EQ(err.str().rfind("\rLoading Phenom 0/7\x1b[K", 0), 0u) << err.str();
    // The 4 is the length of the clearing sequence: the carriage return, ESC, the bracket and K.
    // It has to stand directly before the note, or the note would be printed behind a progress
    // text.
    EXPECT_EQ(err.str().substr(err.str().size() - note.size() - 4), "\r\x1b[K" + note) << err.str();

    std::filesystem::remove(options.authorsFile);  // the result folder's, where it is looked for first
    err.str("");
    ASSERT_EQ(run(), 0);
    // The first erase ends a progress line; the return and second erase wipe that line before the
    // warning is printed.
    EXPECT_NE(err.str().find("\x1b[K\r\x1b[Ktallyforge: warning: "), std::string::npos) << err.str();
    EXPECT_EQ(Count(err.str(), "warning: "), 1u);

    // The authors file is still missing, so this run has a warning to print, which now has to open
    // the output with no clearing sequence before it.
    options.errIsTerminal = false;
    err.str("");
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(err.str().find('\r'), std::string::npos);
    EXPECT_EQ(err.str().rfind("tallyforge: warning: ", 0), 0u) << err.str();
}

// A workbook format too small for the loaded result files is refused before the scoring: the
// JSON, written after a failure too, holds the targets' functions but no ranking of them.
TEST_F(BatchRunTest, AnXlsWorkbookTooSmallForTheFilesIsRefusedBeforeScoring) {
    // Adds 65,536 functions, which alone is as many rows as an .xls sheet holds. The 65,573 in the
    // message is 37 more, so the limit is passed whatever the exact layout of the sheet.
    std::string rows;
    std::string sizes;
    for (int i = 0; i < 65536; ++i) {
        const std::string name = "Move_Extra_" + std::to_string(i);
        rows += name + "\tc\t1\t2\t3\t4\r\n";
        // Each added function also gets a size, so the result files and the sizes file still agree
        // about them.
        sizes += name + "\t10\r\n";
    }
    // Rewrites files that are already there and adds no new names to the folder while it is being
    // listed. Result files get the rows, the sizes file gets the sizes, and other files are left
    // alone.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        const std::string name = entry.path().filename().string();
        const bool results = name.find("_Benchmark_") != std::string::npos;
        if (results || name.find("FunctionSizes") != std::string::npos) {
            folder.write(name, testing::ReadFile(entry.path().string()) + (results ? rows : sizes));
        }
    }
    options.format = WorkbookFormat::Xls;
    EXPECT_EQ(run(), 1);
    EXPECT_NE(err.str().find(".xls format holds at most 65,536 rows on a sheet, but this challenge needs "
                             "65,573; the .xlsx format holds it"),
              std::string::npos)
        << err.str();
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "/MoveBenchmark13.xls"));
    const std::string json = testing::ReadFile(*options.jsonFile);
    // If the scoring had run, its rankings would add more occurrences of this name and the count
    // would be higher.
    EXPECT_EQ(Count(json, "\"Move_KRT_SSSE3_1\""), 7u)
        << "in the targets' and the sizes' tables, in no ranking";
}

// With a clock past the interval at every look, the line shows every stage: each writing
// stage names what it writes.
TEST_F(BatchRunTest, TheProgressLineNamesEachWritingStage) {
    // Each look at the clock adds one second, so time moves on however fast the run is. The
    // counter is atomic, so looks from different threads would still be counted one by one.
    std::atomic<int> ticks{0};
    options.progressClock = [&ticks] {
        return std::chrono::steady_clock::time_point(std::chrono::seconds(++ticks));
    };
    options.errIsTerminal = true;
    options.htmlFile = folder.path() + "/results.html";
    ASSERT_EQ(run(), 0) << err.str();
    std::vector<std::string> stages;
    // Takes the text between each carriage return and the next erase sequence as one stage name.
    for (size_t at = err.str().find('\r'); at != std::string::npos; at = err.str().find('\r', at + 1)) {
        const size_t end = err.str().find("\x1b[K", at);
        // In a bare clear the erase follows the return directly, so `end` equals `at + 1` and
        // there is no name to keep.
        if (end > at + 1) {
            stages.push_back(err.str().substr(at + 1, end - at - 1));
        }
    }
    // The stages up to this one depend on loading and scoring; the comparison starts after it.
    const auto after = std::find(stages.begin(), stages.end(), "Giving points");
    ASSERT_NE(after, stages.end()) << err.str();
    std::vector<std::string> writing{"Writing the workbook"};
    for (int sheet = 1; sheet <= 9; ++sheet) {
        writing.push_back("Writing the workbook, sheet " + std::to_string(sheet) + " of 9");
    }
    // The page and the JSON come after the workbook has been saved, with the JSON last.
    writing.insert(writing.end(), {"Saving the workbook", "Writing the page", "Writing the JSON"});
    // The whole rest of the list is compared, so a missing, repeated or extra stage fails the
    // test.
    EXPECT_EQ(std::vector<std::string>(after + 1, stages.end()), writing);
}

TEST_F(BatchRunTest, TheTemplateIsCreatedOnlyWhenAsked) {
    std::filesystem::remove(folder.path() + "/Move_1.3_FunctionSizes.txt");
    options.writeWorkbook = false;
    // The failed run must not leave a template behind either, as it was not asked for.
    EXPECT_EQ(run(), 1) << "no sizes: the size-penalised ranking cannot run";
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "/Move_1.3_FunctionSizes.txt"));

    // The same folder now succeeds in one run, which writes the template and goes on with its
    // sizes.
    options.createTemplate = true;
    err.str("");
    EXPECT_EQ(run(), 0) << err.str();
    EXPECT_TRUE(std::filesystem::exists(folder.path() + "/Move_1.3_FunctionSizes.txt"));
}

// A target without a file and the template's placeholder sizes are said on every run that has
// them, and the run goes on to its workbook.
TEST_F(BatchRunTest, TheWarningsOfTheInputsAreSaidOnEveryRun) {
    // Takes away one target's result file; with the sizes file gone too, both warnings have a
    // cause.
    std::filesystem::remove(folder.path() + "/Move_1.3_Benchmark_Conroe.txt");
    const std::string sizes = folder.path() + "/Move_1.3_FunctionSizes.txt";
    std::filesystem::remove(sizes);
    // Stays on for both passes. The second pass finds the template already there and must still
    // recognise its sizes as placeholders.
    options.createTemplate = true;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "the run that writes the template" : "a later run");
        err.str("");
        // The loop counter hides the fixture's method of the same name, hence `this->`.
        EXPECT_EQ(this->run(), 0);
        EXPECT_NE(err.str().find("warning: The folder " + folder.path() + " has no result file for Conroe: "),
                  std::string::npos)
            << err.str();
        EXPECT_NE(err.str().find("warning: The sizes in " + sizes + " are the template's placeholders: "),
                  std::string::npos)
            << err.str();
        EXPECT_TRUE(std::filesystem::exists(folder.path() + "/MoveBenchmark13.xls"));
    }
}

TEST_F(BatchRunTest, TheAnalysesRunAfterDoAllAndTheirKeysComeOnlyWhenAsked) {
    // First a run with no analysis asked for: none of their keys may appear, not even with an
    // empty value.
    ASSERT_EQ(run(), 0) << err.str();
    for (const char* key : {"speedVersusSize", "functionsToKeep", "functionsToRemove", "subBenchWeights"}) {
        EXPECT_EQ(testing::ReadFile(*options.jsonFile).find(key), std::string::npos) << key;
    }

    options.speedVersusSize = SpeedVersusSizeChoices{5, 1};  // SSE2:KRT
    options.functionsToRemove = true;
    err.str("");
    ASSERT_EQ(run(), 0) << err.str();
    EXPECT_EQ(err.str(), "tallyforge: Workbook written to " + folder.path() + "/MoveBenchmark13.xls\n");
    const std::string json = testing::ReadFile(*options.jsonFile);
    const std::string summary =
        "\"speedVersusSize\":{\"columns\":[\"Size Penalty\",\"RTL Replacement Winner\",\"Size\",\"Speed\","
        "\"Relative Speed\"],\"table\":[[\"0\",\"Move_KRT_SSE2_3_a\",\"356\",\"5888\",\"100\"],";
    // Where the analysis begins in the document; the cut further down starts here.
    const size_t summaryAt = json.find(summary);
    ASSERT_NE(summaryAt, std::string::npos) << json;
    // The summary joins neighbouring penalties that have the same winner: 0 to 2, 3 to 13, then 14
    // alone. Relative speed is a percentage of the first winner's speed: 5734 of 5888 gives 97,
    // and 3966 of 5888 gives 67.
    EXPECT_NE(
        json.find(
            "\"summary\":[\"SizePenalty\\tWinnerFunction\\tSize\\tSpeed\\tRelativeSpeed\","
            "\"0-2\\tMove_KRT_SSE2_3_a\\t356\\t5888\\t100\",\"3-13\\tMove_KRT_SSE2_3_b\\t298\\t5734\\t97\","
            "\"14-14\\tMove_KRT_IA32_4\\t164\\t3966\\t67\"],\"summaryRecords\":[{\"firstPenalty\":0,"
            "\"lastPenalty\":2,"
            "\"winner\":\"Move_KRT_SSE2_3_a\",\"size\":356,\"speed\":5888,\"relativeSpeed\":100},"),
        std::string::npos)
        << json;
    // Asking for the functions to remove brings the list of functions to keep as well, directly
    // after the speed-versus-size object.
    EXPECT_NE(json.find("\"relativeSpeed\":67}]},\"functionsToKeep\":[\"Move_BZS_IA32Ext_1\","),
              std::string::npos)
        << json;
    EXPECT_EQ(json.find("subBenchWeights"), std::string::npos);

    // The analysis ranked on its own: without it, the document is the same but for its key.
    options.speedVersusSize.reset();
    ASSERT_EQ(run(), 0) << err.str();
    const std::string withoutAnalysis = testing::ReadFile(*options.jsonFile);
    // The first "]}," after the start closes the analysis object, since the arrays inside it end
    // differently. Adding 3 takes the bracket, brace and comma along, so the remaining text still
    // joins up.
    const size_t summaryEnd = json.find("]},", summaryAt) + 3;
    // Any trace of the analysis in the normal rankings or settings would make the two texts
    // differ.
    EXPECT_EQ(json.substr(0, summaryAt) + json.substr(summaryEnd), withoutAnalysis);
    // Both searches must hit the same place: the first size penalty in the document still has the
    // value 2, not one that the analysis tried on its way.
    EXPECT_EQ(json.find("\"penaltyForSize\":\"2\""), json.find("\"penaltyForSize\""));
}

TEST_F(BatchRunTest, AFailingAnalysisExitsWithOneAfterTheWorkbook) {
    options.speedVersusSize = SpeedVersusSizeChoices{1, 9};  // IA32:ZIV, who has no function here
    // Asks for a second analysis after the failing one, to show that the failure stops it.
    options.subBenchWeights = true;
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(err.str(), "tallyforge: No function matches the chosen instruction set and author\n");
    // The workbook is written before the analyses, so it survives their failure.
    EXPECT_TRUE(std::filesystem::exists(folder.path() + "/MoveBenchmark13.xls"));
    const std::string json = testing::ReadFile(*options.jsonFile);
    // The key is there because it was asked for, but its first cells are empty.
    EXPECT_NE(json.find("\"subBenchWeights\":[[\"\",\"\"],"), std::string::npos) << "not run: " << json;
    EXPECT_NE(json.find(",\"error\":\"No function matches the chosen instruction set and author\"}"),
              std::string::npos);
}

TEST_F(BatchRunTest, AJsonFileThatCannotBeWrittenSaysWhy) {
    // Nothing creates the folder "missing", so the JSON cannot be written even though everything
    // before it succeeds.
    options.jsonFile = folder.path() + "/missing/workspace.json";
    options.writeWorkbook = false;
    EXPECT_EQ(run(), 1);
    EXPECT_NE(err.str().find("Unable to write to " + *options.jsonFile + ": the folder does not exist\n"),
              std::string::npos)
        << err.str();
}

// The program saves the chart at this seam: after the speed-versus-size table, before the
// next analysis; a failure there fails the run.
TEST_F(BatchRunTest, TheSpeedVersusSizeHookRunsBetweenTheAnalyses) {
    options.speedVersusSize = SpeedVersusSizeChoices{};
    options.functionsToRemove = true;
    std::vector<WinnerRun> runs;
    // The starting text tells a hook that was never called from one that found an empty cell.
    std::string keptBefore = "not called";
    options.afterSpeedVersusSize = [&](const Workspace& workspace) {
        // `value()` throws if the runs are not there, so a hook called before the
        // speed-versus-size analysis would fail the test.
        runs = workspace.analyses.speedVersusSizeRuns.value();
        keptBefore = workspace.analyses.functionsToKeep.cell(0, 0);
    };
    ASSERT_EQ(run(), 0) << err.str();
    EXPECT_EQ(runs.size(), 4u);
    // An empty first cell means that the list of functions to keep had not been filled when the
    // hook ran.
    EXPECT_EQ(keptBefore, "");

    // An `Error` thrown in the hook is treated like one from the run itself: its message is
    // printed and the exit code is 1.
    options.afterSpeedVersusSize = [](const Workspace&) { throw Error("Unable to write to chart.png"); };
    err.str("");
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(err.str(), "tallyforge: Unable to write to chart.png\n");
}

// Like the window when first shown, the batch run fills the challenge fields from the folder's
// first result file before Load All.
TEST_F(BatchRunTest, AFailedLoadStillShowsTheChallengeFields) {
    TempFolder broken;
    // The file looks like a result file, but "Unknown" is no target the program has, so the load
    // fails on it.
    const std::string path = broken.write("Move_1.3_Benchmark_Unknown.txt", "Move Benchmark 1.3\r\n");
    options.resultFolder = broken.path();
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(err.str(), "tallyforge: Unknown benchmark file found: " + path + "\n");
    const std::string json = testing::ReadFile(*options.jsonFile);
    // The loaded name and version are still empty while the two edit fields are filled, which
    // shows that those were set before the load failed.
    EXPECT_NE(json.find("\"challengeName\":\"\",\"challengeVersion\":\"\",\"subBenchCount\":0,"
                        "\"challengeNameEdit\":\"Move\",\"challengeVersionEdit\":\"1.3\","),
              std::string::npos)
        << json;
}

// A run that compares with an earlier round: the rounds of tests/data/compare, the outputs
// elsewhere.
class BatchCompareTest : public ::testing::Test {
protected:
    void SetUp() override {
        // These folders are the shared test data, not copies. The workbook has to stay off while
        // they are used, as its default place is the result folder.
        options.resultFolder = testing::TestData("compare/move_new");
        options.compareWith = testing::TestData("compare/move_old");
        options.writeWorkbook = false;
        options.jsonFile = out.path() + "/workspace.json";
    }

    // The exit code; what the run wrote on the standard output goes to `stdoutText`.
    int run() {
        ::testing::internal::CaptureStdout();
        const int code = RunBatch(options, err);
        // Ends the capture begun above, so each call of `run()` replaces `stdoutText` with its own
        // output, while `err` goes on growing.
        stdoutText = ::testing::internal::GetCapturedStdout();
        return code;
    }

    // Receives the outputs, so that nothing is written beside the test data.
    TempFolder out;
    BatchOptions options;
    std::ostringstream err;
    std::string stdoutText;
};

TEST_F(BatchCompareTest, TheTableGoesToStdoutAndTheJsonGainsTheComparison) {
    ASSERT_EQ(run(), 0) << err.str();
    // Each line shows one outcome. 2000 to 2600 is +30.00%. 2400 to 2424 is 1%, inside the noise
    // band of 2%, and shows as "~". A function without an old figure is "new" with dashes in the
    // old columns.
    for (const char* line : {
             "Move_MVN_IA32_1  2000  2600                       +30.00%         2         1          1.67    "
             "      1.97\n",
             "Move_KRT_IA32_1  2400  2424                             ~         1         2          2.00    "
             "      1.84\n",
             "Move_AB_IA32_1      -  1400                           new         -         4             -    "
             "      1.06\n",
             "RTL function +10.00%: beyond the noise band of 2.00%, so the machine or the benchmark "
             "changed\n",
             "improved 2, worse 0, unchanged 1, new 1, gone 1, renamed 1; geometric mean of the ratios "
             "1.1304\n",
             "Penryn *             Move_KRT_IA32_1  Move_MVN_IA32_1\n",
             "Ana Berg      0   14         +14\n",
         }) {
        EXPECT_NE(stdoutText.find(line), std::string::npos) << line << stdoutText;
    }
    EXPECT_EQ(stdoutText.find("Yonah "), std::string::npos) << "a target without files has no block";

    const std::string json = testing::ReadFile(*options.jsonFile);
    EXPECT_EQ(json.find("{\"$schema\":"), 0u) << "the keys before it stay";
    // The RTL change of 10 percent is beyond the noise of 2, so `rtlDrift` is true; the counts are
    // the same as in the printed table.
    const std::string comparison =
        ",\"comparison\":{\"oldFolder\":\"" + *options.compareWith + "\",\"newFolder\":\"" +
        options.resultFolder +
        "\",\"challengeName\":\"Move\",\"oldVersion\":\"1.3\",\"newVersion\":"
        "\"1.4\",\"noisePercent\":2,\"rankings\":[{\"name\":\"Penryn\",\"counts\":{"
        "\"improved\":2,\"worse\":0,\"unchanged\":1,\"new\":1,\"gone\":1,"
        "\"caseRenamed\":1},\"rtlChangePercent\":10,\"rtlDrift\":true,";
    EXPECT_NE(json.find(comparison), std::string::npos) << json;
    // The old and new names differ only in upper and lower case, so they are paired as one
    // function that keeps both its figures, 1800 and 1750, instead of being listed as gone and
    // new.
    EXPECT_NE(
        json.find("{\"name\":\"Move_Joh_IA32_1\",\"oldName\":\"Move_JOH_IA32_1\",\"kind\":\"caseRenamed\","
                  "\"old\":{\"rank\":3,\"figure\":1800,\"speedUp\":1.5},\"new\":{\"rank\":3,"
                  "\"figure\":1750,"),
        std::string::npos);
    // The winner changes because 2400 was the higher figure against 2000 before, and 2600 now
    // beats 2424.
    EXPECT_NE(json.find("{\"category\":\"Penryn\",\"old\":\"Move_KRT_IA32_1\",\"new\":\"Move_MVN_IA32_1\","
                        "\"changed\":true}"),
              std::string::npos);
}

TEST_F(BatchCompareTest, AnotherOutputOnStdoutKeepsTheTableOff) {
    // The JSON takes the standard output here. A table printed there as well would break it for a
    // reader that parses the stream, so the output has to begin with the document.
    options.jsonFile = std::string(kStandardOutput);
    // A value other than the 2 seen above, to show that the option reaches the comparison.
    options.noisePercent = 50;
    ASSERT_EQ(run(), 0) << err.str();
    EXPECT_EQ(stdoutText.find("{\"$schema\":"), 0u) << stdoutText.substr(0, 200);
    EXPECT_EQ(stdoutText.find("noise band"), std::string::npos);
    EXPECT_NE(stdoutText.find("\"noisePercent\":50,"), std::string::npos);
}

// A round that fails to load ends the run before any output but the JSON, which says why.
TEST_F(BatchCompareTest, AFolderThatFailsToLoadIsNamedAndNothingIsWritten) {
    TempFolder later;
    // A copy, because this test turns the workbook on and a run that wrongly went ahead would
    // write into the result folder.
    later.copyFrom("compare/move_new");
    options.resultFolder = later.path();
    options.writeWorkbook = true;
    options.htmlFile = out.path() + "/page.html";
    TempFolder earlier;
    // The second line has a figure that is not a number, so the earlier round fails to load while
    // the later one is a good round.
    earlier.write("Move_1.3_Benchmark_Penryn.txt", "Move_KRT_IA32_1\t2400\r\nMove_RTL_IA32\t12x0\r\n");
    options.compareWith = earlier.path();
    EXPECT_EQ(run(), 1);
    // With two folders in play, the message has to begin with the one that failed.
    EXPECT_NE(err.str().find("tallyforge: " + earlier.path()), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("'12x0' is not a valid integer value\n"), std::string::npos) << err.str();
    EXPECT_EQ(stdoutText, "");
    EXPECT_FALSE(std::filesystem::exists(later.path() + "/MoveBenchmark14.xls"));
    EXPECT_FALSE(std::filesystem::exists(*options.htmlFile));
    // Counts the entries of the earlier folder: just the one file written above, so the run added
    // nothing to it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(earlier.path()), {}), 1);
    const std::string json = testing::ReadFile(*options.jsonFile);
    EXPECT_EQ(json.find("\"comparison\""), std::string::npos);
    // The JSON holds the bare error text, without the folder that the printed message puts in
    // front.
    EXPECT_NE(json.find("\"error\":\"'12x0' is not a valid integer value\""), std::string::npos);
}

}  // namespace
}  // namespace tallyforge
