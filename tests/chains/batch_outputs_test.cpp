// SPDX-License-Identifier: MIT
// Outputs that are one file, or one of the run's inputs, stop the run before it reads anything.

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "chains/batch_run.h"
#include "support/gcc_string_restrict.h"
#include "support/test_files.h"

namespace tallyforge {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// A run over a copy of the example, its outputs elsewhere.
struct ClashRun {
    // Each case works on its own copy of the example, so it may remove a file there or point an
    // output at one without changing the test data.
    TempFolder folder;
    TempFolder elsewhere;
    BatchOptions options;

    // Only the result folder and the authors file are set here. With `workbookFile` left empty, a
    // run writes its workbook into the result folder, so cases that are not about the workbook
    // turn it off or send it elsewhere.
    ClashRun() {
        folder.copyExample();
        options.resultFolder = folder.path();
        options.authorsFile = in("Authors.Ini");
    }
    std::string in(const std::string& name) const { return folder.path() + "/" + name; }
    // Builds a path and creates nothing, so a case that needs the file to be there must write it
    // first.
    std::string out(const std::string& name) const { return elsewhere.path() + "/" + name; }
    // A file of a round elsewhere, written.
    std::string write(const std::string& name) const {
        // One tab-separated line is enough for the file to count as a result file of that round.
        // The returned path can be used as the victim.
        return elsewhere.write(name, "Move_RTL_IA32\t1000\r\n");
    }
};

// One row of the table below. `make` gets a fresh `ClashRun` and may leave `victim` empty when no
// file on disk is at stake; the test then skips its comparison of contents.
struct Clash {
    const char* name;
    // Sets the outputs up and returns the usage error expected, which names both files; the
    // file that would have been replaced is `victim`.
    std::function<std::string(ClashRun& run, std::string& victim)> make;
};

// --json names a file that is there, and --html a link to it that `link` makes.
std::string HtmlLinkedToJson(ClashRun& run, std::string& victim,
                             void (*link)(const fs::path& target, const fs::path& at)) {
    // The file has to exist before `link` is called, because a hard link cannot be made to a
    // missing target.
    victim = run.elsewhere.write("Move.json", "{}");
    run.options.jsonFile = victim;
    run.options.htmlFile = run.out("page.html");
    link(victim, *run.options.htmlFile);
    return "--html '" + *run.options.htmlFile + "' and --json '" + victim + "' name the same file.";
}

// Two wordings are expected: outputs that clash with each other "name the same file", while an
// output that hits an input "would replace" it.
const Clash kClashes[] = {
    {"the same path twice",
     [](ClashRun& run, std::string& victim) {
         // Nothing creates this file, so the clash has to be found from the paths alone.
         victim = run.out("results");
         run.options.jsonFile = victim;
         // Leaves the folder and enters it again: for a folder /tmp/a this gives
         // /tmp/a/../a/results. The text differs from `victim`, but both lead to one place.
         run.options.htmlFile =
             run.elsewhere.path() + "/../" + fs::path(run.elsewhere.path()).filename().string() + "/results";
         return "--html '" + *run.options.htmlFile + "' and --json '" + victim + "' name the same file.";
     }},
    {"a symlink to another output",
     [](ClashRun& run, std::string& victim) {
         return HtmlLinkedToJson(
             run, victim, [](const fs::path& target, const fs::path& at) { fs::create_symlink(target, at); });
     }},
    {"a symlink to an output that is not there yet",
     [](ClashRun& run, std::string& victim) {
         victim = run.out("Move.xlsx");
         run.options.workbookFile = victim;
         run.options.format = WorkbookFormat::Xlsx;
         run.options.jsonFile = run.out("Move.json");
         // The link target is relative, so it is resolved from the folder that holds the link and
         // leads to `victim`. As no workbook has been written yet, the link dangles.
         fs::create_symlink("Move.xlsx", *run.options.jsonFile);
         return "--json '" + *run.options.jsonFile + "' and --output '" + victim + "' name the same file.";
     }},
    {"a hard link",
     [](ClashRun& run, std::string& victim) {
         return HtmlLinkedToJson(run, victim, [](const fs::path& target, const fs::path& at) {
             // Unlike a symlink, a hard link has no target to follow: both names are equal entries
             // for one file, so resolving the paths does not reveal the clash.
             fs::create_hard_link(target, at);
         });
     }},
    {"the default workbook name in the folder",
     [](ClashRun& run, std::string& victim) {
         // `workbookFile` stays empty, so the clash is with the name the run picks itself. The
         // message therefore says "the workbook" instead of naming the --output option.
         victim = run.in("MoveBenchmark13.xls");
         run.options.jsonFile = victim;
         return "--json '" + victim + "' and the workbook '" + victim + "' name the same file.";
     }},
    {"two outputs on the standard output",
     [](ClashRun& run, std::string&) {
         // `victim` stays empty here, since a stream has no earlier contents to compare.
         run.options.writeWorkbook = false;
         TALLYFORGE_GCC_STRING_RESTRICT_BEGIN
         run.options.jsonFile = "-";
         TALLYFORGE_GCC_STRING_RESTRICT_END
         run.options.htmlFile = "/dev/stdout";
         return std::string("--html '/dev/stdout' and --json '-' name the same file.");
     }},
    {"a result file",
     [](ClashRun& run, std::string& victim) {
         victim = run.in("Move_1.3_Benchmark_Penryn.txt");
         run.options.writeWorkbook = false;
         run.options.jsonFile = victim;
         return "--json '" + victim + "' would replace the result file '" + victim +
                "', which the run reads.";
     }},
    {"the sizes file",
     [](ClashRun& run, std::string& victim) {
         victim = run.in("Move_1.3_FunctionSizes.txt");
         run.options.writeWorkbook = false;
         run.options.htmlFile = victim;
         return "--html '" + victim + "' would replace the function sizes file '" + victim +
                "', which the run reads.";
     }},
    {"the sizes template the run writes and reads",
     [](ClashRun& run, std::string& victim) {
         // Without the sizes file the run would create the template under this name. The clash
         // must be found although the file is not there yet, and the message says "template"
         // instead of "file".
         fs::remove(run.in("Move_1.3_FunctionSizes.txt"));
         victim = run.in("Move_1.3_FunctionSizes.txt");
         run.options.createTemplate = true;
         run.options.jsonFile = victim;
         return "--json '" + victim + "' would replace the function sizes template '" + victim +
                "', which the run reads.";
     }},
    {"the authors file in the result folder, looked for first",
     [](ClashRun& run, std::string& victim) {
         victim = run.in("Authors.Ini");
         // The option names a path where nothing was written, while the result folder still has
         // its own Authors.Ini. That copy is the one the run would read, so it is the one
         // protected.
         run.options.authorsFile = run.out("Authors.Ini");
         run.options.writeWorkbook = false;
         run.options.jsonFile = victim;
         return "--json '" + victim + "' would replace the authors file '" + victim +
                "', which the run reads.";
     }},
    {"a file of the earlier round it compares with",
     [](ClashRun& run, std::string& victim) {
         run.options.compareWith = run.elsewhere.path();
         // The file is written into the folder to compare with, so the earlier round has an input
         // that the JSON could overwrite.
         victim = run.write("Move_1.2_Benchmark_Conroe.txt");
         run.options.writeWorkbook = false;
         run.options.jsonFile = victim;
         return "--json '" + victim + "' would replace the earlier round's result file '" + victim +
                "', which the run reads.";
     }},
    {"a CSV file that is another output",
     [](ClashRun& run, std::string& victim) {
         // --csv takes a folder, yet the message names the file inside it that clashes.
         victim = run.out("Winners.csv");
         run.options.jsonFile = victim;
         run.options.csvFolder = run.elsewhere.path();
         return "--csv '" + victim + "' and --json '" + victim + "' name the same file.";
     }},
    {"a CSV file that is the authors file",
     [](ClashRun& run, std::string& victim) {
         // Holds the real authors' text under the name of a CSV output. The result folder keeps
         // its own Authors.Ini, so this shows that the named file is protected as well.
         victim = run.elsewhere.write("Blended.csv", testing::ReadFile(run.in("Authors.Ini")));
         run.options.authorsFile = victim;
         run.options.csvFolder = run.elsewhere.path();
         return "--csv '" + victim + "' would replace the authors file '" + victim +
                "', which the run reads.";
     }},
    {"the authors file, by a link",
     [](ClashRun& run, std::string& victim) {
         victim = run.in("Authors.Ini");
         run.options.workbookFile = run.out("Move.xls");
         // The workbook path is a link to the authors file. The message gives the link as the
         // output and the real file as the input.
         fs::create_symlink(victim, run.options.workbookFile);
         return "--output '" + run.options.workbookFile + "' would replace the authors file '" + victim +
                "', which the run reads.";
     }},
};

TEST(BatchOutputsTest, OutputsThatAreOneFileOrAnInputAreAUsageError) {
    for (const Clash& clash : kClashes) {
        SCOPED_TRACE(clash.name);
        // New folders and options for each case keep one case's links and removed files from
        // reaching the next.
        ClashRun run;
        std::string victim;
        const std::string expected = clash.make(run, victim);
        // Read after `make`, which creates or picks the file, and before the run, so that any
        // change by the run shows.
        const std::string before = victim.empty() ? std::string() : testing::ReadFile(victim);
        std::ostringstream err;
        EXPECT_EQ(RunBatch(run.options, err), kUsageExitCode);
        // The whole text is compared, so a warning or progress line printed before the refusal
        // would fail the case too.
        EXPECT_EQ(err.str(), "tallyforge: " + expected + "\nTry 'tallyforge --help'.\n");
        if (!victim.empty()) {
            EXPECT_EQ(testing::ReadFile(victim), before) << victim;
        }
        // This is the default workbook name, so its absence shows that the run stopped before that
        // output, also in the case where the JSON was to go there.
        EXPECT_FALSE(fs::exists(run.in("MoveBenchmark13.xls")));
    }
}

}  // namespace
}  // namespace tallyforge
