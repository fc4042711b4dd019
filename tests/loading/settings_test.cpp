// SPDX-License-Identifier: MIT
#include "loading/settings.h"

#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "support/provenance_marks.h"
#include "support/test_files.h"

namespace tallyforge {
namespace {

using testing::ReadFile;
using testing::TempFolder;

// Checks the settings file and the folder it names: reading and writing the options, entering a
// result folder, closing the options, taking over a former settings file and keeping the recent
// folders. Most tests put an Ini text or a workspace value in place, call one function and read
// back the workspace or the file. A second Workspace plays the restarted program where a value has
// to come from the file. A change of folder reaches the challenge, tables and rankings too, so
// those are filled first and checked for what stays. The prefix is the part of the caption before
// the folder.
const std::string kCaptionPrefix = std::string(kMainCaption) + "  -  ";

class SettingsTest : public ::testing::Test {
protected:
    // Writes to the same path that settingsPath() returns, so the two names must stay alike. The
    // folder starts empty, and until this or WriteSettings is called there is no settings file.
    std::string writeSettings(std::string_view content) { return folder.write("Tallyforge.Ini", content); }
    std::string settingsPath() const { return folder.path() + "/Tallyforge.Ini"; }
    // The file that settings read from `content` and written make writes back the same.
    void expectWritesBackTheSame(std::string_view content) {
        writeSettings(content);
        ReadSettings(workspace, settingsPath());
        WriteSettings(workspace, settingsPath());
        // The content itself is not compared, because the first write may tidy it, closing
        // "[Other" for example, and adds the program's own entries. From then on another round of
        // reading and writing must change nothing, or the file would drift with each use.
        const std::string once = ReadFile(settingsPath());
        ReadSettings(workspace, settingsPath());
        WriteSettings(workspace, settingsPath());
        EXPECT_EQ(ReadFile(settingsPath()), once);
    }

    TempFolder folder;
    Workspace workspace;
};

TEST_F(SettingsTest, AMissingFileGivesTheDefaults) {
    // The fields checked below start away from their defaults, so the read must have set them. The
    // values go by position: a member added to or moved within the settings changes what this line
    // means.
    workspace.settings = {"/old", true, WorkbookFormat::Xlsx, "", false, true, true, "", "", 7.5};
    ReadSettings(workspace, settingsPath());
    EXPECT_EQ(workspace.settings.resultFolder, "");
    EXPECT_FALSE(workspace.settings.excludeRtlFunction);
    EXPECT_FALSE(workspace.settings.alsoWriteWebPage);
    EXPECT_FALSE(workspace.settings.alsoWriteCsv);
    EXPECT_EQ(workspace.settings.workbookFormat, WorkbookFormat::Xls);
    EXPECT_EQ(workspace.settings.noisePercent, 2.0);
    EXPECT_EQ(workspace.view.caption, kCaptionPrefix + "no directory selected");
}

TEST_F(SettingsTest, ASettingsPathThatIsNoRegularFileIsNeitherReadNorReplaced) {
    // Opening a pipe for reading waits until something opens it for writing, so the check has to
    // come before such an open. Without it this test would hang and not fail.
    ASSERT_EQ(::mkfifo(settingsPath().c_str(), 0600), 0);
    const std::string message = settingsPath() + " is not a regular file";
    EXPECT_THROW_MSG(ReadSettings(workspace, settingsPath()), message);
    EXPECT_THROW_MSG(WriteSettings(workspace, settingsPath()), message);
    EXPECT_TRUE(std::filesystem::is_fifo(settingsPath()));
}

TEST_F(SettingsTest, WrittenSettingsReadBack) {
    // 0.1 has no exact binary form, so the written text needs enough digits to give the same
    // double back. The folder holds a blank and a comma, which must not cut it short.
    workspace.settings = {
        "/data/Move challenge, 1.3", true, WorkbookFormat::Xlsx, "", false, true, true, "", "", 0.1};
    WriteSettings(workspace, settingsPath());

    Workspace restarted;
    ReadSettings(restarted, settingsPath());
    EXPECT_EQ(restarted.settings.resultFolder, "/data/Move challenge, 1.3");
    EXPECT_TRUE(restarted.settings.excludeRtlFunction);
    EXPECT_TRUE(restarted.settings.alsoWriteWebPage);
    EXPECT_TRUE(restarted.settings.alsoWriteCsv);
    EXPECT_EQ(restarted.settings.workbookFormat, WorkbookFormat::Xlsx);
    EXPECT_EQ(restarted.settings.noisePercent, 0.1);
    EXPECT_EQ(restarted.view.caption, kCaptionPrefix + "/data/Move challenge, 1.3");
}

TEST_F(SettingsTest, AFileWrittenBeforeTheWebPageOptionReadsItUnticked) {
    writeSettings("[Settings]\nFilePathLabeledEditText=/data\nExcludeRTLFunctionCheckBoxChecked=1\n");
    // Ticked beforehand to show that a missing key sets the option to false and does not leave the
    // old value.
    workspace.settings.alsoWriteWebPage = true;
    ReadSettings(workspace, settingsPath());
    EXPECT_TRUE(workspace.settings.excludeRtlFunction);
    EXPECT_FALSE(workspace.settings.alsoWriteWebPage);
}

TEST_F(SettingsTest, TheCheckBoxIsReadAsAnInteger) {
    // Each integer other than 0 ticks the box, with a minus sign or a 0x or 0X prefix allowed: 0xA
    // is 10. What is not wholly an integer unticks it, such as "yes", the empty value, 0x without
    // digits or 1.5, and so does 99999999999, which does not fit in 32 bits.
    const struct {
        const char* value;
        bool checked;
    } cases[] = {
        {"1", true},   {"2", true},    {"-1", true},           {"0x1", true}, {"0X10", true},
        {"0xA", true}, {"0", false},   {"yes", false},         {"", false},   {"0x0", false},
        {"0x", false}, {"1.5", false}, {"99999999999", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        writeSettings(std::string("[Settings]\nExcludeRTLFunctionCheckBoxChecked=") + c.value + "\n");
        ReadSettings(workspace, settingsPath());
        EXPECT_EQ(workspace.settings.excludeRtlFunction, c.checked);
    }
}

// A noise band that is no number of 0 or more reads as the default of 2%.
TEST_F(SettingsTest, TheNoiseBandIsAPercentageOfZeroOrMore) {
    // A test for a negative value is not enough: nan is not less than 0, inf is above it, and
    // 1e999 is beyond the range of a double. All three must give the default.
    const struct {
        const char* value;
        double percent;
    } cases[] = {
        {"3.5", 3.5}, {"0", 0.0}, {"10", 10.0}, {"-1", 2.0},    {"", 2.0},
        {"2%", 2.0},  {"x", 2.0}, {"inf", 2.0}, {"1e999", 2.0}, {"nan", 2.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // 9 is none of the expected values, so a read that left the field alone would fail in
        // every round.
        workspace.settings.noisePercent = 9;
        writeSettings(std::string("[Settings]\nComparisonNoiseBand=") + c.value + "\n");
        ReadSettings(workspace, settingsPath());
        EXPECT_EQ(workspace.settings.noisePercent, c.percent);
    }
}

TEST_F(SettingsTest, OnlyXlsxSelectsTheXlsxWorkbook) {
    for (const char* value : {"xls", "XLSX", "csv"}) {
        SCOPED_TRACE(value);
        // Starting from Xlsx shows that another value resets the format. XLSX in capitals counts
        // as another value: section and key names ignore case, this value does not.
        workspace.settings.workbookFormat = WorkbookFormat::Xlsx;
        writeSettings(std::string("[Settings]\nWorkbookFormat=") + value + "\n");
        ReadSettings(workspace, settingsPath());
        EXPECT_EQ(workspace.settings.workbookFormat, WorkbookFormat::Xls);
    }
}

TEST_F(SettingsTest, NamesIgnoreCaseAndOtherEntriesAreKept) {
    // The section and the first key are in lower case and still have to match. The key comes
    // twice, around an entry the program does not know.
    writeSettings(
        "[Other]\nKey=kept value\nTwice=1\nTwice=2\n"
        "[settings]\nfilepathlabelededittext=/old\nLastPage=3\nFilePathLabeledEditText=/later\n");
    ReadSettings(workspace, settingsPath());
    EXPECT_EQ(workspace.settings.resultFolder, "/old") << "the first of repeated keys counts";

    workspace.settings.resultFolder = "/new";
    WriteSettings(workspace, settingsPath());
    const std::string text = ReadFile(settingsPath());
    EXPECT_NE(text.find("Key=kept value"), std::string::npos);
    EXPECT_NE(text.find("LastPage=3"), std::string::npos);
    // Repeated keys in a section that is not the program's stay, both of them and in their order.
    EXPECT_NE(text.find("Twice=1\nTwice=2"), std::string::npos);
    // Both former values must go. If one stayed above the new entry it would win at the next read,
    // because the first of repeated keys counts.
    EXPECT_EQ(text.find("/old"), std::string::npos);
    EXPECT_EQ(text.find("/later"), std::string::npos);
    EXPECT_NE(text.find("=/new"), std::string::npos);
    EXPECT_NE(text.find("ExcludeRTLFunctionCheckBoxChecked=0"), std::string::npos);
}

TEST_F(SettingsTest, MalformedSectionLinesWriteBackTheSameEachTime) {
    // The cases are a header without its closing bracket, one with an empty name, and an empty
    // name followed by a proper section.
    for (const char* content : {"[Other\nKey=1\n", "[]\n", "[]\nKey=1\n[Other]\nKey=2\n"}) {
        SCOPED_TRACE(content);
        expectWritesBackTheSame(content);
    }
    writeSettings("[Other\nKey=kept\n");
    WriteSettings(workspace, settingsPath());
    // The write closes the header and keeps Key under it. rfind from position 0 matches only at
    // the start of the text, so what the program adds after it does not matter.
    EXPECT_EQ(ReadFile(settingsPath()).rfind("[Other]\nKey=kept\n", 0), 0u) << "the section ends at its line";
}

// Reading drops one pair of quotes and the blanks at the ends; what the program writes must
// survive that, and what it did not write stays as it stood.
TEST_F(SettingsTest, AWrittenValueReadsBackTheSame) {
    // Reading would turn a bare 'x' into x and strip the blanks from " x ", so such values need
    // something around them in the file. A lone quote is the first and the last character at once
    // and must not be taken for a pair.
    for (const char* written : {"'x'", "''x''", "\"x\"", "'", "''", "\"\"\"\"\"\"", " x ", "\tx", "a'",
                                "'a\"", "it's", "/data/Move"}) {
        SCOPED_TRACE(written);
        workspace.settings.resultFolder = written;
        WriteSettings(workspace, settingsPath());
        // The fresh workspace makes sure that the value comes from the file and not from the
        // assignment above.
        Workspace restarted;
        ReadSettings(restarted, settingsPath());
        EXPECT_EQ(restarted.settings.resultFolder, written);
    }
    for (const char* quoted : {"[Settings]\nFilePathLabeledEditText=''x''\n", "0=\"\"\"\"\"\"\n"}) {
        SCOPED_TRACE(quoted);
        expectWritesBackTheSame(quoted);
    }
    writeSettings("0=\"\"\"\"\"\"\n[Settings]\nFilePathLabeledEditText=''x''\n");
    ReadSettings(workspace, settingsPath());
    // Just one pair is dropped: ''x'' gives 'x', not x.
    EXPECT_EQ(workspace.settings.resultFolder, "'x'");
    WriteSettings(workspace, settingsPath());
    // The entry stands before the first section and is not the program's own, so its six quotes
    // stay as they are, at the very start of the file.
    EXPECT_EQ(ReadFile(settingsPath()).rfind("0=\"\"\"\"\"\"\n", 0), 0u) << ReadFile(settingsPath());
}

TEST_F(SettingsTest, AnUnwritableFileFails) {
    const std::string path = folder.path() + "/missing/Tallyforge.Ini";
    EXPECT_THROW_MSG(WriteSettings(workspace, path),
                     "Unable to write to " + path + ": the folder does not exist");
}

TEST_F(SettingsTest, AFileThatCannotBeReadIsNotReplaced) {
    namespace fs = std::filesystem;
    const std::string path = writeSettings("[Other]\nKey=kept\n");
    // The folder is open to everyone so that an unprivileged user can reach the file. The file
    // keeps its write bits only, so reading it is the one step that fails.
    fs::permissions(folder.path(), fs::perms::all);
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write);
    // Root is not held back by file permissions, so the check goes through HoldsUnprivileged. The
    // body is true only if the write throws with exactly this message.
    EXPECT_TRUE(testing::HoldsUnprivileged([this, &path] {
        try {
            WriteSettings(workspace, path);
            return false;
        } catch (const Error& error) {
            return error.message() ==
                   "Unable to write to " + path + ": the file cannot be read (Permission denied)";
        }
    }));
    // A write keeps other entries by reading the file first. Taking an unreadable file for an
    // empty one would lose Key here.
    EXPECT_EQ(ReadFile(path), "[Other]\nKey=kept\n");
}

TEST_F(SettingsTest, ChoosingAFolderForgetsTheChallenge) {
    workspace.challenge.name = "Move";
    workspace.challenge.nameEdit = "Move";
    workspace.challenge.versionEdit = "1.3";
    workspace.targets[kPenryn].table.setCell(0, 0, "Move_KRT_SSE2_1");
    FolderChanged(workspace, "/data/Fill");
    EXPECT_EQ(workspace.settings.resultFolder, "/data/Fill");
    EXPECT_EQ(workspace.view.caption, kCaptionPrefix + "/data/Fill");
    EXPECT_EQ(workspace.challenge.name, "");
    EXPECT_EQ(workspace.challenge.nameEdit, "");
    EXPECT_EQ(workspace.challenge.versionEdit, "");
    // A change of folder empties the challenge but not the tables; a folder that cannot be entered
    // empties those too, as ExpectNoUsableFolder checks.
    EXPECT_EQ(workspace.targets[kPenryn].table.cell(0, 0), "Move_KRT_SSE2_1");
}

TEST_F(SettingsTest, ClosingTheOptionsStoresTheTypedFolderAndEmptiesWinnersAndPoints) {
    // Has to be a folder that exists, since CloseOptions fails on a named one that cannot be
    // entered.
    workspace.settings.resultFolder = folder.path();
    testing::MarkScored(workspace);
    workspace.rankings.winners.setCell(1, 15, "Move_KRT_SSE2_1");
    workspace.rankings.points.setRowCount(2);
    workspace.rankings.points.setCell(3, 1, "54");
    CloseOptions(workspace, settingsPath());

    EXPECT_EQ(workspace.view.caption, kCaptionPrefix + folder.path());
    EXPECT_EQ(workspace.rankings.winners.cell(1, 15), "");
    // Emptying clears the cells and keeps the row counts: 16 for the winners, whose last row held
    // the name, and the 2 set above for the points.
    EXPECT_EQ(workspace.rankings.winners.rowCount(), 16);
    EXPECT_EQ(workspace.rankings.points.cell(3, 1), "");
    EXPECT_EQ(workspace.rankings.points.rowCount(), 2);
    // No workbook with empty winners and points replaces one, and no points are given from
    // the emptied winners: the winners have to be found again.
    const EnabledButtons enabled = EnabledCommands(workspace);
    EXPECT_FALSE(enabled.createSpreadsheets);
    EXPECT_FALSE(enabled.givePoints);
    EXPECT_TRUE(enabled.getWinners);
    Workspace restarted;
    ReadSettings(restarted, settingsPath());
    EXPECT_EQ(restarted.settings.resultFolder, folder.path());
}

// A workspace as a loaded and scored folder leaves it.
void FillAsScored(Workspace& workspace) {
    testing::MarkScored(workspace);
    for (Target& target : workspace.targets) {
        // The cell written below, (7, 29), is the last of 8 columns and 30 rows. Shrinking the
        // table would only hide it, so it tells emptying from hiding.
        target.table.setColCount(8);
        target.table.setRowCount(30);
        target.table.setCell(7, 29, "5594");
        target.cpuType = "Intel(R) Core(TM)2 Duo CPU E8400 @ 3.00GHz";
        target.speedUpOverRtl = "2.26";
    }
    workspace.challenge = {"Move", "1.3", 3, "Move", "1.3"};
    workspace.rankings.winners.setCell(1, 0, "Move_KRT_SSSE3_1");
    workspace.rankings.points.setCell(0, 0, "Karin Trevelyan");
}

// Nothing of the folder before stays to be scored or written, and the folder named stays
// the result folder, so that the next load fails on it.
void ExpectNoUsableFolder(const Workspace& workspace, const std::string& named) {
    EXPECT_EQ(workspace.settings.resultFolder, named);
    EXPECT_EQ(workspace.view.caption,
              kCaptionPrefix + '"' + named + "\" - Invalid directory, please select a new one!");
    for (const Target& target : workspace.targets) {
        EXPECT_EQ(target.table.colCount(), 1);
        EXPECT_EQ(target.table.rowCount(), 1);
        EXPECT_EQ(target.table.cell(0, 0), "");
        EXPECT_EQ(target.cpuType, "");
        EXPECT_EQ(target.speedUpOverRtl, "");
    }
    // A copy, because the workspace is const here. Widening it to the old 8 by 30 brings back into
    // view whatever was merely hidden.
    Table reopened = workspace.targets[kAmd64X2].table;
    reopened.setColCount(8);
    reopened.setRowCount(30);
    EXPECT_EQ(reopened.cell(7, 29), "") << "hidden cells are emptied too";
    EXPECT_EQ(workspace.challenge.name, "");
    EXPECT_EQ(workspace.challenge.nameEdit, "");
    EXPECT_EQ(workspace.challenge.versionEdit, "");
    EXPECT_EQ(workspace.rankings.winners.cell(1, 0), "");
    EXPECT_EQ(workspace.rankings.points.cell(0, 0), "");
    EXPECT_EQ(workspace.rankings.winners.rowCount(), 16);
    EXPECT_TRUE(EnabledCommands(workspace) == EnabledButtons{});
}

TEST_F(SettingsTest, AFolderThatCannotBeEnteredLeavesNoUsableFolder) {
    const std::string file = folder.write("Move_1.3_Benchmark_Penryn.txt", "");
    // One path does not exist and the other is a regular file. The reasons are the system's own
    // texts for these two errors.
    const struct {
        std::string folder;
        std::string reason;
    } cases[] = {
        {folder.path() + "/gone", "No such file or directory"},
        {file, "Not a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        workspace.settings.resultFolder = folder.path();
        // A failed entry empties the workspace, so each round has to fill it again.
        FillAsScored(workspace);
        // If the command were not enabled at this point, finding it disabled afterwards would
        // prove nothing.
        ASSERT_TRUE(EnabledCommands(workspace).createSpreadsheets);
        EXPECT_THROW_MSG(EnterFolder(workspace, c.folder),
                         "Cannot enter folder \"" + c.folder + "\". " + c.reason);
        ExpectNoUsableFolder(workspace, c.folder);
    }
}

TEST_F(SettingsTest, AFolderThatCanBeEnteredIsTaken) {
    FillAsScored(workspace);
    EnterFolder(workspace, folder.path());
    EXPECT_EQ(workspace.settings.resultFolder, folder.path());
    EXPECT_EQ(workspace.view.caption, kCaptionPrefix + folder.path());
    EXPECT_EQ(workspace.challenge.nameEdit, "");
    // Unlike a failed entry, a successful one leaves the cells of the old tables in place.
    EXPECT_EQ(workspace.targets[kPenryn].table.cell(7, 29), "5594");
    // The tables came from another folder: nothing is scored or written from them.
    EXPECT_TRUE(EnabledCommands(workspace) == EnabledButtons{});
}

TEST_F(SettingsTest, ClosingTheOptionsOnATypedFolderThatCannotBeEnteredStoresItAndFails) {
    FillAsScored(workspace);
    const std::string typed = folder.path() + "/typed/but/missing";
    workspace.settings.resultFolder = typed;
    EXPECT_THROW_MSG(CloseOptions(workspace, settingsPath()),
                     "Cannot enter folder \"" + typed + "\". No such file or directory");

    ExpectNoUsableFolder(workspace, typed);
    // The throw must not keep the typed folder from being stored: the file has it although the
    // call failed.
    Workspace restarted;
    ReadSettings(restarted, settingsPath());
    EXPECT_EQ(restarted.settings.resultFolder, typed);
}

TEST_F(SettingsTest, ClosingTheOptionsWithoutFolderChecksNone) {
    FillAsScored(workspace);
    // No result folder was set in this test, so there is none to enter: the tables stay and the
    // caption ends after the prefix. ReadSettings shows "no directory selected" in the same case.
    CloseOptions(workspace, settingsPath());
    EXPECT_EQ(workspace.view.caption, kCaptionPrefix);
    EXPECT_EQ(workspace.targets[kPenryn].table.cell(7, 29), "5594");
}

TEST_F(SettingsTest, TheChallengeFieldsComeFromTheFirstTextFile) {
    workspace.settings.resultFolder = folder.path();
    // Written first, yet it comes after Move_ by name, so the order of names decides and not that
    // of writing. Aaa.ini would come before both but is no text file.
    folder.write("readme.txt", "");
    folder.write("Move_1.3_Benchmark_Penryn.txt", "");
    folder.write("Aaa.ini", "");
    FillChallengeFieldsFromFolder(workspace);
    EXPECT_EQ(workspace.challenge.nameEdit, "Move");
    EXPECT_EQ(workspace.challenge.versionEdit, "1.3");
    // Only the edit fields are filled. The name itself stays empty until a result file is loaded.
    EXPECT_EQ(workspace.challenge.name, "");
}

// The settings file moved into the program's own configuration folder.
TEST_F(SettingsTest, TheFormerSettingsFileIsTakenOverOnlyWhileTheNewOneIsMissing) {
    const std::string former =
        writeSettings("[Settings]\nFilePathLabeledEditText=/data/Move\n[Other]\nKey=kept\n");
    std::filesystem::create_directory(folder.path() + "/Tallyforge");
    const std::string path = folder.path() + "/Tallyforge/Tallyforge.Ini";

    // The target's folder exists but the file does not, so the former file is taken over whole,
    // with the [Other] section that the program does not use.
    TakeOverFormerSettings(path, former);
    ReadSettings(workspace, path);
    EXPECT_EQ(workspace.settings.resultFolder, "/data/Move");
    EXPECT_EQ(ReadFile(path), ReadFile(former));

    // From then on the new file is the settings file, whatever the former one holds.
    folder.write("Tallyforge/Tallyforge.Ini", "[Settings]\nFilePathLabeledEditText=/data/New\n");
    // The second call finds the new file in place and must not write over it; otherwise /data/Move
    // would come back.
    TakeOverFormerSettings(path, former);
    ReadSettings(workspace, path);
    EXPECT_EQ(workspace.settings.resultFolder, "/data/New");
    // The former file is copied and not moved, so it is still there.
    EXPECT_TRUE(std::filesystem::exists(former));
}

TEST_F(SettingsTest, WithoutAFormerSettingsFileNothingIsTakenOver) {
    const std::string path = folder.path() + "/Tallyforge.Ini.new";
    std::filesystem::create_directory(folder.path() + "/former");
    // The first name does not exist and the second is a folder. Existing is not enough to be taken
    // over; it has to be a file.
    for (const std::string& former : {folder.path() + "/missing.Ini", folder.path() + "/former"}) {
        TakeOverFormerSettings(path, former);
        EXPECT_FALSE(std::filesystem::exists(path)) << former;
    }
}

TEST_F(SettingsTest, TheRecentFoldersLieBesideTheSettingsFile) {
    EXPECT_EQ(RecentFoldersPath(settingsPath()), folder.path() + "/TallyforgeRecentFolders.txt");
    // A settings path without a folder gives a bare file name, with no slash put before it.
    EXPECT_EQ(RecentFoldersPath("Tallyforge.Ini"), "TallyforgeRecentFolders.txt");
}

// The latest first, each once, at most ten, and only those that still exist.
TEST_F(SettingsTest, TheRecentFoldersKeepTheLatestTenThatExist) {
    const std::string recent = RecentFoldersPath(settingsPath());
    EXPECT_TRUE(ReadRecentFolders(recent).empty());
    std::vector<std::string> made;
    for (int i = 0; i < 12; ++i) {
        made.push_back(folder.path() + "/challenge " + std::to_string(i));
        std::filesystem::create_directory(made.back());
        RememberRecentFolder(recent, made.back());
    }
    // Folder 5 is already in the list, so it moves to the front and does not appear a second time.
    RememberRecentFolder(recent, made[5]);
    std::filesystem::remove(made[9]);

    // Of twelve folders, 0 and 1 fell out at the limit of ten. With 5 moved to the front and 9
    // gone from the disk, nine are left.
    const std::vector<std::string> expected{made[5], made[11], made[10], made[8], made[7],
                                            made[6], made[4],  made[3],  made[2]};
    EXPECT_EQ(ReadRecentFolders(recent), expected);
    RememberRecentFolder(recent, made[0]);
    EXPECT_EQ(ReadRecentFolders(recent).front(), made[0]);
    // The removed folder must not hold a place. If 9 still counted, adding 0 would push out 2 and
    // leave nine folders, not ten.
    EXPECT_EQ(ReadRecentFolders(recent).size(), kMaxRecentFolders);
}

TEST_F(SettingsTest, AFolderWithALineEndIsNotKeptAndNoListIsNoFailure) {
    const std::string recent = RecentFoldersPath(settingsPath());
    // In a list with one folder to a line, this name would come back as two entries, so it is left
    // out.
    const std::string odd = folder.path() + "/two\nlines";
    std::filesystem::create_directory(odd);
    RememberRecentFolder(recent, odd);
    EXPECT_TRUE(ReadRecentFolders(recent).empty());
    // A folder now stands where the list should be. Reading treats that as an empty list, but
    // remembering has nowhere to write and throws.
    std::filesystem::create_directory(recent);
    EXPECT_TRUE(ReadRecentFolders(recent).empty());
    EXPECT_THROW(RememberRecentFolder(recent, folder.path()), Error);
}

}  // namespace
}  // namespace tallyforge
