// SPDX-License-Identifier: MIT
#include "names/function_names.h"

#include <gtest/gtest.h>

#include "names/size_lookup.h"
#include "support/tables.h"
#include "support/test_files.h"

namespace tallyforge {
namespace {

using testing::MakeTable;

TEST(FunctionNamesTest, ReadsTheFieldsOfAName) {
    struct Case {
        const char* name;
        const char* author;
        const char* instructionSet;
        int level;
        const char* withoutSuffix;
    };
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

TEST(FunctionNamesTest, RtlFunctionsAreKnownByTheirAuthorPart) {
    EXPECT_TRUE(IsRtlFunction("Move_RTL_IA32"));
    EXPECT_TRUE(IsRtlFunction("Move_IA32_rtl_1"));
    EXPECT_FALSE(IsRtlFunction("Move_RTLX_IA32"));
    EXPECT_FALSE(IsRtlFunction("Move"));
}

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
    EXPECT_THROW_MSG(SizeLookup(sizes).GetFunctionSize("Move_BZS_IA32_1"),
                     "'12x' is not a valid integer value");
}

TEST(FunctionNamesTest, OneLookupGivesTheFirstRowWhateverOrderTheNamesComeIn) {
    const Table unsorted =
        MakeTable({{"A", "1"}, {"B", "2"}, {"B", "3"}, {"C", "4"}, {"A", "5"}, {"D", "6"}});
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
    for (const char* name : {"B", "F", "X", "Z", "D", "R", "R", "L"}) {
        found += lookup.sizeText(name);
    }
    EXPECT_EQ(found, "bfxzdrrl");
    for (const char* missing : {"A", "C", "K", "M", "Y", "ZZ"}) {
        EXPECT_THROW_MSG(lookup.sizeText(missing), std::string("Function size not found: ") + missing);
    }
}

}  // namespace
}  // namespace tallyforge
