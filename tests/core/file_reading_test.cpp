// SPDX-License-Identifier: MIT
#include "core/file_reading.h"

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/error.h"
#include "support/test_files.h"

namespace tallyforge {
namespace {

using testing::TempFolder;

// Exercises reading text files line by line, reading a whole file's bytes and listing a folder's
// text files, with real files in a temporary folder. The tests of line splitting go through this
// helper, which gathers the callback's lines into a vector to compare with the expected ones.
// Refusals come in two forms: line reading throws an Error, while reading the bytes returns a
// failure value with its own text.
std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    ForEachLine(path, [&lines](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

TEST(FileReadingTest, ForEachLineSplitsAtCrLfLfAndCr) {
    TempFolder folder;
    // "four" is followed by two CR LF pairs, which give one empty line, not three. The last line
    // has no line end and still counts, and 0xFF, which is not valid UTF-8, passes through
    // unchanged.
    const std::string path = folder.write("lines.txt", "one\r\ntwo\nthree\rfour\r\n\r\nsix\xFF");
    const std::vector<std::string> expected{"one", "two", "three", "four", "", "six\xFF"};
    EXPECT_EQ(ReadLines(path), expected);
}

// Large files are read a block of lines at a time; a line end on the edge of a block, a CR LF
// cut in two among them, ends one line, and errors still name the right line.
TEST(FileReadingTest, ForEachLineReadsLineEndsAcrossBlocks) {
    // At 1,048,575 bytes, the line puts a CR at offset 1,048,575 and its LF at 1,048,576, on
    // either side of the 1 MiB mark.
    const std::string longLine((1 << 20) - 1, 'a');
    for (const std::string lineEnd : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(::testing::PrintToString(lineEnd));
        TempFolder folder;
        const std::string path =
            folder.write("lines.txt", longLine + lineEnd + "b" + lineEnd + lineEnd + "d");
        std::vector<std::string> lines = ReadLines(path);
        ASSERT_FALSE(lines.empty());
        // Compared inside EXPECT_TRUE so that a failure prints the size, not a megabyte of text;
        // the line is then swapped for a short one for the same reason.
        EXPECT_TRUE(lines.front() == longLine) << lines.front().size() << " bytes";
        lines.front() = "long line";
        EXPECT_EQ(lines, (std::vector<std::string>{"long line", "b", "", "d"}));
        try {
            ForEachLine(path, [](std::string_view line) {
                if (line == "d") {
                    throw Error("bad");
                }
            });
            ADD_FAILURE() << "no error";
        } catch (const Error& error) {
            EXPECT_EQ(error.where(), path + ":4");
        }
    }
}

TEST(FileReadingTest, ForEachLineOfAMissingFileNamesIt) {
    TempFolder folder;
    const std::string path = folder.path() + "/missing.txt";
    try {
        ReadLines(path);
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(error.message().rfind("Cannot open file \"" + path + "\".", 0), 0u) << error.message();
    }
}

// Nothing but a regular file is opened: a FIFO would block, a device would never end.
TEST(FileReadingTest, OnlyRegularFilesOfAtMostOneGibibyteAreRead) {
    TempFolder folder;
    const std::string fifo = folder.path() + "/fifo.txt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string zero = folder.path() + "/zero.txt";
    std::filesystem::create_symlink("/dev/zero", zero);
    const std::string subfolder = folder.path() + "/folder.txt";
    std::filesystem::create_directory(subfolder);
    const std::string large = folder.write("large.txt", "");
    // Growing the empty file to one byte over the limit tests the boundary without writing out its
    // contents.
    std::filesystem::resize_file(large, kMaxFileSize + 1);

    EXPECT_THROW_MSG(ReadLines(fifo), fifo + " is not a regular file");
    EXPECT_THROW_MSG(ReadLines(zero), zero + " is not a regular file");
    EXPECT_THROW_MSG(ReadLines(subfolder), subfolder + " is not a regular file");
    EXPECT_THROW_MSG(ReadLines(large), large + " is larger than 1 GiB, too large to read");

    const std::string linked = folder.path() + "/linked.txt";
    std::filesystem::create_symlink(folder.write("target.txt", "a\r\nb"), linked);
    // A link to a regular file is followed, so it is the kind of the target that decides, as with
    // the link to /dev/zero above.
    EXPECT_EQ(ReadLines(linked), (std::vector<std::string>{"a", "b"}));
    const FileBytes missing = ReadRegularFile(folder.path() + "/missing.txt");
    EXPECT_EQ(missing.failure, ReadFailure::Missing);
    EXPECT_EQ(missing.failureText(), "does not exist");
    EXPECT_EQ(ReadRegularFile(fifo).failure, ReadFailure::NotRegular);
}

TEST(FileReadingTest, FindTextFilesYieldsTxtNamesOfAnyCaseInByteOrder) {
    TempFolder folder;
    folder.write("b.txt", "");
    folder.write("B.txt", "");
    folder.write("a.TXT", "");
    folder.write("notes.md", "");
    folder.write("a.txt", "");
    // Bytes decide the order: 'B' (0x42) comes before 'a' (0x61), and 'T' (0x54) before 't'
    // (0x74). A missing folder yields an empty list, not an error.
    const std::vector<std::string> expected{"B.txt", "a.TXT", "a.txt", "b.txt"};
    EXPECT_EQ(FindTextFiles(folder.path()), expected);
    EXPECT_TRUE(FindTextFiles(folder.path() + "/nowhere").empty());
}

}  // namespace
}  // namespace tallyforge
