// SPDX-License-Identifier: MIT
// Outputs sent to the standard output, read back by readers of their own: the notes stay on
// stderr, and a file behind stdout holds the output alone.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/process.h"
#include "support/test_files.h"

namespace tallyforge {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

struct OutputKind {
    const char* name;                    // also the extension of the file read back, which openpyxl needs
    std::vector<std::string> arguments;  // TARGET stands for where the output goes
    std::vector<std::string> targets;    // LINK: a link named chart.svg that leads to /dev/stdout
    std::string magic;                   // how the output begins
    std::vector<std::string> reader;     // a command that reads the file given after it
};

const std::vector<std::string> kStdoutNames{"-", "/dev/stdout", "/proc/self/fd/1"};

std::vector<std::string> Python(const std::string& code) {
    return {"/usr/bin/python3", "-c", code};
}

const OutputKind kKinds[] = {
    {"xls",
     {"--format", "xls", "--output", "TARGET"},
     kStdoutNames,
     "\xD0\xCF\x11\xE0",
     {"/usr/bin/python3", testing::SourcePath("tests/spreadsheet/read_workbook.py"), "xls"}},
    {"xlsx",
     {"--format", "xlsx", "--output", "TARGET"},
     kStdoutNames,
     "PK\x03\x04",
     {"/usr/bin/python3", testing::SourcePath("tests/spreadsheet/read_workbook.py"), "xlsx"}},
    {"json",
     {"--no-workbook", "--json", "TARGET"},
     kStdoutNames,
     "{\"$schema\"",
     Python("import json, sys; assert json.load(open(sys.argv[1], encoding='utf-8'))['points']")},
    {"html",
     {"--no-workbook", "--html", "TARGET"},
     kStdoutNames,
     "<!DOCTYPE html>\n",
     Python("import sys; assert open(sys.argv[1], 'rb').read().rstrip().endswith(b'</html>')")},
    // A chart takes its format from its name's extension, so only a link reaches stdout.
    {"svg",
     {"--no-workbook", "--speed-versus-size", "IA32", "--chart", "TARGET"},
     {"LINK"},
     "<?xml",
     Python("import sys, xml.etree.ElementTree as tree; tree.parse(sys.argv[1])")},
};

// A run over a copy of the example challenge.
class StdoutRun {
public:
    StdoutRun() { m_results.copyExample(); }

    const std::string& folder() const { return m_results.path(); }

    // The program's arguments for `kind` sent to `target`.
    std::vector<std::string> arguments(const OutputKind& kind, std::string target) const {
        if (target == "LINK") {
            target = m_results.path() + "/chart.svg";
            fs::create_symlink("/dev/stdout", target);
        }
        std::vector<std::string> argv{TALLYFORGE_PROGRAM, "--batch", m_results.path(), "--authors",
                                      m_results.path() + "/Authors.Ini"};
        for (const std::string& argument : kind.arguments) {
            argv.push_back(argument == "TARGET" ? target : argument);
        }
        return argv;
    }

private:
    TempFolder m_results;
};

// The shell opens `file` for reading and writing at its start, without emptying it, as the
// program's stdout.
testing::ProcessResult RunWithStdoutOn(const std::string& file, const std::vector<std::string>& argv) {
    std::vector<std::string> shell{"/bin/sh", "-c", "exec \"$0\" \"$@\" 1<>\"$STDOUT_FILE\""};
    shell.insert(shell.end(), argv.begin(), argv.end());
    return testing::RunProcess(shell, {"STDOUT_FILE=" + file, "QT_QPA_PLATFORM=offscreen"});
}

std::string ReadBack(const OutputKind& kind, const std::string& file) {
    std::vector<std::string> reader = kind.reader;
    reader.push_back(file);
    const testing::ProcessResult read = testing::RunProcess(reader);
    return read.exitCode == 0 ? std::string() : "the reader failed: " + read.err.substr(0, 2000);
}

bool StartsWith(const std::string& text, const std::string& start) {
    return text.compare(0, start.size(), start) == 0;
}

// A file behind stdout that held more than the output holds exactly the output afterwards: no
// note before it, nothing of the old bytes after it.
TEST(StandardOutputTest, AFileBehindStdoutHoldsTheOutputAlone) {
    const std::string stale(1 << 20, '~');
    for (const OutputKind& kind : kKinds) {
        for (const std::string& target : kind.targets) {
            SCOPED_TRACE(std::string(kind.name) + " to " + target);
            const StdoutRun run;
            TempFolder elsewhere;
            const std::string file = elsewhere.write(std::string("stdout.") + kind.name, stale);
            const testing::ProcessResult result = RunWithStdoutOn(file, run.arguments(kind, target));
            EXPECT_EQ(result.exitCode, 0) << result.err;
            const std::string bytes = testing::ReadFile(file);
            EXPECT_TRUE(StartsWith(bytes, kind.magic)) << bytes.substr(0, 100);
            EXPECT_EQ(bytes.find("~~~~"), std::string::npos) << "an old tail is left";
            EXPECT_EQ(bytes.find("written to"), std::string::npos) << "a note is in the output";
            EXPECT_EQ(ReadBack(kind, file), "");
            EXPECT_EQ(result.err.find("warning"), std::string::npos) << result.err;
        }
    }
}

// A pipe takes the output as it comes, and the note of what was written goes to stderr.
TEST(StandardOutputTest, APipeTakesTheOutputAndStderrTheNote) {
    for (const OutputKind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        const StdoutRun run;
        const testing::ProcessResult result =
            testing::RunProcess(run.arguments(kind, kind.targets.front()), {"QT_QPA_PLATFORM=offscreen"});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_TRUE(StartsWith(result.out, kind.magic)) << result.out.substr(0, 100);
        EXPECT_EQ(result.out.find("written to"), std::string::npos) << "a note is in the output";
        TempFolder elsewhere;
        EXPECT_EQ(ReadBack(kind, elsewhere.write(std::string("out.") + kind.name, result.out)), "");
        if (kind.arguments.front() == "--format") {
            EXPECT_EQ(result.err, "tallyforge: Workbook written to the standard output\n");
        }
    }
}

TEST(StandardOutputTest, TwoOutputsOnStdoutAreAUsageError) {
    const StdoutRun run;
    const testing::ProcessResult result = testing::RunProcess(
        {TALLYFORGE_PROGRAM, "--batch", run.folder(), "--no-workbook", "--json", "-", "--html", "-"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err,
              "tallyforge: --html '-' and --json '-' name the same file.\nTry 'tallyforge --help'.\n");
}

}  // namespace
}  // namespace tallyforge
