// SPDX-License-Identifier: MIT
#include "core/text.h"

#include <optional>
#include <utility>

#include <gtest/gtest.h>

namespace tallyforge {
namespace {

// Positions count from 1, and 0 stands for no such character. The underscores of the long name are
// at 5, 9 and 19, so the second is at 9, and so is the first one from position 6 on; a fourth does
// not exist. A start of 0, or of 9 in a text of 8 bytes, also gives 0.
TEST(TextTest, NthCharPos) {
    struct Case {
        std::string_view text;
        int n;
        int start;
        int expected;
    };
    const Case cases[] = {
        {"Move_1.3_Benchmark_Penryn.txt", 2, 1, 9},
        {"Move_1.3_Benchmark_Penryn.txt", 1, 1, 5},
        {"Move_1.3_Benchmark_Penryn.txt", 0, 1, 0},
        {"Move_1.3_Benchmark_Penryn.txt", 4, 1, 0},
        {"Move_1.3_Benchmark_Penryn.txt", 1, 6, 9},
        {"Move_1.3", 1, 0, 0},
        {"Move_1.3", 1, 9, 0},
        {"", 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " n=" + std::to_string(c.n) + " start=" + std::to_string(c.start));
        EXPECT_EQ(NthCharPos('_', c.text, c.n, c.start), c.expected);
    }
}

TEST(TextTest, FirstCharPos) {
    EXPECT_EQ(FirstCharPos('\t', "a\tb\tc"), 2);
    EXPECT_EQ(FirstCharPos('\t', "abc"), 0);
    EXPECT_EQ(FirstCharPos('\t', ""), 0);
}

// The start counts from 1 and the count is cut to what is left: from byte 5 of six, ten bytes give
// "ef". A count of zero or less, or a start past the end, gives an empty text and no failure.
TEST(TextTest, Copy) {
    EXPECT_EQ(Copy("abcdef", 2, 3), "bcd");
    EXPECT_EQ(Copy("abcdef", 5, 10), "ef");
    EXPECT_EQ(Copy("abcdef", 2, 0), "");
    EXPECT_EQ(Copy("abcdef", 2, -1), "");
    EXPECT_EQ(Copy("abcdef", 7, 1), "");
}

// The challenge name ends at the first underscore and the version lies between the first and the
// second. "Move_x.txt" has one underscore, so it has a name but no version; "readme.txt" has none
// and gives two empty texts.
TEST(TextTest, ChallengeNameAndVersionFromFileName) {
    struct Case {
        std::string_view name;
        std::string_view challenge;
        std::string_view version;
    };
    const Case cases[] = {
        {"Move_1.3_FunctionSizes.txt", "Move", "1.3"},
        {"readme.txt", "", ""},
        {"Move_x.txt", "Move", ""},
        {"_1.2_", "", "1.2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChallengeNameFromFileName(c.name), c.challenge);
        EXPECT_EQ(ChallengeVersionFromFileName(c.name), c.version);
    }
}

TEST(TextTest, NameFieldsTwoAndThreeNeedTwoUnderscores) {
    struct Case {
        std::string_view name;
        std::optional<std::pair<std::string_view, std::string_view>> fields;
    };
    // The third field ends at the next underscore or at the end of the name, so "Move_KRT_IA32__"
    // gives IA32. Two underscores are enough even with nothing between them: "__" has two empty
    // fields, which is not the same as having no fields.
    const Case cases[] = {
        {"Move_KRT_SSE2_3", {{"KRT", "SSE2"}}},
        {"Move_IA32_BZS", {{"IA32", "BZS"}}},
        {"Move_KRT_", {{"KRT", ""}}},
        {"__", {{"", ""}}},
        {"Move_KRT_IA32__", {{"KRT", "IA32"}}},
        {"Move_KRT", std::nullopt},
        {"SSE2", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<NameFields> fields = ReadNameFields(c.name);
        // Stops the test on a mismatch, because the lines below read both optionals after testing
        // just one of them.
        ASSERT_EQ(fields.has_value(), c.fields.has_value());
        if (fields) {
            EXPECT_EQ(fields->second, c.fields->first);
            EXPECT_EQ(fields->third, c.fields->second);
        }
    }
}

TEST(TextTest, CompareBytesComparesUnsignedAndPutsPrefixesFirst) {
    EXPECT_LT(CompareBytes("Move", "Move_KRT"), 0);
    EXPECT_LT(CompareBytes("Z", "a"), 0);
    // 0xE9 is 233 as an unsigned byte but negative as a signed char, which would put it before
    // "z".
    EXPECT_LT(CompareBytes("z", "\xE9"), 0) << "bytes above 127 sort after ASCII";
    EXPECT_EQ(CompareBytes("same", "same"), 0);
    EXPECT_GT(CompareBytes("b", "a"), 0);
}

TEST(TextTest, ExcerptKeeps200BytesWithoutCuttingACharacter) {
    const std::string exact(200, 'a');
    EXPECT_EQ(Excerpt(exact), exact);
    // The limit applies to the bytes kept, so the dots come on top of the 200.
    EXPECT_EQ(Excerpt(exact + "b"), exact + "...");
    // "\xC3\xA9" (e with acute) would be cut after its first byte.
    const std::string accented = std::string(199, 'a') + "\xC3\xA9" + "b";
    EXPECT_EQ(Excerpt(accented), std::string(199, 'a') + "...");
    const std::string bytes = std::string(199, 'a') + "\xFF\xFF";
    // 0xFF cannot begin a UTF-8 character, so there is nothing to keep together and the cut stays
    // at 200 bytes.
    EXPECT_EQ(Excerpt(bytes), std::string(199, 'a') + "\xFF...");
}

TEST(TextTest, EscapeForTerminalEscapesControlBytesAndBytesThatAreNoUtf8) {
    // The length 15 is given because the text holds a NUL, at which a plain C string would end.
    // Tab, backslash and the two-byte character come through unchanged.
    EXPECT_EQ(EscapeForTerminal(std::string("a\0b\tc\x1b[2J\r\n\x7f\xC3\xA9\\", 15)),
              "a\\x00b\tc\\x1B[2J\\x0D\\x0A\\x7F\xC3\xA9\\");
    // The lone 0xFC and the three-byte character that lacks its last byte are escaped byte by
    // byte, while the complete characters around them stay.
    EXPECT_EQ(EscapeForTerminal("M\xFCller \xE2\x82\xAC \xE2\x82 \xF0\x9F\x98\x80"),
              "M\\xFCller \xE2\x82\xAC \\xE2\\x82 \xF0\x9F\x98\x80");
}

TEST(TextTest, ToUtf8KeepsValidUtf8AndReadsOtherBytesAsLatin1) {
    EXPECT_EQ(ToUtf8("plain"), "plain");
    EXPECT_EQ(ToUtf8("Gr\xC3\xBC\xC3\x9F"), "Gr\xC3\xBC\xC3\x9F");
    EXPECT_EQ(ToUtf8("Gr\xFC\xDF"), "Gr\xC3\xBC\xC3\x9F");
    // Read as Latin-1, 0xC0 becomes C3 80 and 0xAF becomes C2 AF.
    EXPECT_EQ(ToUtf8("\xC0\xAF"), "\xC3\x80\xC2\xAF") << "an overlong form is not UTF-8";
}

}  // namespace
}  // namespace tallyforge
