// SPDX-License-Identifier: MIT
#include "names/function_names.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "names/size_lookup.h"
#include "names/speed_up.h"
#include "support/gcc_string_restrict.h"
#include "support/tables.h"
#include "support/test_files.h"

namespace tallyforge {
namespace {

using testing::MakeTable;

// One name goes through the four functions at once, and the level is taken from the part
// GetInstructionSetPart returned, so a wrong part shows up as a wrong level too.
TEST(FunctionNamesTest, ReadsTheFieldsOfAName) {
    struct Case {
        const char* name;
        const char* author;
        const char* instructionSet;
        int level;
        const char* withoutSuffix;
    };
    // The author comes back in upper case ("krt" gives "KRT") while the instruction set keeps its
    // spelling ("sse2", "IA32ext"). Level 0 stands for a spelling without a level, as for "sse2"
    // or a set part that is really the author. A variant suffix goes only as one last lower-case
    // letter: "_b" and "_d" are removed, "_e", "_A" and a bare "__" stay, and "_a_b" loses just
    // its "_b".
    const Case cases[] = {
        {"Move_KRT_SSE2_3", "KRT", "SSE2", 6, "Move_KRT_SSE2_3"},
        {"Move_krt_IA32_1_b", "KRT", "IA32", 2, "Move_krt_IA32_1"},
        {"Move_IA32_MVN_2", "MVN", "IA32", 2, "Move_IA32_MVN_2"},
        {"Move_sse2_MVN_2", "MVN", "sse2", 0, "Move_sse2_MVN_2"},
        {"Move_RTL_IA32", "RTL", "IA32", 2, "Move_RTL_IA32"},
        {"Move_KRT_IA32Ext_2", "KRT", "IA32Ext", 3, "Move_KRT_IA32Ext_2"},
        {"Move_KRT_IA32ext_2", "KRT", "IA32ext", 3, "Move_KRT_IA32ext_2"},
        {"Move_KRT_Pas_1_d", "KRT", "Pas", 1, "Move_KRT_Pas_1"},
        {"Move_PAS_KRT_1", "KRT", "PAS", 1, "Move_PAS_KRT_1"},
        {"Move_KRT_SSSE3_1", "KRT", "KRT", 0, "Move_KRT_SSSE3_1"},
        {"Move_SSSE3_KRT_1", "SSSE3", "SSSE3", 8, "Move_SSSE3_KRT_1"},
        {"Move_KRT_Sse2_1", "KRT", "KRT", 0, "Move_KRT_Sse2_1"},
        {"Move_IA32_SSE2_1", "SSE2", "SSE2", 6, "Move_IA32_SSE2_1"},
        {"Move_IA32_BZS", "BZS", "IA32", 2, "Move_IA32_BZS"},
        {"Move_KRT", "", "", 0, "Move_KRT"},
        {"Move", "", "", 0, "Move"},
        {"SSE2", "", "SSE2", 6, "SSE2"},
        {"Move_SSE2", "", "", 0, "Move_SSE2"},
        {"Move_KRT_IA32_1_e", "KRT", "IA32", 2, "Move_KRT_IA32_1_e"},
        {"Move_KRT_IA32_1_A", "KRT", "IA32", 2, "Move_KRT_IA32_1_A"},
        {"Move_KRT_IA32__", "KRT", "IA32", 2, "Move_KRT_IA32__"},
        {"Move_KRT_IA32_1_a_b", "KRT", "IA32", 2, "Move_KRT_IA32_1_a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetAuthorPart(c.name), c.author);
        EXPECT_EQ(GetInstructionSetPart(c.name), c.instructionSet);
        EXPECT_EQ(InstructionSetLevel(GetInstructionSetPart(c.name)), c.level);
        EXPECT_EQ(RemoveVariantSuffix(c.name), c.withoutSuffix);
    }
}

// The whole author part must match, in either case and in either field: "rtl" in the third field
// counts, while "RTLX" does not, and a name without an author part is no RTL function.
TEST(FunctionNamesTest, RtlFunctionsAreKnownByTheirAuthorPart) {
    EXPECT_TRUE(IsRtlFunction("Move_RTL_IA32"));
    EXPECT_TRUE(IsRtlFunction("Move_IA32_rtl_1"));
    EXPECT_FALSE(IsRtlFunction("Move_RTLX_IA32"));
    EXPECT_FALSE(IsRtlFunction("Move"));
}

// A set's own level is the lowest that admits it: IA32Ext has level 3, so 3 and 4 admit it and 2
// does not. A set of level 0, such as "sse2" or the empty text, is refused even at 8, so a bare
// comparison of its level with the limit would be wrong here.
TEST(FunctionNamesTest, LevelsAdmitTheirOwnAndLowerInstructionSets) {
    EXPECT_TRUE(IsAdmittedAtLevel("IA32Ext", 3));
    EXPECT_TRUE(IsAdmittedAtLevel("IA32ext", 4));
    EXPECT_FALSE(IsAdmittedAtLevel("IA32Ext", 2));
    EXPECT_TRUE(IsAdmittedAtLevel("PAS", 1));
    EXPECT_TRUE(IsAdmittedAtLevel("SSSE3", 8));
    EXPECT_FALSE(IsAdmittedAtLevel("SSSE3", 7));
    EXPECT_FALSE(IsAdmittedAtLevel("sse2", 8));
    EXPECT_FALSE(IsAdmittedAtLevel("", 8));
}

TEST(FunctionNamesTest, SizeComesFromTheFirstRowHoldingExactlyTheName) {
    // The rows differ from the name asked for in one way each: the first lacks the suffix, the
    // second differs only in case, and the fourth repeats the third with another figure. Asking
    // for "Move_KRT_SSE2_3_a" must pass over 10 and 20 and stop at 30, before 40.
    const Table sizes = MakeTable({{"Move_KRT_SSE2_3", "10"},
                                   {"move_KRT_SSE2_3_a", "20"},
                                   {"Move_KRT_SSE2_3_a", "30"},
                                   {"Move_KRT_SSE2_3_a", "40"},
                                   {"Move_BZS_IA32_1", "12x"}});
    EXPECT_EQ(SizeLookup(sizes).GetFunctionSize("Move_KRT_SSE2_3_a"), 30);
    EXPECT_EQ(SizeLookup(sizes).GetFunctionSize("Move_KRT_SSE2_3"), 10);
    EXPECT_THROW_MSG(SizeLookup(sizes).GetFunctionSize("Move_KRT_SSE2_3_b"),
                     "Function size not found: Move_KRT_SSE2_3_b");
    EXPECT_THROW_MSG(SizeLookup(sizes).GetFunctionSize(""), "Function name is '");
    // The text "12x" is in the table for the lookups above as well, and they succeed: a figure
    // that is no integer fails only when its own name is asked for.
    EXPECT_THROW_MSG(SizeLookup(sizes).GetFunctionSize("Move_BZS_IA32_1"),
                     "'12x' is not a valid integer value");
}

TEST(FunctionNamesTest, OneLookupGivesTheFirstRowWhateverOrderTheNamesComeIn) {
    const Table unsorted =
        MakeTable({{"A", "1"}, {"B", "2"}, {"B", "3"}, {"C", "4"}, {"A", "5"}, {"D", "6"}});
    // Two equal names side by side still count as name order, so B's first row, 2, must be found
    // here too and not the 3 below it.
    const Table inNameOrder = MakeTable({{"A", "1"}, {"B", "2"}, {"B", "3"}, {"C", "4"}, {"D", "5"}});
    const struct {
        const Table& sizes;
        const char* names;
        const char* found;
    } cases[] = {
        {unsorted, "ABBCAD", "122416"},  {unsorted, "DACBBA", "614221"},  {unsorted, "BBBA", "2221"},
        {inNameOrder, "ABBCD", "12245"}, {inNameOrder, "DCBBA", "54221"}, {inNameOrder, "BCAB", "2412"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names);
        // One lookup serves all the letters of a case, so whatever a search leaves behind is there
        // for the next one. Each size is a single digit, which lets the joined text show the row
        // found for each letter: "BCAB" gives 2, 4, 1, 2.
        const SizeLookup lookup(c.sizes);
        std::string found;
        for (const char* name = c.names; *name != '\0'; ++name) {
            found += lookup.sizeText(std::string_view(name, 1));
        }
        EXPECT_EQ(found, c.found);
    }
}

// In a table in name order a name is searched for from the row found last, many rows on or
// back; a name that falls between two rows, or before or after all of them, is not there.
TEST(FunctionNamesTest, ATableInNameOrderIsSearchedFromTheRowFoundLast) {
    testing::Rows rows;
    for (char letter = 'B'; letter <= 'Z'; letter += 2) {
        rows.push_back({std::string(1, letter), std::string(1, static_cast<char>(letter + 'a' - 'A'))});
    }
    const Table sizes = MakeTable(rows);
    const SizeLookup lookup(sizes);
    std::string found;
    // The steps go on by a little and by a lot (B, F, X), back by a lot (Z to D), stay on the same
    // row (R twice) and go back again to L.
    for (const char* name : {"B", "F", "X", "Z", "D", "R", "R", "L"}) {
        found += lookup.sizeText(name);
    }
    EXPECT_EQ(found, "bfxzdrrl");
    // A sorts before the first row and ZZ after the last; C, K, M and Y fall between two rows.
    // They are asked of the same lookup, after its successful searches.
    for (const char* missing : {"A", "C", "K", "M", "Y", "ZZ"}) {
        EXPECT_THROW_MSG(lookup.sizeText(missing), std::string("Function size not found: ") + missing);
    }
}

TALLYFORGE_GCC_STRING_RESTRICT_BEGIN
std::string NumberedName(const char* prefix, int number) {
    // Zeros fill the number to seven digits, so 42 with "F" gives "F0000042" and the order of the
    // names is that of the numbers; without them "F10" would sort before "F9". The number may have
    // at most seven digits, because the subtraction is unsigned and would wrap round.
    std::string digits = std::to_string(number);
    return prefix + std::string(7 - digits.size(), '0') + digits;
}
TALLYFORGE_GCC_STRING_RESTRICT_END

// A large table is checked for its order in blocks of rows: a pair out of order is seen
// wherever it lies, a block's first row or a block's last included, and its names are then
// found by the index.
TEST(FunctionNamesTest, ALargeTableOutOfOrderAnywhereIsSearchedByItsIndex) {
    constexpr int kRows = 2 * 65536 + 10;
    testing::Rows rows;
    for (int row = 0; row < kRows; ++row) {
        rows.push_back({NumberedName("F", row), std::to_string(row)});
    }
    // With blocks of 65536 rows, the pairs swapped are the first of the table, the one across the
    // first two blocks, the first within the second block, the one across into the last ten rows,
    // and the table's last.
    for (const int swapped : {0, 65535, 65536, 131071, kRows - 2}) {
        SCOPED_TRACE(swapped);
        testing::Rows unordered = rows;
        std::swap(unordered[swapped], unordered[swapped + 1]);
        const Table sizes = MakeTable(unordered);
        const SizeLookup lookup(sizes);
        EXPECT_FALSE(lookup.searchesInNameOrder());
        // A swap moves the name together with its figure, so each name must still give its own
        // number wherever its row now lies.
        for (const int row : {swapped, swapped + 1, kRows - 1}) {
            EXPECT_EQ(lookup.GetFunctionSize(NumberedName("F", row)), row);
        }
    }
    // The same rows unswapped are the counterpart: without this check a lookup that never searched
    // in name order would pass.
    EXPECT_TRUE(SizeLookup(MakeTable(rows)).searchesInNameOrder());
}

// The speed-up of a large table is over its first RTL function, wherever in the rows it lies.
TEST(FunctionNamesTest, SpeedUpOverRtlIsOverTheFirstRtlFunctionOfALargeTable) {
    constexpr int kRows = 140'000;
    testing::Rows rows;
    for (int row = 0; row < kRows; ++row) {
        rows.push_back({NumberedName("Move_KRT_SSE2_", row), row == 0 ? "100" : "200"});
    }
    // The first RTL function's figure is 1000, ten times the best; any later one's is 3000.
    const std::vector<int> cases[] = {
        {}, {70'000, 135'000}, {5, 135'000}, {65'536, 65'535 + 65'536}, {kRows - 1}};
    for (const std::vector<int>& rtlRows : cases) {
        // The list without RTL rows is traced as -1, since front() must not be called on an empty
        // vector.
        SCOPED_TRACE(rtlRows.empty() ? -1 : rtlRows.front());
        testing::Rows withRtl = rows;
        for (const int row : rtlRows) {
            withRtl[row] = {NumberedName("Move_RTL_IA32_", row), row == rtlRows.front() ? "1000" : "3000"};
        }
        EXPECT_EQ(SpeedUpOverRtl(MakeTable(withRtl), 1, false, '.'), rtlRows.empty() ? "" : "10.00");
    }
}

}  // namespace
}  // namespace tallyforge
