// SPDX-License-Identifier: MIT
#include "core/row_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "core/text.h"

namespace tallyforge {
namespace {

// The order a stable sort comparing whole texts gives.
std::vector<int> ComparedOrder(const std::vector<std::string_view>& texts, Order order) {
    std::vector<int> positions(texts.size());
    std::iota(positions.begin(), positions.end(), 0);
    // Descending turns the comparison round instead of reversing the finished order, because
    // reversing would also swap equal texts, which must keep their order both ways.
    const int sign = order == Order::Ascending ? 1 : -1;
    // The positions are sorted and not the texts, so the result lists for each place the index of
    // the text that belongs there.
    std::stable_sort(positions.begin(), positions.end(),
                     [&](int a, int b) { return sign * CompareBytes(texts[a], texts[b]) < 0; });
    return positions;
}

// Texts made to meet every case of the chunked sort: repeats, prefixes, texts that differ only
// in trailing zero bytes, bytes above 0x7F, and long common beginnings that reach past the depth
// where texts are compared whole.
std::vector<std::string> MixedTexts(unsigned seed, size_t count) {
    // The generator gives the same numbers for the same seed everywhere, and only plain remainders
    // are taken from it, so the seed printed with a failure brings back the same texts.
    std::mt19937 random(seed);
    // The length has to be given because the literal has a zero byte inside; without it the
    // alphabet would end after the underscore.
    const std::string alphabet("aAbB_\0\x7f\x80\xff", 9);
    const std::vector<std::string> beginnings = {"", "Fill_", std::string(15, 'x'), std::string(16, 'x'),
                                                 std::string(70, 'y')};
    std::vector<std::string> texts;
    for (size_t i = 0; i < count; ++i) {
        // About one text in five repeats an earlier one, so that the order of equal texts is put
        // to the test as well.
        if (!texts.empty() && random() % 5 == 0) {
            texts.push_back(texts[random() % texts.size()]);  // a repeat
            continue;
        }
        std::string text = beginnings[random() % beginnings.size()];
        for (size_t length = random() % 20; length > 0; --length) {
            text += alphabet[random() % alphabet.size()];
        }
        texts.push_back(text);
    }
    return texts;
}

TEST(OrderByTextTest, AgreesWithComparingWholeTexts) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        const std::vector<std::string> texts = MixedTexts(seed, 2000);
        // The views point into texts, which must stay alive and unchanged as long as they are in
        // use.
        const std::vector<std::string_view> views(texts.begin(), texts.end());
        for (const Order order : {Order::Ascending, Order::Descending}) {
            ASSERT_EQ(OrderByText(views, order), ComparedOrder(views, order))
                << "seed " << seed << (order == Order::Ascending ? " ascending" : " descending");
        }
    }
}

TEST(OrderByTextTest, ManyTextsCutIntoPiecesOnThreadsAgreeToo) {
    ::setenv("TALLYFORGE_THREADS", "4", 1);
    // The thread count is fixed at 4, so the test does not depend on the machine it runs on.
    const std::vector<std::string> texts = MixedTexts(7, 150000);
    const std::vector<std::string_view> views(texts.begin(), texts.end());
    for (const Order order : {Order::Ascending, Order::Descending}) {
        EXPECT_TRUE(OrderByText(views, order) == ComparedOrder(views, order));
    }
    ::unsetenv("TALLYFORGE_THREADS");
}

TEST(OrderByTextTest, KeepsEqualTextsInTheirOrderBothWays) {
    const std::vector<std::string_view> texts = {"b", "a", std::string_view("a\0", 2), "b", "a", "c"};
    // "a" is at 1 and 4, and the same letter with a zero byte behind it, at 2, sorts after both as
    // the longer text. Descending swaps the groups, but 1 still comes before 4 and 0 before 3.
    EXPECT_EQ(OrderByText(texts, Order::Ascending), (std::vector<int>{1, 4, 2, 0, 3, 5}));
    EXPECT_EQ(OrderByText(texts, Order::Descending), (std::vector<int>{5, 0, 3, 2, 1, 4}));
}

TEST(OrderByTextTest, OrdersTableRowsWithinTheCount) {
    Table table(2, 3);
    table.setCell(1, 0, "b");
    table.setCell(1, 1, "");
    table.setCell(1, 2, "a");
    table.setCell(1, 3, "0");  // hidden beyond the count
    // The rows within the count hold "b", "" and "a", which gives 1, 2, 0. The "0" in row 3 would
    // come second if hidden rows took part.
    EXPECT_EQ(RowOrderByText(table, 1, Order::Ascending), (std::vector<int>{1, 2, 0}));
}

}  // namespace
}  // namespace tallyforge
