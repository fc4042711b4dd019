// SPDX-License-Identifier: MIT
#include "core/text_index.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/gcc_string_restrict.h"

namespace tallyforge {
namespace {

using namespace std::string_literals;

// Far more texts than the index expected, so that it grows several times, and enough to be
// looked up in several blocks at once; texts that share long prefixes, differ in one byte or
// only in length, hold a NUL, or are empty.
TEST(TextIndexTest, KeepsTheFirstNumberOfEveryTextThroughGrowth) {
    std::vector<std::string> texts{"", "a", "a\0"s, "A", "Move_KRT_SSE2_1", "Move_KRT_SSE2_1_a"};
    for (int i = 0; i < 140000; ++i) {
        texts.push_back("Move_KRT_SSE2_" + std::to_string(i) + "_b");
    }
    TextIndex index(4);
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(index.insert(texts[i], static_cast<int>(i)), std::make_pair(static_cast<int>(i), true));
    }
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(index.insert(texts[i], 99999), std::make_pair(static_cast<int>(i), false)) << texts[i];
        EXPECT_EQ(index.find(std::string(texts[i])), static_cast<int>(i)) << texts[i];
    }
    std::vector<std::string_view> lookedUp(texts.rbegin(), texts.rend());
    lookedUp.push_back("Move_KRT_SSE2_140000_b");
    std::vector<int> numbers;
    for (size_t i = texts.size(); i-- > 0;) {
        numbers.push_back(static_cast<int>(i));
    }
    numbers.push_back(-1);
    EXPECT_EQ(index.findAll(lookedUp), numbers);
    EXPECT_EQ(index.find("Move_KRT_SSE2_140000_b"), std::nullopt);
    EXPECT_EQ(index.find("a\0\0"s), std::nullopt);
    EXPECT_EQ(index.find("B"), std::nullopt);
}

// Each text is numbered by its place after the first number, unless it was there before; pieces
// inserted one after the other grow the index past what it expected.
TEST(TextIndexTest, InsertAllNumbersFromTheFirstNumberGiven) {
    TextIndex index(2);
    index.insert("a", 7);
    const std::vector<std::string_view> piece{"a", "b", "b", "c"};
    EXPECT_EQ(index.insertAll(piece, 50), (std::vector<int>{7, 51, 51, 53}));
    std::vector<std::string> more;
    for (int i = 0; i < 100; ++i) {
        TALLYFORGE_GCC_STRING_RESTRICT_BEGIN
        more.push_back("t" + std::to_string(i));
        TALLYFORGE_GCC_STRING_RESTRICT_END
    }
    const std::vector<std::string_view> views(more.begin(), more.end());
    const std::vector<int> numbers = index.insertAll(views, 1000);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(numbers[i], 1000 + i);
        EXPECT_EQ(index.find(more[i]), 1000 + i);
    }
    EXPECT_EQ(index.find("c"), 53);
}

}  // namespace
}  // namespace tallyforge
