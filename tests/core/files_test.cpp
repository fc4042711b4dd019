#include "core/files.h"

#include <gtest/gtest.h>

#include "support/test_files.h"

namespace tallyforge {
namespace {

using testing::TempFolder;

TEST(FilesTest, ReadLinesSplitsAtCrLfLfAndCr) {
    TempFolder folder;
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
        EXPECT_EQ(std::string(error.what()).rfind("Cannot open file \"" + path + "\".", 0), 0u)
            << error.what();
    }
}

TEST(FilesTest, FindTextFilesYieldsTxtNamesInByteOrder) {
    TempFolder folder;
    folder.write("b.txt", "");
    folder.write("B.txt", "");
    folder.write("a.TXT", "");
    folder.write("notes.md", "");
    folder.write("a.txt", "");
    const std::vector<std::string> expected{"B.txt", "a.txt", "b.txt"};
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

TEST(FilesTest, JoinPathAndFileNamePart) {
    EXPECT_EQ(JoinPath("/data/Move", "Move_1.3_FunctionSizes.txt"), "/data/Move/Move_1.3_FunctionSizes.txt");
    EXPECT_EQ(FileNamePart("/data/Move/Move_1.3_FunctionSizes.txt"), "Move_1.3_FunctionSizes.txt");
    EXPECT_EQ(FileNamePart("plain.txt"), "plain.txt");
}

}  // namespace
}  // namespace tallyforge
