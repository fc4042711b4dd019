// SPDX-License-Identifier: MIT
#include "core/cell_store.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tallyforge {
namespace {

std::vector<std::string> Texts(const CellStore& store) {
    std::vector<std::string> texts;
    for (size_t at = 0; at < store.size(); ++at) {
        texts.emplace_back(store.text(at));
    }
    return texts;
}

CellStore StoreOf(const std::vector<std::string>& texts) {
    CellStore store;
    store.grow(texts.size());
    for (size_t at = 0; at < texts.size(); ++at) {
        store.write(at, texts[at]);
    }
    return store;
}

// Figures and names of every length, around the short texts' limit and the lengths whose
// length takes a second or third byte, with bytes of every value.
TEST(CellStoreTest, EveryTextReadsBackAsWritten) {
    std::vector<std::string> texts{"",
                                   "0",
                                   "-12.5",
                                   "1e+07",
                                   "1234567",
                                   "12345678",
                                   "100.00%",
                                   "-0.0001",
                                   "\n\t\r",
                                   std::string("a\0b", 3),
                                   std::string(1, '\0'),
                                   std::string(2, '\0'),
                                   std::string(8, '\0')};
    for (const size_t length : {127, 128, 16383, 16384, 70000}) {
        texts.push_back(std::string(length, static_cast<char>('a' + length % 26)));
    }
    std::string everyByte;
    for (int byte = 0; byte < 256; ++byte) {
        everyByte.push_back(static_cast<char>(byte));
    }
    texts.push_back(everyByte);
    texts.push_back(everyByte.substr(250));
    EXPECT_EQ(Texts(StoreOf(texts)), texts);
}

// Only a figure's canonical text, the one its number gives back, is kept as the number; every
// other text is kept as written, and AsText keeps a figure as text too.
TEST(CellStoreTest, CanonicalFiguresAreKeptAsNumbers) {
    struct Case {
        std::string text;
        std::optional<uint32_t> number;
    };
    const std::vector<Case> cases{
        {"0", 0},           {"7", 7},    {"123456", 123456}, {"999999999", 999999999},
        {"1000000000", {}}, {"007", {}}, {"-3", {}},         {"+5", {}},
        {" 12", {}},        {"12 ", {}}, {"1.5", {}},        {"00", {}}};
    CellStore store;
    store.grow(cases.size() + 1);
    for (size_t at = 0; at < cases.size(); ++at) {
        store.write(at, cases[at].text);
        const CellText text = store.text(at);
        EXPECT_EQ(text.view(), cases[at].text);
        EXPECT_EQ(text.number(), cases[at].number) << cases[at].text;
    }
    store.write(cases.size(), "123456", CellStore::Figures::AsText);
    EXPECT_EQ(store.storedText(cases.size()), "123456");
    EXPECT_FALSE(store.text(cases.size()).number());
    EXPECT_EQ(store.ownTextBytes(), 11u) << "only the ten-digit figure is a longer text";
}

// A copy of a figure's text holds its own digits: it outlives the CellText it was copied from.
TEST(CellStoreTest, CopiedFigureTextsHoldTheirOwnDigits) {
    const CellStore store = StoreOf({"4096", "31"});
    std::vector<CellText> texts;
    for (int round = 0; round < 100; ++round) {
        const CellText text = store.text(round % 2);
        texts.push_back(text);
    }
    EXPECT_EQ(texts.front().view(), "4096");
    EXPECT_EQ(texts.back().view(), "31");
    EXPECT_NE(texts[0].view().data(), texts[2].view().data());
}

// A short text is kept once, however many cells hold it.
TEST(CellStoreTest, CellsOfTheSameShortTextShareIt) {
    const CellStore store = StoreOf({"4.2", "7.5", "4.2", "4.2"});
    EXPECT_EQ(store.storedText(0).data(), store.storedText(2).data());
    EXPECT_EQ(store.storedText(0).data(), store.storedText(3).data());
    EXPECT_NE(store.storedText(0).data(), store.storedText(1).data());
}

// Texts passed in may be the store's own, even when writing them gives up or moves the
// buffer: a large overwritten text makes the next longer text compact it.
TEST(CellStoreTest, TextsOfItsOwnSurviveBeingWrittenBack) {
    const std::vector<std::string> own{"a first longer text", "a second longer text", "1234567"};
    for (const bool asRow : {false, true}) {
        CellStore store = StoreOf({own[0], own[1], own[2], std::string(300000, 'x')});
        store.write(3, std::string_view());
        store.grow(7);
        const std::vector<CellText> cells{store.text(1), store.text(0), store.text(2)};
        const std::vector<std::string_view> row(cells.begin(), cells.end());
        if (asRow) {
            store.write(4, row);
        } else {
            for (size_t i = 0; i < row.size(); ++i) {
                const CellText text = store.text(i == 0 ? 1 : i == 1 ? 0 : 2);
                store.write(4 + i, text);
            }
        }
        EXPECT_EQ(Texts(store),
                  (std::vector<std::string>{own[0], own[1], own[2], "", own[1], own[0], own[2]}))
            << (asRow ? "a row" : "cell by cell");
    }
}

// Views of a store stay valid while other stores change: its copies, stores using its shared
// block, and stores it was copied from.
TEST(CellStoreTest, ViewsOutliveChangesToOtherStores) {
    std::optional<CellStore> source = StoreOf({"a shared function name", "3.25", "a text of its own"});
    source->shareText();
    source->write(2, "a text of its own");
    CellStore copy = *source;
    const std::vector<std::string_view> views{copy.storedText(0), copy.storedText(1), copy.storedText(2)};
    CellStore user;
    user.grow(2);
    user.useTextOf(copy);
    user.copy(0, copy, 0);
    source->write(0, "another name entirely");
    source->compact();
    source.reset();
    user.write(1, std::string(100000, 'y'));
    user.clearAll();
    EXPECT_EQ(views, (std::vector<std::string_view>{"a shared function name", "3.25", "a text of its own"}));
}

// The shared block outlives the store it came from; a cell copied between stores that use it
// is held in it, and a block used before is copied out of when another is taken up.
TEST(CellStoreTest, SharedBlocksSurviveCopiesAndChanges) {
    CellStore names = StoreOf({"function name 0", "function name 1", "7"});
    names.shareText();
    CellStore copy = names;
    CellStore user;
    user.grow(4);
    user.useTextOf(names);
    user.copy(0, names, 1);
    user.write(1, names.storedText(0));
    user.write(2, names.storedText(0).substr(1));
    user.copy(3, names, 2);
    EXPECT_EQ(user.storedText(0).data(), names.storedText(1).data());
    EXPECT_EQ(user.storedText(1).data(), names.storedText(0).data());
    EXPECT_EQ(user.ownTextBytes(), 15u) << "only the part of a name is a text of its own";
    names.clearAll();

    CellStore other = StoreOf({"a name in another block"});
    other.shareText();
    user.useTextOf(other);
    user.write(2, other.storedText(0));
    other = CellStore();
    copy.write(1, "another function");

    EXPECT_EQ(Texts(user), (std::vector<std::string>{"function name 1", "function name 0",
                                                     "a name in another block", "7"}));
    EXPECT_EQ(Texts(copy), (std::vector<std::string>{"function name 0", "another function", "7"}));
}

// Cells laid out anew, repeated or left out, read their texts; compacting gives up the texts
// no cell holds and lays the rest out in the cells' order.
TEST(CellStoreTest, CompactingKeepsWhatTheCellsHoldInTheirOrder) {
    CellStore store = StoreOf({"the longer text 0", "the longer text 1", "short", "the longer text 3"});
    const std::span<const CellStore::Cell> cells = store.cells();
    const CellStore copy = store.withCells({cells[1], cells[3], cells[1]});
    store.arrange({cells[3], cells[2], cells[1]});
    store.compact();
    EXPECT_EQ(Texts(store), (std::vector<std::string>{"the longer text 3", "short", "the longer text 1"}));
    EXPECT_EQ(store.ownTextBytes(), 2 * 18u) << "text 0 is given up";
    EXPECT_LT(store.storedText(0).data(), store.storedText(2).data());
    EXPECT_EQ(Texts(copy),
              (std::vector<std::string>{"the longer text 1", "the longer text 3", "the longer text 1"}));
}

TEST(CellStoreTest, OverwrittenTextsAreGivenUp) {
    CellStore store = StoreOf({"", "kept through it all"});
    for (int i = 0; i < 20000; ++i) {
        store.write(0, "text " + std::to_string(i) + std::string(static_cast<size_t>(i % 50), '.'));
    }
    EXPECT_LT(store.ownTextBytes(), 200000u) << "20000 texts of 30 bytes on average";
    store.clear(0);
    store.releaseUnusedText();
    EXPECT_EQ(store.ownTextBytes(), 20u);
    EXPECT_EQ(Texts(store), (std::vector<std::string>{"", "kept through it all"}));
    EXPECT_FALSE(store.isBlank());
    store.clear(1);
    EXPECT_TRUE(store.isBlank());
}

}  // namespace
}  // namespace tallyforge
