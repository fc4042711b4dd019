// SPDX-License-Identifier: MIT
#include "loading/load_all.h"

#include <cstdlib>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "core/workspace_json.h"
#include "support/scripted_interaction.h"
#include "support/tables.h"
#include "support/test_files.h"
#include "support/test_locale.h"

namespace tallyforge {
namespace {

using testing::Cells;
using testing::ScriptedInteraction;
using testing::TempFolder;

// Runs LoadAll on temporary result folders and compares the workspace it leaves with expected
// tables, labels, rankings and enabled commands. A test prepares a folder, points
// settings.resultFolder at it, often plants stale values, and then loads; questions, warnings and
// progress are read back from a scripted interaction, so no window is needed. Cells are addressed
// column first, then row, and setting one beyond the counts leaves it hidden, which several tests
// use to tell blanked cells from cells merely out of sight. Further tests call the table reset and
// the speed-up calculation directly, and the last ones load a full six-target example.
bool IsResetTable(const Table& table) {
    return table.colCount() == 1 && table.rowCount() == 1 && table.cell(0, 0).empty();
}

// A result folder made from a fixture of tests/data/loading, in a temporary folder.
class LoadAllTest : public ::testing::Test {
protected:
    // Copies the fixture before setting the folder and loads nothing, so a test can still remove
    // or add files before it calls LoadAll.
    void useFixture(const std::string& fixture) {
        folder.copyFrom("loading/" + fixture);
        workspace.settings.resultFolder = folder.path();
    }
    // Only joins the text: the path need not exist, which the tests of missing and newly written
    // files rely on.
    std::string pathOf(const std::string& name) const { return folder.path() + "/" + name; }

    TempFolder folder;
    Workspace workspace;
    // Holds no scripted answer by default, and the template question then counts as answered with
    // no. A test that needs a yes assigns a new ScriptedInteraction before loading.
    ScriptedInteraction interaction;
};

TEST_F(LoadAllTest, LoadsTheResultFilesAndSizesOfTheFolder) {
    useFixture("penryn_conroe");
    // The fixture has no file for this target. The stale values planted here show which fields a
    // load clears for such a target and which it keeps.
    Target& northwood = workspace.targets[kNorthwood];
    northwood.table.setCell(0, 0, "Move_Old_SSE");
    northwood.cpuType = "old CPU";
    northwood.speedUpOverRtl = "9.99";
    northwood.labels[0] = "old label";
    workspace.listCheck = {"old line"};

    LoadAll(workspace, interaction, testing::kLocale);

    const Target& penryn = workspace.targets[kPenryn];
    // The columns are the name, the alignment, two partial figures and the total. Blank alignment
    // fields must stay as empty cells, or the figures would move one column to the left.
    const std::vector<std::vector<std::string>> penrynCells{{"Move_KRT_SSE2_1", "c", "1300", "1100", "2400"},
                                                            {"Move_MVN_IA32_1", "", "1000", "900", "1900"},
                                                            {"Move_RTL_IA32", "", "700", "500", "1200"}};
    EXPECT_EQ(Cells(penryn.table), penrynCells);
    EXPECT_EQ(penryn.cpuType, "Intel(R) Core(TM)2 Duo CPU E8400 @ 3.00GHz");
    EXPECT_EQ(penryn.labels[0], "Align");
    // The name column has no label, so labels[0] belongs to table column 1 and labels[3] to column
    // 4, the last one.
    EXPECT_EQ(penryn.labels[3], "Benchmark");
    // The last column of the first row divided by that of the RTL row: 2400 / 1200 = 2.00.
    EXPECT_EQ(penryn.speedUpOverRtl, "2.00");
    const Target& conroe = workspace.targets[kConroe];
    EXPECT_EQ(conroe.table.rowCount(), 3);
    EXPECT_EQ(conroe.labels[0], "Benchmark");
    EXPECT_EQ(conroe.speedUpOverRtl, "1.80");
    // Conroe sorts before Penryn, so the layout of Penryn's file is the last one.
    EXPECT_EQ(workspace.challenge.subBenchCount, 2);

    // Targets without a file keep their CPU type and labels but lose rows and speed-up.
    EXPECT_TRUE(IsResetTable(northwood.table));
    EXPECT_EQ(northwood.cpuType, "old CPU");
    EXPECT_EQ(northwood.labels[0], "old label");
    EXPECT_EQ(northwood.speedUpOverRtl, "");

    const std::vector<std::vector<std::string>> sizes{
        {"Move_KRT_SSE2_1", "310"}, {"Move_MVN_IA32_1", "95"}, {"Move_RTL_IA32", "120"}};
    EXPECT_EQ(Cells(workspace.functionSizes), sizes);
    EXPECT_EQ(workspace.rankings.penaltyForSize, "2");
    // The sizes file names the same three functions as the results, so there is nothing to ask and
    // the old list check line is replaced by an empty list.
    EXPECT_TRUE(interaction.questions().empty());
    EXPECT_TRUE(workspace.listCheck.empty());
    // A target without a file causes a warning, not a failure. The names are joined with commas
    // and a final "or".
    EXPECT_EQ(
        interaction.warnings(),
        std::vector<std::string>{"The folder " + folder.path() +
                                 " has no result file for Northwood, Yonah, Phenom or AMD 64 X2: their "
                                 "winners stay empty and the blended rankings are over the other targets"});

    EXPECT_EQ(workspace.challenge.name, "Move");
    EXPECT_EQ(workspace.challenge.version, "1.3");
    EXPECT_EQ(workspace.challenge.versionEdit, "1.3");
    const EnabledButtons enabled = EnabledCommands(workspace);
    EXPECT_TRUE(enabled.rankAndGivePoints);
    EXPECT_TRUE(enabled.calculateBlended);
    // The size penalty ranks the blended ranking, which Load All has emptied.
    EXPECT_FALSE(enabled.calculateBlendedSizePenalty);

    // The names are kept once, in the sizes table's text, and outlive its cells.
    workspace.functionSizes.clearAll();
    EXPECT_EQ(Cells(penryn.table), penrynCells);
}

// The token AMD_64 is also part of AMD_64X2, so a match on the shorter one alone would send both
// files to the same target. The CPU text inside each file shows where it ended up.
TEST_F(LoadAllTest, RecognisesTheTargetInTheFullPath) {
    // The CPU type is the text between "CPU : " and the vendor in parentheses, so "X2" comes back
    // without "(AuthenticAMD)".
    const auto resultFile = [](const std::string& cpu) {
        return "CPU : " + cpu + " (AuthenticAMD)\r\nA_RTL\t1\r\n";
    };
    folder.write("Move_1.3_Benchmark_AMD_64X2.txt", resultFile("X2"));
    folder.write("Move_1.3_Benchmark_AMD_64.txt", resultFile("Phenom"));
    workspace.settings.resultFolder = folder.path();
    LoadAll(workspace, interaction, testing::kLocale);
    EXPECT_EQ(workspace.targets[kAmd64X2].cpuType, "X2");
    EXPECT_EQ(workspace.targets[kPhenom].cpuType, "Phenom");

    // A folder name with a target's token sends every result file to that target.
    std::filesystem::create_directory(pathOf("Penryn runs"));
    // The file name still says AMD_64. Only the folder part of the path contains Penryn, and it
    // wins.
    folder.write("Penryn runs/Move_1.3_Benchmark_AMD_64.txt", resultFile("Phenom"));
    workspace.settings.resultFolder = pathOf("Penryn runs");
    LoadAll(workspace, interaction, testing::kLocale);
    EXPECT_EQ(workspace.targets[kPenryn].cpuType, "Phenom");
    // The table is checked rather than the CPU type, because a target without a file keeps the CPU
    // type of the load before.
    EXPECT_TRUE(IsResetTable(workspace.targets[kPhenom].table));
}

TEST_F(LoadAllTest, EmptiesTheInputTablesBeforeLoading) {
    useFixture("penryn_conroe");
    // Column 3, row 4 lies within the visible counts, so the load has to blank it. The count of 5
    // rows itself is kept.
    workspace.rankings.blended.setCell(3, 4, "1000");
    // Column 9 is outside the visible counts. It stays hidden until the column count is raised to
    // 10 further down.
    workspace.rankings.blendedSizePenalty.setCell(9, 0, "beyond the counts");
    workspace.rankings.blendedSpeedUpOverRtl = "1.18";
    workspace.rankings.blendedSizePenaltySpeedUpOverRtl = "1.07";
    // Row 4 is below the three rows that the fixture's sizes fill. Overwriting alone would leave
    // 77 behind, so the empty cell found after raising the row count to 5 proves that the table
    // was blanked first.
    workspace.functionSizes.setCell(1, 4, "77");
    // Winners are a result, not an input, so a successful load leaves them alone. A folder that
    // cannot be used clears them too, as a later test shows.
    workspace.rankings.winners.setCell(1, 0, "Move_KRT_SSE2_1");

    LoadAll(workspace, interaction, testing::kLocale);

    EXPECT_EQ(workspace.rankings.blended.cell(3, 4), "");
    EXPECT_EQ(workspace.rankings.blended.rowCount(), 5);
    // A ranking's speed-up goes with its table.
    EXPECT_EQ(workspace.rankings.blendedSpeedUpOverRtl, "");
    EXPECT_EQ(workspace.rankings.blendedSizePenaltySpeedUpOverRtl, "");
    EXPECT_EQ(workspace.functionSizes.rowCount(), 3);
    workspace.functionSizes.setRowCount(5);
    EXPECT_EQ(workspace.functionSizes.cell(1, 4), "");
    // Blanking keeps cells hidden beyond the counts, and other tables are not touched.
    workspace.rankings.blendedSizePenalty.setColCount(10);
    EXPECT_EQ(workspace.rankings.blendedSizePenalty.cell(9, 0), "beyond the counts");
    EXPECT_EQ(workspace.rankings.winners.cell(1, 0), "Move_KRT_SSE2_1");
}

// Both extra files are met only after some results have been loaded. A load that fails this late
// keeps those tables but no longer counts them as computed.
TEST_F(LoadAllTest, FailuresStopTheLoadAndLeaveGetWinnersDisabled) {
    const struct {
        const char* name;
        const char* extraFile;
        const char* message;  // the path of the extra file follows when it ends in ": "
    } cases[] = {
        {"unknown target", "Move_1.3_Benchmark_Dothan.txt", "Unknown benchmark file found: "},
        {"sizes of another challenge", "Zero_1.0_FunctionSizes.txt",
         "FunctionSizes file is for a wrong challenge"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder resultFolder;
        resultFolder.copyFrom("loading/penryn_conroe");
        // The extra file needs valid sizes content only in the second case. In the first case its
        // name is already enough for the failure.
        const std::string extra = resultFolder.write(c.extraFile, "PenaltyForSizeConstant\t1\r\nA\t1\r\n");
        Workspace loaded;
        loaded.settings.resultFolder = resultFolder.path();
        // Marks the tables as computed so that the command starts out enabled. Without this,
        // finding it disabled after the failure would prove nothing.
        MarkComputed(loaded, Result::Tables);
        ASSERT_TRUE(EnabledCommands(loaded).rankAndGivePoints);
        const std::string message = c.message;
        // For a message ending in ": " the full path of the extra file is expected behind it; the
        // other message must match as it stands.
        EXPECT_THROW_MSG(LoadAll(loaded, interaction, testing::kLocale),
                         message.ends_with(": ") ? message + extra : message);
        EXPECT_FALSE(EnabledCommands(loaded).rankAndGivePoints);
        // Files before the failing one in byte order stay loaded.
        EXPECT_EQ(loaded.targets[kConroe].table.rowCount(), 3);
        // The version edit is still empty although a result file has been loaded: a load that
        // fails does not get as far as filling it.
        EXPECT_EQ(loaded.challenge.versionEdit, "");
    }
}

// The sizes file is named for Aaa and the results for Move. Loaded after the results, such a file
// would stop the load as one for a wrong challenge.
TEST_F(LoadAllTest, TheChallengeTestIsSkippedWhileNoResultFileNamedTheChallenge) {
    useFixture("penryn_conroe");
    std::filesystem::remove(pathOf("Move_1.3_FunctionSizes.txt"));
    // Sorts before the result files, so ChallengeName is still empty when it is loaded.
    folder.write(
        "Aaa_1.0_FunctionSizes.txt",
        "PenaltyForSizeConstant\t5\r\nMove_RTL_IA32\t1\r\nMove_MVN_IA32_1\t2\r\nMove_KRT_SSE2_1\t3\r\n");
    LoadAll(workspace, interaction, testing::kLocale);
    // The 5 comes from the Aaa file, so the file was really loaded and not passed over. Its
    // functions stand in the reverse order of the results, which raises no question either.
    EXPECT_EQ(workspace.rankings.penaltyForSize, "5");
    EXPECT_TRUE(interaction.questions().empty());
}

// No fixture is used here, so the result folder is still unset. The error must come after the
// reset, otherwise the old Yonah rows would remain on show.
TEST_F(LoadAllTest, NoResultFolderFailsAfterTheTablesAreReset) {
    MarkComputed(workspace, Result::Tables);
    ASSERT_TRUE(EnabledCommands(workspace).rankAndGivePoints);
    workspace.targets[kYonah].table.setCell(0, 0, "Move_Old_SSE");
    EXPECT_THROW_MSG(LoadAll(workspace, interaction, testing::kLocale),
                     "No file path selected - please go to options and select one");
    EXPECT_FALSE(EnabledCommands(workspace).rankAndGivePoints);
    EXPECT_TRUE(IsResetTable(workspace.targets[kYonah].table));
}

TEST_F(LoadAllTest, WithoutSizesFileAYesWritesAndLoadsATemplate) {
    useFixture("penryn_conroe");
    std::filesystem::remove(pathOf("Move_1.3_FunctionSizes.txt"));
    // The single scripted answer is the yes to the template question.
    interaction = ScriptedInteraction({true});

    LoadAll(workspace, interaction, testing::kLocale);

    ASSERT_EQ(interaction.questions().size(), 1u);
    EXPECT_EQ(interaction.questions()[0].question, Question::WriteSizesTemplate);
    EXPECT_EQ(interaction.questions()[0].caption, "Info");
    EXPECT_EQ(interaction.questions()[0].text,
              "No function size file found. Do you want to create a template");
    // The file name is built from the challenge name and version of the results. The content is
    // the penalty line followed by one line per function in table order, with CRLF line ends and
    // 9999 as the placeholder.
    EXPECT_EQ(testing::ReadFile(pathOf("Move_1.3_FunctionSizes.txt")),
              "PenaltyForSizeConstant\t9999\r\n"
              "Move_KRT_SSE2_1\t9999\r\n"
              "Move_MVN_IA32_1\t9999\r\n"
              "Move_RTL_IA32\t9999\r\n");
    EXPECT_EQ(workspace.functionSizes.rowCount(), 3);
    EXPECT_EQ(workspace.functionSizes.cell(0, 2), "Move_RTL_IA32");
    EXPECT_EQ(workspace.functionSizes.cell(1, 2), "9999");
    EXPECT_EQ(workspace.rankings.penaltyForSize, "9999");
    // The template is loaded right after it is written and names each function of the results, so
    // the check finds nothing missing.
    EXPECT_TRUE(workspace.listCheck.empty());
    // Only the last warning is compared, because the fixture also causes the one about targets
    // without a result file.
    EXPECT_EQ(
        interaction.warnings().back(),
        "The sizes in " + pathOf("Move_1.3_FunctionSizes.txt") +
            " are the template's placeholders: the size-penalty results (the size-penalised ranking, its "
            "winners and points, speed versus size) mean nothing until the real sizes are entered there "
            "and it is loaded again");
}

// A target without a result file leaves the load as it is, and is named.
TEST_F(LoadAllTest, TheTargetsWithoutAResultFileAreSaid) {
    const struct {
        std::vector<std::string> removed;
        std::string said;  // after "has no result file for "; empty for no warning
    } cases[] = {
        {{}, ""},
        {{"Move_1.3_Benchmark_Conroe.txt"},
         "Conroe: its winner stays empty and the blended rankings are over the other targets"},
        {{"Move_1.3_Benchmark_Conroe.txt", "Move_1.3_Benchmark_AMD_64.txt"},
         "Conroe or Phenom: their winners stay empty and the blended rankings are over the other targets"},
    };
    for (const auto& c : cases) {
        TempFolder example;
        example.copyExample();
        for (const std::string& name : c.removed) {
            std::filesystem::remove(example.path() + "/" + name);
        }
        Workspace loaded;
        loaded.settings.resultFolder = example.path();
        // A new interaction for each case keeps the warnings of earlier cases out of the
        // comparison.
        ScriptedInteraction told;
        LoadAll(loaded, told, testing::kLocale);
        SCOPED_TRACE(c.said);
        EXPECT_EQ(told.warnings(), c.said.empty()
                                       ? std::vector<std::string>{}
                                       : std::vector<std::string>{"The folder " + example.path() +
                                                                  " has no result file for " + c.said});
        // The tables count as current even with targets missing, so the later steps stay
        // available.
        EXPECT_TRUE(IsCurrent(loaded, Result::Tables));
    }
}

// Only the template question is asked: the list check has no sizes file to ask about, but
// keeps its lines.
TEST_F(LoadAllTest, WithoutSizesFileANoLeavesTheBlankTableForTheCheck) {
    useFixture("penryn_conroe");
    std::filesystem::remove(pathOf("Move_1.3_FunctionSizes.txt"));

    LoadAll(workspace, interaction, testing::kLocale);

    ASSERT_EQ(interaction.questions().size(), 1u);
    EXPECT_EQ(interaction.questions()[0].text, std::string(kTemplateQuestion));
    // The refused template leaves no sizes file to compare with, so the list check must not open a
    // comparison.
    EXPECT_TRUE(interaction.comparisons().empty());
    EXPECT_FALSE(std::filesystem::exists(pathOf("Move_1.3_FunctionSizes.txt")));
    // The table's blank rows name no function: every function misses its size.
    EXPECT_EQ(workspace.listCheck,
              (std::vector<std::string>{"Move_KRT_SSE2_1\tMissing", "Move_MVN_IA32_1\tMissing",
                                        "Move_RTL_IA32\tMissing"}));
    // Missing sizes do not block ranking: the command depends on the result tables, which did
    // load.
    EXPECT_TRUE(EnabledCommands(workspace).rankAndGivePoints);
}

TEST_F(LoadAllTest, AFolderThatCannotBeReadIsSaidSo) {
    const std::string closed = pathOf("closed");
    std::filesystem::create_directory(closed);
    folder.write("closed/Move_1.3_Benchmark_Penryn.txt", "Move_KRT_SSE2_1\t5\r\n");
    // Opens the parent folder to other users, so that the only obstacle for the unprivileged check
    // is the closed folder itself.
    std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
    std::filesystem::permissions(closed, std::filesystem::perms::none);
    // Permission bits do not hold back a root process, so the load has to run without privileges
    // to meet the error. The lambda yields true only for the exact message; a load that succeeds
    // yields false.
    EXPECT_TRUE(testing::HoldsUnprivileged([&] {
        Workspace loaded;
        loaded.settings.resultFolder = closed;
        ScriptedInteraction asked;
        try {
            LoadAll(loaded, asked, testing::kLocale);
        } catch (const Error& error) {
            return error.message() == "Folder " + closed + " cannot be read: Permission denied";
        }
        return false;
    }));
    // Access is given back because a folder without permissions cannot be listed, and so its
    // contents could not be deleted by an ordinary user.
    std::filesystem::permissions(closed, std::filesystem::perms::all);
}

// Said before anything else: no template question, no template written, and nothing of the
// folder loaded before stays as if it belonged to this one.
TEST_F(LoadAllTest, AFolderThatDoesNotExistOrHoldsNoResultFileFailsFirst) {
    folder.copyFrom("loading/penryn_conroe");
    const std::string missing = pathOf("missing");
    const std::string notAFolder = folder.write("plain.txt", "");
    const std::string empty = pathOf("empty");
    std::filesystem::create_directory(empty);
    // A link that points to itself can never be resolved, so opening it fails with the system's
    // error for too many links.
    const std::string loop = pathOf("loop");
    std::filesystem::create_directory_symlink(loop, loop);
    // A name of 300 characters is beyond the 255-byte limit of common file systems.
    const std::string tooLong = pathOf(std::string(300, 'x'));
    // This folder is not empty, but neither a sizes file nor a readme counts as a result file, so
    // it gets the same message as the empty one.
    const std::string sizesOnly = pathOf("sizes only");
    std::filesystem::create_directory(sizesOnly);
    folder.write("sizes only/Move_1.3_FunctionSizes.txt", "PenaltyForSizeConstant\t2\r\nA\t1\r\n");
    folder.write("sizes only/readme.txt", "");
    const struct {
        std::string folder;
        std::string message;
    } cases[] = {
        {missing, "Folder " + missing + " does not exist"},
        {notAFolder, "Folder " + notAFolder + " is not a folder"},
        {loop, "Folder " + loop + " cannot be opened: Too many levels of symbolic links"},
        {tooLong, "Folder " + tooLong + " cannot be opened: File name too long"},
        {empty, "No result files found in " + empty},
        {sizesOnly, "No result files found in " + sizesOnly},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        Workspace loaded;
        loaded.settings.resultFolder = folder.path();
        // A good load comes first, so that there is something left over for the failing load to
        // clear.
        LoadAll(loaded, interaction, testing::kLocale);
        // Winners and a blended speed-up are added by hand, since LoadAll computes neither and
        // they must vanish as well.
        loaded.rankings.winners.setCell(1, 0, "Move_KRT_SSE2_1");
        loaded.rankings.blendedSpeedUpOverRtl = "1.50";
        loaded.settings.resultFolder = c.folder;
        loaded.view.caption = "caption";
        ScriptedInteraction asked;

        EXPECT_THROW_MSG(LoadAll(loaded, asked, testing::kLocale), c.message);

        EXPECT_TRUE(asked.questions().empty());
        Workspace startUp;
        // The settings are copied because they survive the failure, including the folder just
        // chosen. The rest of the JSON must equal that of a workspace that never loaded anything.
        startUp.settings = loaded.settings;
        EXPECT_EQ(WorkspaceToJson(loaded, std::nullopt), WorkspaceToJson(startUp, std::nullopt));
        // The caption is not part of the compared JSON, so it needs a check of its own.
        EXPECT_EQ(loaded.view.caption, "caption");
        EXPECT_TRUE(EnabledCommands(loaded) == EnabledButtons{});
    }
    // This is the name a template would get with an empty challenge name and version, as the two
    // underscores then stand side by side.
    EXPECT_FALSE(std::filesystem::exists(empty + "/__FunctionSizes.txt"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(empty), {}), 0);
}

TEST_F(LoadAllTest, ALaterFileOfTheSameTargetHidesTheRowsItDoesNotReplace) {
    useFixture("penryn_conroe");
    // The dot sorts before the underscore, so Penryn.txt is loaded first and Penryn_rerun.txt
    // second. The rerun has one row and no RTL row.
    folder.write("Move_1.3_Benchmark_Penryn_rerun.txt", "Move_MVN_IA32_1\t\t1000\t1000\t2000\r\n");

    LoadAll(workspace, interaction, testing::kLocale);

    Table& penryn = workspace.targets[kPenryn].table;
    EXPECT_EQ(penryn.rowCount(), 1);
    EXPECT_EQ(penryn.cell(0, 0), "Move_MVN_IA32_1");
    // The speed-up is worked out from the visible rows only. The RTL row of the first file is
    // hidden by now, so there is nothing to divide by.
    EXPECT_EQ(workspace.targets[kPenryn].speedUpOverRtl, "");
    // Raising the count shows that loading a file overwrites from row 0 and sets the count without
    // blanking what lies below. Blanking happens once, before the first file.
    penryn.setRowCount(3);
    EXPECT_EQ(penryn.cell(0, 2), "Move_RTL_IA32");
}

TEST(TableResetTest, ResetEmptiesTheVisibleCellsAndKeepsHiddenOnes) {
    // Three columns by two rows: cell (2, 1) is the last visible one, and column 4 is outside.
    Table table(3, 2);
    table.setCell(2, 1, "visible");
    table.setCell(4, 0, "hidden");
    ResetTargetTable(table);
    EXPECT_TRUE(IsResetTable(table));
    // The reset table shows a single cell, so the counts have to grow again before the blanked
    // cell and the hidden one can be told apart.
    table.setColCount(5);
    table.setRowCount(2);
    EXPECT_EQ(table.cell(2, 1), "");
    EXPECT_EQ(table.cell(4, 0), "hidden");
}

// A target table of two-field rows (name, figure) whose speed-up field holds an old text.
Target TargetWithRows(const testing::Rows& rows) {
    // The old text makes sure that a case expecting an empty field passes only if the field was
    // really emptied.
    return Target{testing::MakeTable(rows), "", "old"};
}

// For Move the first row is divided by the RTL row: 2400 / 1200 = 2.00. For other challenges it is
// the other way round: 500 / 200 = 2.50. The name "move" is not "Move", so that case gives 1200 /
// 2400 = 0.50. RTL is found in function names whatever its case, so A_rtl_Pas is the first match
// and 300 / 200 gives 1,50 with a comma. An empty first figure ends the calculation before the RTL
// figure is read, which is why "x" does no harm there.
TEST(ComputeSpeedUpOverRTLTest, DividesTheFirstFigureByTheFirstRtlFigure) {
    const struct {
        const char* name;
        const char* challenge;
        testing::Rows rows;
        char decimalSeparator;
        const char* speedUp;
    } cases[] = {
        {"Move: larger is better",
         "Move",
         {{"Move_KRT_SSE2_1", "2400"}, {"Move_RTL_IA32", "1200"}},
         '.',
         "2.00"},
        {"others: smaller is better",
         "Fill",
         {{"Fill_KRT_SSE2_1", "200"}, {"Fill_RTL_IA32", "500"}},
         '.',
         "2.50"},
        {"case matters", "move", {{"Move_KRT_SSE2_1", "2400"}, {"Move_RTL_IA32", "1200"}}, '.', "0.50"},
        {"first RTL row",
         "Move",
         {{"A_KRT_1", "300"}, {"A_rtl_Pas", "200"}, {"A_RTL_IA32", "100"}},
         ',',
         "1,50"},
        {"RTL first", "Move", {{"A_RTL_IA32", "100"}, {"A_KRT_1", "90"}}, '.', "1.00"},
        {"no RTL row", "Move", {{"A_KRT_1", "300"}, {"A_MVN_1", "200"}}, '.', ""},
        {"empty first figure", "Move", {{"A_KRT_1", ""}, {"A_RTL_IA32", "x"}}, '.', ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Challenge challenge;
        challenge.name = c.challenge;
        Target target = TargetWithRows(c.rows);
        SetTargetSpeedUpOverRtl(target, challenge, FixedTextLocale(c.decimalSeparator));
        EXPECT_EQ(target.speedUpOverRtl, c.speedUp);
    }
}

// A failure names the function whose figure failed: the one divided by when a division does.
TEST(ComputeSpeedUpOverRTLTest, BadFiguresFailAfterTheFieldIsEmptied) {
    const struct {
        const char* challenge;
        testing::Rows rows;
        const char* message;
        const char* where;
    } cases[] = {
        {"Move",
         {{"A_KRT_1", "2400"}, {"A_RTL_IA32", "0"}},
         "Floating point division by zero",
         "function A_RTL_IA32"},
        {"Fill",
         {{"A_KRT_1", "0"}, {"A_RTL_IA32", "500"}},
         "Floating point division by zero",
         "function A_KRT_1"},
        {"Fill",
         {{"A_KRT_1", "0"}, {"A_RTL_IA32", "0"}},
         "Invalid floating point operation",
         "function A_KRT_1"},
        {"Move",
         {{"A_KRT_1", "24.5"}, {"A_RTL_IA32", "10"}},
         "'24.5' is not a valid integer value",
         "function A_KRT_1"},
        {"Move",
         {{"A_KRT_1", "2400"}, {"A_RTL_IA32", ""}},
         "'' is not a valid integer value",
         "function A_RTL_IA32"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.challenge) + ": " + c.message);
        Challenge challenge;
        challenge.name = c.challenge;
        Target target = TargetWithRows(c.rows);
        EXPECT_THROW_AT(SetTargetSpeedUpOverRtl(target, challenge, testing::kLocale), c.message, c.where);
        // The field is emptied before any figure is read, so no old speed-up remains beside the
        // error.
        EXPECT_EQ(target.speedUpOverRtl, "");
    }
}

void ExpectTheExampleLoaded(const Workspace& workspace, const ScriptedInteraction& interaction) {
    EXPECT_TRUE(interaction.questions().empty());
    EXPECT_TRUE(workspace.listCheck.empty());
    // The total of 7 is six result files and one sizes file, and the first number counts the files
    // done before. Files go by name, so AMD_64 (Phenom) and AMD_64X2 come first. The check that
    // follows is a stage with its own count.
    const std::vector<std::string> progress{"Loading Phenom 0/7",
                                            "Loading AMD 64 X2 1/7",
                                            "Loading Conroe 2/7",
                                            "Loading Northwood 3/7",
                                            "Loading Penryn 4/7",
                                            "Loading Yonah 5/7",
                                            "Loading the function sizes 6/7",
                                            "Checking the function sizes 0/0"};
    EXPECT_EQ(interaction.progress(), progress) << "one report per file, in the order of loading";
    const size_t functionCount = static_cast<size_t>(workspace.functionSizes.rowCount());
    // The bounds only guard against an example that is nearly empty or has grown out of hand. The
    // exact number is taken from the sizes table and must then match for each target.
    EXPECT_GE(functionCount, 25u);
    EXPECT_LE(functionCount, 40u);
    for (const Target& target : workspace.targets) {
        SCOPED_TRACE(target.cpuType);
        EXPECT_EQ(static_cast<size_t>(target.table.rowCount()), functionCount);
        EXPECT_FALSE(target.cpuType.empty());
        EXPECT_FALSE(target.speedUpOverRtl.empty());
    }
    EXPECT_EQ(workspace.rankings.penaltyForSize, "2");
    EXPECT_EQ(workspace.challenge.name, "Move");
    EXPECT_EQ(workspace.challenge.versionEdit, "1.3");
}

// Progress reports, and the threads that made them.
class ProgressThreads : public ScriptedInteraction {
public:
    // Notes the calling thread and then hands the report on to the base class; without that, the
    // progress list compared later would stay empty.
    void showProgress(const std::string& stage, long long done, long long total) override {
        threads.insert(std::this_thread::get_id());
        ScriptedInteraction::showProgress(stage, done, total);
    }

    std::set<std::thread::id> threads;
};

// Another folder chosen while the files load (the window handles events at each progress
// report): the tables are stamped with the folder they were read from, so they are not current
// for the one now set, and nothing is made of them until that one is loaded.
TEST(ExampleChallengeTest, TablesAreStampedWithTheFolderTheyWereReadFrom) {
    TempFolder folder;
    folder.copyExample();
    TempFolder other;
    other.copyExample();
    Workspace workspace;
    workspace.settings.resultFolder = folder.path();
    // Keeps a reference to the workspace, which is declared earlier in the test and therefore
    // outlives it.
    class ChoosingAnotherFolder : public ScriptedInteraction {
    public:
        explicit ChoosingAnotherFolder(Workspace& workspace, std::string folder)
            : m_workspace(workspace), m_folder(std::move(folder)) {}
        void showProgress(const std::string& stage, long long done, long long total) override {
            // Takes effect from the first report on, while LoadAll is still running. Later reports
            // set the same folder again.
            m_workspace.settings.resultFolder = m_folder;
            ScriptedInteraction::showProgress(stage, done, total);
        }

    private:
        Workspace& m_workspace;
        std::string m_folder;
    } interaction(workspace, other.path());

    LoadAll(workspace, interaction, testing::kLocale);

    EXPECT_FALSE(IsCurrent(workspace, Result::Tables));
    // The tables count as out of date rather than as never computed: they exist, but for another
    // folder.
    EXPECT_TRUE(IsOutOfDate(workspace, Result::Tables));
    // Setting the first folder again makes the tables current without another load, which shows
    // that the stamp holds that folder.
    workspace.settings.resultFolder = folder.path();
    EXPECT_TRUE(IsCurrent(workspace, Result::Tables));
}

TEST(ExampleChallengeTest, LoadsAllSixTargetsAndTheSizesWithoutAQuestion) {
    // The same expectations hold for one thread and for eight, so the order of the reports and the
    // loaded tables must not depend on how the work is shared out.
    for (const char* threads : {"1", "8"}) {
        SCOPED_TRACE(std::string("threads ") + threads);
        TempFolder folder;
        folder.copyExample();
        Workspace workspace;
        workspace.settings.resultFolder = folder.path();
        // Created anew in each pass, because both the progress list and the set of threads grow
        // with each report.
        ProgressThreads interaction;

        ::setenv("TALLYFORGE_THREADS", threads, 1);
        LoadAll(workspace, interaction, testing::kLocale);
        ::unsetenv("TALLYFORGE_THREADS");

        // Equality with a set of one thread fails if a worker reports, and also if no report comes
        // at all.
        EXPECT_EQ(interaction.threads, std::set{std::this_thread::get_id()})
            << "progress is told from the calling thread";
        ExpectTheExampleLoaded(workspace, interaction);
    }
}

}  // namespace
}  // namespace tallyforge
