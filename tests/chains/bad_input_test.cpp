// SPDX-License-Identifier: MIT
// What the batch mode makes of hostile folders: each case changes a copy of the example
// challenge. Every run must end (a FIFO or a device never blocks it), fail or warn with a
// message that names the problem, keep stderr short and free of control bytes, and keep the
// texts of the JSON exact.

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "chains/batch_run.h"
#include "support/test_files.h"

namespace tallyforge {
namespace {

using namespace std::string_literals;
using testing::ReadFile;
using testing::TempFolder;

// Runs the batch mode on spoiled copies of the example challenge and compares its exit code,
// stderr and JSON with what a table of cases expects. The first table covers odd files, names and
// figures, and its test also limits the size of the output. The second covers failures that must
// name their place. In both, a test makes a new ChallengeCopy for each case, lets the case's spoil
// function change it and calls RunBatch in the same process, so a new case needs only a new table
// entry.
const std::string kResultFiles[] = {
    "Move_1.3_Benchmark_Penryn.txt", "Move_1.3_Benchmark_Northwood.txt", "Move_1.3_Benchmark_Yonah.txt",
    "Move_1.3_Benchmark_Conroe.txt", "Move_1.3_Benchmark_AMD_64.txt",    "Move_1.3_Benchmark_AMD_64X2.txt",
};
const std::string kSizesFile = "Move_1.3_FunctionSizes.txt";

// The example challenge in a temporary folder, and ways to spoil it.
class ChallengeCopy {
public:
    ChallengeCopy() { m_folder.copyExample(); }

    std::string path(const std::string& name) const { return m_folder.path() + "/" + name; }

    // Replaces the first occurrence only. A text that is not there fails the test, so a changed
    // example cannot turn a case into a run on an unspoiled folder. The assertion leaves just this
    // method; the caller goes on.
    void replace(const std::string& name, const std::string& from, const std::string& to) const {
        std::string text = ReadFile(path(name));
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from << " in " << name;
        m_folder.write(name, text.replace(at, from.size(), to));
    }
    // The text has to occur in each result file and in the sizes file, since replace() fails where
    // it does not.
    void replaceEverywhere(const std::string& from, const std::string& to) const {
        for (const std::string& name : kResultFiles) {
            replace(name, from, to);
        }
        replace(kSizesFile, from, to);
    }
    // Adds a copy of the data line of `model` under the name `name` at the end of a result file.
    void addRowLike(const std::string& file, const std::string& model, const std::string& name) const {
        // The tab after the name keeps the search from stopping at a longer name with the same
        // beginning, such as Move_KRT_SSE2_3_a for Move_KRT_SSE2_3.
        const std::string text = ReadFile(path(file));
        const size_t line = text.find(model + "\t");
        ASSERT_NE(line, std::string::npos) << model << " in " << file;
        const size_t end = text.find("\r\n", line);
        // Copies from behind the old name through the line end. With a name of 15 characters at
        // 100 and the line end at 140, that is 140 + 2 - 100 - 15 = 27 characters from 115 on. The
        // file has to end with a line end, or the new row would run into its last line.
        m_folder.write(file, text + name + text.substr(line + model.size(), end + 2 - line - model.size()));
    }
    void addSize(const std::string& name) const {
        m_folder.write(kSizesFile, ReadFile(path(kSizesFile)) + name + "\t100\r\n");
    }
    // Removes the file first, because neither a FIFO nor a symbolic link can be made where a file
    // already stands.
    void replaceBy(const std::string& name, const std::function<void(const std::string&)>& make) const {
        std::filesystem::remove(path(name));
        make(path(name));
    }

    const std::string& folder() const { return m_folder.path(); }

private:
    TempFolder m_folder;
};

// One way to spoil the folder and what the run must make of it. The stderr text is a function
// because it may contain the path of the copy, which is known only at run time.
struct BadFolder {
    const char* name;
    std::function<void(const ChallengeCopy&)> spoil;
    int exitCode;
    // An empty result demands an empty stderr; other texts need only occur in it.
    std::function<std::string(const ChallengeCopy&)> stderrHas;
    std::string jsonHas;  // exactly as the JSON writes it
};

bool HasControlBytesBesidesLineEndsAndTabs(const std::string& text) {
    for (const char c : text) {
        // Where char is signed, a UTF-8 byte such as C3 is -61 and would pass for a control byte
        // in the comparison with 0x20.
        const auto byte = static_cast<unsigned char>(c);
        // A carriage return counts as a control byte here, so stderr must end its lines with a
        // bare line feed.
        if ((byte < 0x20 && c != '\n' && c != '\t') || byte == 0x7F) {
            return true;
        }
    }
    return false;
}

const std::string kTenMegabyteFigure(10'000'000, '9');

const BadFolder kBadFolders[] = {
    {"a result file that is a FIFO",
     [](const ChallengeCopy& copy) {
         copy.replaceBy(kResultFiles[0],
                        [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); });
     },
     1, [](const ChallengeCopy& copy) { return copy.path(kResultFiles[0]) + " is not a regular file\n"; },
     ""},
    {"a result file linked to /dev/zero",
     [](const ChallengeCopy& copy) {
         copy.replaceBy(kResultFiles[2],
                        [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); });
     },
     1, [](const ChallengeCopy& copy) { return copy.path(kResultFiles[2]) + " is not a regular file\n"; },
     ""},
    {"a 10 MB line of tabs",
     [](const ChallengeCopy& copy) { copy.replace(kResultFiles[3], "Done", std::string(10'000'000, '\t')); },
     1, [](const ChallengeCopy&) { return "Unsupported number of collums in file\n"s; }, ""},
    {"a NUL byte in a name, the same in every file",
     [](const ChallengeCopy& copy) { copy.replaceEverywhere("Move_RTL_Pas\t", "Move_RTL_Pas\0N\t"s); }, 0,
     [](const ChallengeCopy&) { return ""s; }, "\"Move_RTL_Pas\\u0000N\""},
    {"a NUL byte in a name of the sizes file only",
     [](const ChallengeCopy& copy) { copy.addSize("Move_KRT\0\x1b[2J_SSE2_9"s); }, 0,
     [](const ChallengeCopy&) { return "  Move_KRT\\x00\\x1B[2J_SSE2_9\tRemove\n"s; },
     "\"Move_KRT\\u0000\\u001b[2J_SSE2_9\\tRemove\""},
    {"a 1 MB name in the sizes file only",
     [](const ChallengeCopy& copy) { copy.addSize(std::string(1'000'000, 'N')); }, 0,
     [](const ChallengeCopy&) { return "  " + std::string(200, 'N') + "...\tRemove\n"; },
     "\"" + std::string(1'000'000, 'N') + "\\tRemove\""},
    {"a NUL byte in a figure",
     [](const ChallengeCopy& copy) {
         // The suffix s makes the literal a string with its full length; as a plain C string it
         // would end at the NUL and the figure would be just 55.
         copy.replace(kResultFiles[0], "\t5594\r\n",
                      "\t55\0"s
                      "94\r\n");
     },
     1, [](const ChallengeCopy&) { return "'55\\x0094' is not a valid integer value\n"s; },
     "\"error\":\"'55\\u000094' is not a valid integer value\""},
    {"a 10 MB figure",
     [](const ChallengeCopy& copy) {
         // The message quotes 200 of the ten million digits, on stderr and in the JSON's error
         // alike.
         copy.replace(kResultFiles[0], "\t5594\r\n", "\t" + kTenMegabyteFigure + "\r\n");
     },
     1,
     [](const ChallengeCopy&) { return "'" + std::string(200, '9') + "...' is not a valid integer value\n"; },
     "\"error\":\"'" + std::string(200, '9') + "...' is not a valid integer value\""},
    {"no authors file", [](const ChallengeCopy& copy) { std::filesystem::remove(copy.path("Authors.Ini")); },
     0,
     [](const ChallengeCopy& copy) {
         // The run goes on without the authors, with exit code 0 and a table of points that holds
         // one blank row.
         return "warning: The authors file " + copy.path("Authors.Ini") +
                " does not exist: no author gets points\n";
     },
     "\"points\":[[\"\",\"\",\"\",\"\"]]"},
    {"names that differ only in case, in every file",
     [](const ChallengeCopy& copy) {
         for (const std::string& file : kResultFiles) {
             copy.addRowLike(file, "Move_KRT_SSE2_3", "move_krt_sse2_3");
         }
         // With the size added as well, each of the two spellings has its match, and the list
         // check stays empty.
         copy.addSize("move_krt_sse2_3");
     },
     0, [](const ChallengeCopy&) { return ""s; }, "\"listCheck\":[]"},
    {"names that differ only in case, missing from the sizes file",
     [](const ChallengeCopy& copy) {
         for (const std::string& file : kResultFiles) {
             // Two spellings of a new function, neither with a size. Both have to be reported, so
             // the check may not fold them into one.
             copy.addRowLike(file, "Move_KRT_SSE2_3", "move_new_sse2_1");
             copy.addRowLike(file, "Move_KRT_SSE2_3", "Move_NEW_SSE2_1");
         }
     },
     1,
     [](const ChallengeCopy&) {
         return "warning: the function sizes file does not match the result files:\n"
                "  Move_NEW_SSE2_1\tMissing\n  move_new_sse2_1\tMissing\n"s;
     },
     "\"listCheck\":[\"Move_NEW_SSE2_1\\tMissing\",\"move_new_sse2_1\\tMissing\"]"},
    {"a folder that does not exist",
     [](const ChallengeCopy& copy) { std::filesystem::remove_all(copy.folder()); }, 1,
     [](const ChallengeCopy& copy) { return "Folder " + copy.folder() + " does not exist\n"; }, ""},
    {"a folder without result files",
     [](const ChallengeCopy& copy) {
         // The sizes and authors files stay, so the folder exists and is not empty.
         for (const std::string& file : kResultFiles) {
             std::filesystem::remove(copy.path(file));
         }
     },
     1, [](const ChallengeCopy& copy) { return "No result files found in " + copy.folder() + "\n"; }, ""},
};

TEST(BadInputTest, EveryRunEndsAndSaysWhatIsWrong) {
    for (const BadFolder& bad : kBadFolders) {
        SCOPED_TRACE(bad.name);
        ChallengeCopy copy;
        // The JSON goes to a folder of its own, because one case deletes the whole challenge
        // folder.
        TempFolder output;
        BatchOptions options;
        options.resultFolder = copy.folder();
        options.authorsFile = copy.path("Authors.Ini");
        options.writeWorkbook = false;
        options.jsonFile = output.path() + "/workspace.json";
        bad.spoil(copy);

        // A read that blocks ends the test binary instead of hanging it.
        ::alarm(60);
        std::ostringstream err;
        const int exitCode = RunBatch(options, err);
        ::alarm(0);

        // Expectations rather than assertions, so one failing case does not hide those after it.
        // The quoted output is cut, as it could run to megabytes.
        EXPECT_EQ(exitCode, bad.exitCode) << err.str().substr(0, 1000);
        const std::string expected = bad.stderrHas(copy);
        if (expected.empty()) {
            EXPECT_EQ(err.str(), "");
        } else {
            EXPECT_NE(err.str().find(expected), std::string::npos) << err.str().substr(0, 1000);
        }
        // A message that quoted the 1 MB name or the 10 MB figure in full would break this limit;
        // one cut after 200 characters stays well below it.
        EXPECT_LT(err.str().size(), 2000u);
        EXPECT_FALSE(HasControlBytesBesidesLineEndsAndTabs(err.str()));
        const std::string json = ReadFile(*options.jsonFile);
        EXPECT_NE(json.find(bad.jsonHas), std::string::npos) << json.substr(0, 1000);
        // No table grows past what its file holds (a line of tabs once gave a JSON of 1.1 GB).
        EXPECT_LT(json.size(), 12'000'000u);
    }
}

// A failure split into its place and its message, which the test joins again in the form that
// stderr and the JSON each use.
struct PlacedFailure {
    const char* name;
    std::function<void(const ChallengeCopy&)> spoil;
    std::function<std::string(const ChallengeCopy&)> where;
    std::string message;   // exactly as before, without the place; FOLDER stands for the folder
    bool weights = false;  // with --weights
};

const PlacedFailure kPlacedFailures[] = {
    {"a figure that is no number in row 0",
     [](const ChallengeCopy& copy) { copy.replace(kResultFiles[0], "\t5594\r\n", "\tnan\r\n"); },
     [](const ChallengeCopy&) { return "table Penryn, function Move_KRT_SSSE3_1"s; },
     "'nan' is not a valid integer value"},
    {"a figure out of range once scaled",
     [](const ChallengeCopy& copy) {
         copy.replace(kResultFiles[0], "\t5594\r\n", "\t1\r\n");
         // 2147483647 is the largest signed 32-bit integer, so the figure can still be read and
         // fails only once it is scaled. The place names the row of this figure, not the one that
         // was set to 1.
         copy.replace(kResultFiles[0], "\t5420\r\n", "\t2147483647\r\n");
     },
     [](const ChallengeCopy&) { return "table Penryn, function Move_KRT_SSE2_3_a"s; }, "Range check error"},
    {"a sizes file of another challenge",
     [](const ChallengeCopy& copy) {
         // The file is still found under the new name, but its first part no longer matches that
         // of the result files.
         std::filesystem::rename(copy.path(kSizesFile), copy.path("Zap_1.3_FunctionSizes.txt"));
     },
     [](const ChallengeCopy& copy) { return copy.path("Zap_1.3_FunctionSizes.txt"); },
     "FunctionSizes file is for a wrong challenge"},
    {"an empty name in the sizes file",
     [](const ChallengeCopy& copy) { copy.replace(kSizesFile, "Move_RTL_Pas\t96", "\t96"); },
     [](const ChallengeCopy& copy) { return copy.path(kSizesFile) + ":5"; },
     "Empty collum in FOLDER/" + kSizesFile},
    {"a sub-benchmark figure that is no number",
     [](const ChallengeCopy& copy) { copy.replace(kResultFiles[0], "\tc\t1091\t", "\tc\tx\t"); },
     [](const ChallengeCopy&) { return "table SubBenchWeights, Penryn, Subbench1"s; },
     "'x' is not a valid integer value", true},
    {"no sizes file", [](const ChallengeCopy& copy) { std::filesystem::remove(copy.path(kSizesFile)); },
     [](const ChallengeCopy&) { return "size penalty constant (no function sizes file was loaded)"s; },
     "'' is not a valid integer value"},
    {"a function name too long for a cell",
     [](const ChallengeCopy& copy) {
         // Renamed in all the files, so the names still agree and the run gets as far as the
         // workbook, where 40,000 characters exceed the 32,767 of a cell.
         copy.replaceEverywhere("Move_MVN_SSE3_1\t", std::string(40000, 'N') + "\t");
     },
     [](const ChallengeCopy&) { return "sheet Penryn, cell A6"s; },
     "The text is 40,000 characters long, over the 32,767 a cell holds"},
    {"a last data line of nine fields",
     [](const ChallengeCopy& copy) {
         // Three more fields make nine out of six. The place gives the file and the number of the
         // line.
         copy.replace(kResultFiles[3], "Move_RTL_Pas\t\t338\t436\t598\t1372\r\n",
                      "Move_RTL_Pas\t\t338\t436\t598\t1372\t1\t2\t3\r\n");
     },
     [](const ChallengeCopy& copy) { return copy.path(kResultFiles[3]) + ":40"; },
     "Unsupported number of collums in file"},
    {"a function missing from one result file",
     [](const ChallengeCopy& copy) {
         // The line goes from the Conroe file only; the other result files still have the
         // function.
         copy.replace(kResultFiles[3], "Move_KRT_SSE2_3\tc\t809\t1325\t2083\t4217\r\n", "");
     },
     [](const ChallengeCopy& copy) { return copy.path(kResultFiles[3]); },
     "Function Move_KRT_SSE2_3 has no result on Conroe"},
};

// A failure names where it happened apart from its message: stderr says "WHERE: message",
// the JSON has the message as before and the place as "errorWhere".
TEST(BadInputTest, AFailureSaysWhereItHappened) {
    for (const PlacedFailure& failure : kPlacedFailures) {
        SCOPED_TRACE(failure.name);
        ChallengeCopy copy;
        failure.spoil(copy);
        // The workbook option keeps its default here, as the case of the overlong name is about a
        // cell of a sheet.
        BatchOptions options;
        options.resultFolder = copy.folder();
        options.authorsFile = copy.path("Authors.Ini");
        options.jsonFile = copy.path("workspace.json");
        options.subBenchWeights = failure.weights;
        std::ostringstream err;
        // Unlike in the first test, each case has to fail; none may end in a warning alone.
        EXPECT_EQ(RunBatch(options, err), 1);
        std::string message = failure.message;
        if (const size_t folder = message.find("FOLDER"); folder != std::string::npos) {
            // Puts the real path in place of the six letters of FOLDER, since the table is built
            // before any copy exists.
            message.replace(folder, 6, copy.folder());
        }
        const std::string where = failure.where(copy);
        const std::string said = err.str();
        // Takes the last line, as warnings may come before it. The search starts ahead of the
        // final line feed: in "a\nb\n" it starts at 2, finds the one at 1 and leaves "b\n". With a
        // single line nothing is found, and npos + 1 is 0, the start of the text.
        EXPECT_EQ(said.substr(said.rfind('\n', said.size() - 2) + 1),
                  "tallyforge: " + where + ": " + message + "\n")
            << said;
        const std::string json = ReadFile(*options.jsonFile);
        // The closing brace in the text fixes that the place directly follows the message and ends
        // the object.
        EXPECT_NE(json.find(",\"error\":\"" + message + "\",\"errorWhere\":\"" + where + "\"}"),
                  std::string::npos)
            << json.substr(json.size() - std::min<size_t>(json.size(), 300));
    }
}

}  // namespace
}  // namespace tallyforge
