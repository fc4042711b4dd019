/*
 * Checks the file helpers against real files in temporary folders: splitting a text into lines,
 * listing the text files of a folder, replacing a file in one step, and taking paths apart and
 * together. The tests that touch the disk write their input through TempFolder, call one helper,
 * and compare what it returns or what is then on disk. Failures are expected as an Error whose
 * message is compared as well.
 */
#include "core/files.h"

#include <gtest/gtest.h>

#include "support/test_files.h"

namespace tallyforge {
namespace {

using testing::TempFolder;

TEST(FilesTest, ReadLinesSplitsAtCrLfLfAndCr) {
    TempFolder folder;
    // The second CR LF directly after the first gives one empty line, not two, and the last text
    // counts as a line though no line end follows it. The byte 0xFF is not valid UTF-8 and has to
    // come back unchanged.
    const std::string path = folder.write("lines.txt", "one\r\ntwo\nthree\rfour\r\n\r\nsix\xFF");
    const std::vector<std::string> expected{"one", "two", "three", "four", "", "six\xFF"};
    EXPECT_EQ(ReadLines(path), expected);
}

TEST(FilesTest, ReadLinesOfAMissingFileNamesIt) {
    TempFolder folder;
    const std::string path = folder.path() + "/missing.txt";
    try {
        ReadLines(path);
        FAIL() << "no error";
    } catch (const Error& error) {
        // Searching backwards from position 0 can match only at the very start, so this compares
        // the beginning of the message and leaves open what follows it.
        EXPECT_EQ(std::string(error.what()).rfind("Cannot open file \"" + path + "\".", 0), 0u)
            << error.what();
    }
}

TEST(FilesTest, FindTextFilesYieldsTxtNamesOfAnyCaseInByteOrder) {
    TempFolder folder;
    folder.write("b.txt", "");
    folder.write("B.txt", "");
    folder.write("a.TXT", "");
    folder.write("notes.md", "");
    folder.write("a.txt", "");
    // Capitals sort before small letters: 'B' is 0x42 and 'a' is 0x61. a.TXT comes before a.txt
    // because 'T' is 0x54 and 't' is 0x74.
    const std::vector<std::string> expected{"B.txt", "a.TXT", "a.txt", "b.txt"};
    EXPECT_EQ(FindTextFiles(folder.path()), expected);
    EXPECT_TRUE(FindTextFiles(folder.path() + "/nowhere").empty());
}

TEST(FilesTest, SaveFileAtomicallyReplacesTheFileAndLeavesNoTemporary) {
    TempFolder folder;
    const std::string path = folder.write("out.txt", "old");
    SaveFileAtomically(path, "new", "failed");
    EXPECT_EQ(testing::ReadFile(path), "new");
    EXPECT_EQ(FindTextFiles(folder.path()), std::vector<std::string>{"out.txt"});
    EXPECT_THROW_MSG(SaveFileAtomically(folder.path() + "/no/such/folder.txt", "x", "failed"), "failed");
}

TEST(FilesTest, SaveFileAtomicallyKeepsPermissionsAndRefusesAReadOnlyFile) {
    TempFolder folder;
    namespace fs = std::filesystem;
    // With the folder open to everyone, the refusal below has to come from the mode of the file
    // itself.
    fs::permissions(folder.path(), fs::perms::all);
    const std::string shared = folder.write("shared.txt", "old");
    fs::permissions(shared, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    SaveFileAtomically(shared, "new", "failed");
    EXPECT_EQ(fs::status(shared).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    const std::string readOnly = folder.write("read-only.txt", "kept");
    fs::permissions(readOnly, fs::perms::all);
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Root may write a file whatever its mode says, so this check would mean nothing when run with
    // root's rights.
    EXPECT_TRUE(testing::HoldsUnprivileged([&readOnly] {
        try {
            SaveFileAtomically(readOnly, "lost", "failed");
            return false;
        } catch (const Error& error) {
            return std::string(error.what()) == "failed";
        }
    }));
    EXPECT_EQ(testing::ReadFile(readOnly), "kept");
}

TEST(FilesTest, JoinPathAndFileNamePart) {
    EXPECT_EQ(JoinPath("/data/Move", "Move_1.3_FunctionSizes.txt"), "/data/Move/Move_1.3_FunctionSizes.txt");
    EXPECT_EQ(FileNamePart("/data/Move/Move_1.3_FunctionSizes.txt"), "Move_1.3_FunctionSizes.txt");
    EXPECT_EQ(FileNamePart("plain.txt"), "plain.txt");
}

}  // namespace
}  // namespace tallyforge
