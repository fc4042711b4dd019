// SPDX-License-Identifier: MIT
#include "loading/function_sizes.h"

#include <algorithm>
#include <random>

#include <gtest/gtest.h>

#include "support/gcc_string_restrict.h"
#include "support/scripted_interaction.h"
#include "support/tables.h"
#include "support/test_files.h"
#include "support/test_locale.h"

namespace tallyforge {
namespace {

using testing::Cells;
using testing::Rows;
using testing::ScriptedInteraction;
using testing::TempFolder;
using Names = std::vector<std::string>;

// The file name stays the same, so a second load in one test replaces the file. The table and the
// penalty are kept between loads, which lets a test see what a load leaves alone or overwrites.
class LoadFunctionSizesFileTest : public ::testing::Test {
protected:
    void load(std::string_view content) { LoadFunctionSizesFile(write(content), table, penalty); }
    // Returns the path for tests that expect it in an error message.
    std::string write(std::string_view content) {
        return folder.write("Move_1.3_FunctionSizes.txt", content);
    }

    TempFolder folder;
    Table table;
    std::string penalty;
};

// A comment must start with // in the first column, so the indented one is an ordinary row. The
// line without a tab is left out. CR LF, a single LF and a single CR each end a line.
TEST_F(LoadFunctionSizesFileTest, SkipsCommentsTakesThePenaltyAndSortsByBytes) {
    load(
        "// Move 1.3 code sizes\r\n"
        "// PenaltyForSizeConstant\t7 in a comment\r\n"
        "PenaltyForSizeConstant\t20\r\n"
        "move_b_SSE_1\t40\n"
        "Move_B_SSE_1\t50\r"
        "  // not a comment\t60\r\n"
        "Move_A_SSE_1\t70\r\n"
        "no tab here\r\n"
        "Move_A_SSE_1\t80\t\r\n");

    EXPECT_EQ(penalty, "20");
    // Capitals before lower case; equal names keep their file order.
    const std::vector<std::vector<std::string>> expected{{"  // not a comment", "60", ""},
                                                         {"Move_A_SSE_1", "70", ""},
                                                         {"Move_A_SSE_1", "80", ""},
                                                         {"Move_B_SSE_1", "50", ""},
                                                         {"move_b_SSE_1", "40", ""}};
    EXPECT_EQ(Cells(table), expected);
    EXPECT_EQ(table.colWidth(0), 150);
    EXPECT_EQ(table.colWidth(1), 75);
}

TEST_F(LoadFunctionSizesFileTest, EqualNamesKeepTheirFileOrderInALongTable) {
    std::string content = "PenaltyForSizeConstant\t2\r\n";
    // Even numbers go to Move_B and odd ones to Move_A. After sorting, rows 0 to 19 hold Move_A
    // with 1, 3, 5 and so on, and rows 20 to 39 hold Move_B with 0, 2, 4 and so on; row 21, for
    // example, holds 2 * (21 - 20) = 2. With few rows, a sort that is not stable could keep this
    // order by chance.
    for (int i = 0; i < 40; ++i) {
        content += (i % 2 == 0 ? "Move_B\t" : "Move_A\t") + std::to_string(i) + "\r\n";
    }
    load(content);
    for (int row = 0; row < 40; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(table.cell(0, row), row < 20 ? "Move_A" : "Move_B");
        EXPECT_EQ(table.cell(1, row), std::to_string(row < 20 ? 2 * row + 1 : 2 * (row - 20)));
    }
}

TEST_F(LoadFunctionSizesFileTest, PenaltyLinesOverwriteEachOtherAndMayHaveNoTab) {
    // Without a tab the whole line is taken as the penalty, and the last penalty line wins.
    load("PenaltyForSizeConstant\t2\r\nPenaltyForSizeConstant 5\r\n");
    EXPECT_EQ(penalty, "PenaltyForSizeConstant 5");
    // An empty penalty counts as found: it replaces the earlier value and the load does not fail.
    load("PenaltyForSizeConstant\r\nPenaltyForSizeConstant\t\r\n");
    EXPECT_EQ(penalty, "");
}

TEST_F(LoadFunctionSizesFileTest, AnEmptyFieldBeforeTheLastFailsWithRowsSoFarUnsorted) {
    // The line that starts with a tab has an empty first field before its last one. Sorting comes
    // after the whole file is read, so the rows loaded before the failure stay in file order,
    // Move_B first.
    const std::string path = write("PenaltyForSizeConstant\t2\r\nMove_B\t20\r\nMove_A\t10\r\n\t30\r\n");
    EXPECT_THROW_MSG(LoadFunctionSizesFile(path, table, penalty), "Empty collum in " + path);
    const std::vector<std::vector<std::string>> expected{{"Move_B", "20"}, {"Move_A", "10"}};
    EXPECT_EQ(Cells(table), expected);
}

// A sizes file has no column limit: a wide line loads, its cells beyond the ninth not kept,
// and an empty field before its last fails wherever it lies.
TEST_F(LoadFunctionSizesFileTest, AWideLineLoadsAndAnEmptyFieldBeforeItsLastFails) {
    // The name and the numbers 1 to 499999 make half a million fields.
    std::string wide = "Move_C\t1";
    for (int i = 2; i < 500'000; ++i) {
        TALLYFORGE_GCC_STRING_RESTRICT_BEGIN
        wide += "\t" + std::to_string(i);
        TALLYFORGE_GCC_STRING_RESTRICT_END
    }
    // In the failing cases the cells before the empty field are already in the table, and rowC
    // shows them too. An empty last field does not fail, even beyond the ninth.
    const struct {
        const char* name;
        std::string line;
        bool fails;
        Rows rowC;  // its first ten cells
    } cases[] = {
        {"nine fields",
         "Move_C\t1\t2\t3\t4\t5\t6\t7\t8",
         false,
         {{"Move_C", "1", "2", "3", "4", "5", "6", "7", "8", ""}}},
        {"half a million fields", wide, false, {{"Move_C", "1", "2", "3", "4", "5", "6", "7", "8", ""}}},
        {"an empty last field beyond the ninth",
         "Move_C\t1\t2\t3\t4\t5\t6\t7\t8\t9\t",
         false,
         {{"Move_C", "1", "2", "3", "4", "5", "6", "7", "8", ""}}},
        {"an empty ninth field before the last",
         "Move_C\t1\t2\t3\t4\t5\t6\t7\t\t9",
         true,
         {{"Move_C", "1", "2", "3", "4", "5", "6", "7", "", ""}}},
        {"an empty field beyond the ninth",
         "Move_C\t1\t2\t3\t4\t5\t6\t7\t8\t9\t\t11",
         true,
         {{"Move_C", "1", "2", "3", "4", "5", "6", "7", "8", ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from a new table, so that no cells of the case before can show through.
        table = Table();
        // The wide line stands between two narrow ones whose names sort around it. It is therefore
        // row 1 both in file order, as a failed load leaves it, and after sorting.
        const std::string path =
            write("PenaltyForSizeConstant\t2\r\nMove_A\t10\r\n" + c.line + "\r\nMove_D\t30\r\n");
        if (c.fails) {
            EXPECT_THROW_MSG(LoadFunctionSizesFile(path, table, penalty), "Empty collum in " + path);
        } else {
            LoadFunctionSizesFile(path, table, penalty);
            EXPECT_EQ(table.colCount(), 2) << "the last line's";
            EXPECT_EQ(table.rowCount(), 3);
        }
        // The narrow last line left the table two columns wide, but the cells beyond are still
        // held. Widening it to ten shows them, and the tenth shows that nothing past the ninth was
        // kept.
        table.setColCount(10);
        Rows shown(1);
        for (int col = 0; col < 10; ++col) {
            shown[0].push_back(std::string(table.cell(col, 1)));
        }
        EXPECT_EQ(shown, c.rowC);
    }
}

TEST_F(LoadFunctionSizesFileTest, AMissingPenaltyFailsAfterTheTableIsFilledAndSorted) {
    const std::string path = write("Move_B\t20\r\nMove_A\t10\r\n");
    // A value from before, to show that a load without a penalty line leaves it alone, although
    // the table has been replaced and sorted by then.
    penalty = "old";
    EXPECT_THROW_MSG(LoadFunctionSizesFile(path, table, penalty),
                     "No PenaltyForSizeConstant found in " + path);
    const std::vector<std::vector<std::string>> expected{{"Move_A", "10"}, {"Move_B", "20"}};
    EXPECT_EQ(Cells(table), expected);
    EXPECT_EQ(penalty, "old");
}

// Two-column rows: each name, then `figure`.
testing::Rows RowsOf(const Names& names, const std::string& figure) {
    testing::Rows rows;
    for (const std::string& name : names) {
        rows.push_back({name, figure});
    }
    return rows;
}

// A workspace whose targets list the given names in column 0.
Workspace WithTargets(const std::array<Names, kTargetCount>& names) {
    Workspace workspace;
    for (int target = 0; target < kTargetCount; ++target) {
        workspace.targets[target].table = testing::MakeTable(RowsOf(names[target], "1000"));
    }
    return workspace;
}

// Replaces the whole table, so that nothing is left of earlier names. The figure is the same in
// each row because the comparison goes by names.
void SetSizes(Workspace& workspace, const Names& names) {
    workspace.functionSizes = testing::MakeTable(RowsOf(names, "100"));
}

TEST(BuildFunctionListTest, DistinctNamesOfAllTargetsSortedWithoutCaseThenByBytes) {
    // Holds one name listed by two targets, an empty name and pairs that differ only in case. The
    // repeated name comes out once, the empty one not at all, and both spellings of a pair are
    // kept.
    Workspace workspace =
        WithTargets({Names{"Move_b_SSE", "Move_RTL_IA32"}, Names{"Move_B_SSE", ""}, Names{},
                     Names{"Move_a_MMX"}, Names{"Move_D_SSE"}, Names{"Move_b_SSE", "Move_d_SSE"}});
    // Hidden rows beyond the row count are not part of the list.
    workspace.targets[kYonah].table.setCell(0, 1, "Move_Hidden");
    // Names equal but for case stand in byte order, whichever target lists them first.
    const Names expected{"Move_a_MMX", "Move_B_SSE", "Move_b_SSE",
                         "Move_D_SSE", "Move_d_SSE", "Move_RTL_IA32"};
    EXPECT_EQ(BuildFunctionList(workspace.targets, testing::kLocale), expected);
    // Swapping targets changes which spelling of a pair is met first. The order must not change,
    // which it would if names equal but for case simply stayed in the order of the targets.
    std::swap(workspace.targets[kPenryn], workspace.targets[kNorthwood]);
    std::swap(workspace.targets[kPhenom], workspace.targets[kAmd64X2]);
    EXPECT_EQ(BuildFunctionList(workspace.targets, testing::kLocale), expected);
}

// The names of two targets are merged into one sorted list, and the old content of the file is
// gone. Each figure, the penalty's included, is written as 9999.
TEST(WriteFunctionSizesTemplateTest, WritesThePenaltyAndEveryFunctionWithCrLf) {
    TempFolder folder;
    const Workspace workspace = WithTargets({Names{"Move_KRT_SSE2_1", "Move_RTL_IA32"},
                                             Names{"Move_IA32_MVN_2"}, Names{}, Names{}, Names{}, Names{}});
    const std::string path = folder.write("Move_1.3_FunctionSizes.txt", "old content");
    WriteFunctionSizesTemplate(workspace.targets, testing::kLocale, path);
    EXPECT_EQ(testing::ReadFile(path),
              "PenaltyForSizeConstant\t9999\r\n"
              "Move_IA32_MVN_2\t9999\r\n"
              "Move_KRT_SSE2_1\t9999\r\n"
              "Move_RTL_IA32\t9999\r\n");
}

TEST(WriteFunctionSizesTemplateTest, AnUnwritablePathFailsWithTheReason) {
    TempFolder folder;
    // The folder "missing" is not made, and the write must fail with the reason and not create it.
    const std::string path = folder.path() + "/missing/Move_1.3_FunctionSizes.txt";
    EXPECT_THROW_MSG(WriteFunctionSizesTemplate(Targets{}, testing::kLocale, path),
                     "Cannot create file \"" + path + "\": the folder does not exist");
}

// Duplicates are counted by pairs: three equal entries make the pairs 1-2, 1-3 and 2-3 and so
// three lines, while two make one. Two blank sizes give one Duplicate line and a Remove line each.
// An entry can thus appear in more than one group.
TEST(CompareListsTest, ListsDuplicatesThenRemoveThenMissing) {
    const struct {
        const char* name;
        Names functions;
        Names sizes;
        Names lines;
    } cases[] = {
        {"one name twice", {"A", "B"}, {"A", "B", "B"}, {"B\tDuplicate"}},
        {"three times", {"A"}, {"A", "A", "A"}, {"A\tDuplicate", "A\tDuplicate", "A\tDuplicate"}},
        {"one extra, one missing", {"A", "C"}, {"A", "B"}, {"B\tRemove", "C\tMissing"}},
        {"blank sizes table", {"A"}, {"", ""}, {"\tDuplicate", "\tRemove", "\tRemove", "A\tMissing"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ListComparison comparison = CompareLists(c.functions, c.sizes);
        EXPECT_EQ(comparison.functionList, c.functions);
        EXPECT_EQ(comparison.sizesList, c.sizes);
        EXPECT_EQ(comparison.lines, c.lines);
    }
}

// The comparison's lines as their definition reads: a Duplicate line for every pair of equal
// sizes entries, then a search of the other list for every entry.
Names LinesByDefinition(const Names& functions, const Names& sizes) {
    const auto isIn = [](const std::string& name, const Names& list) {
        return std::find(list.begin(), list.end(), name) != list.end();
    };
    Names lines;
    for (size_t i = 0; i < sizes.size(); ++i) {
        // Starting after i counts each pair once, so n equal entries give n * (n - 1) / 2 lines,
        // which stand where the first entry of the pair does.
        for (size_t j = i + 1; j < sizes.size(); ++j) {
            if (sizes[i] == sizes[j]) {
                lines.push_back(sizes[i] + "\tDuplicate");
            }
        }
    }
    for (const std::string& name : sizes) {
        if (!isIn(name, functions)) {
            lines.push_back(name + "\tRemove");
        }
    }
    for (const std::string& name : functions) {
        if (!isIn(name, sizes)) {
            lines.push_back(name + "\tMissing");
        }
    }
    return lines;
}

TEST(CompareListsTest, GivesTheLinesOfTheDefinitionForListsInAnyOrder) {
    // Few names, so that repeats and matches come up often; some differ only in case and one is
    // empty. A draw of eight from these seven holds at least one duplicate.
    const Names pool{"", "Move_A", "Move_a", "Move_B", "Move_C_SSE", "move_c_sse", "Move_D"};
    // The seed is fixed and the standard defines this generator's numbers, so each run draws the
    // same lists. Taking the remainder keeps that true across libraries, whose distributions may
    // differ.
    std::mt19937 random(7);
    const auto draw = [&](size_t count) {
        Names names;
        for (size_t i = 0; i < count; ++i) {
            names.push_back(pool[random() % pool.size()]);
        }
        return names;
    };
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        const Names functions = draw(random() % 6);
        const Names sizes = draw(random() % 9);
        EXPECT_EQ(CompareLists(functions, sizes).lines, LinesByDefinition(functions, sizes));
    }
}

// The targets list three functions between them, Move_A_SSE, Move_b_SSE and Move_C_SSE. A test
// sets the sizes table, calls check and then looks at what was asked, what was shown and what
// listCheck holds.
class CheckFunctionSizesFileTest : public ::testing::Test {
protected:
    CheckFunctionSizesFileTest()
        : workspace(WithTargets({Names{"Move_A_SSE", "Move_b_SSE"}, Names{"Move_C_SSE"}, Names{}, Names{},
                                 Names{}, Names{}})) {}

    void check(Interaction& interaction) {
        // The match is worked out anew from the current tables before the check that uses it, so a
        // test may change the sizes between two checks. The result replaces the record of the
        // check before.
        const FunctionNameMatch match = MatchFunctionNames(workspace.targets, workspace.functionSizes);
        workspace.listCheck = CheckFunctionSizesFile(workspace.targets, workspace.functionSizes, match,
                                                     testing::kLocale, interaction);
    }

    Workspace workspace;
};

TEST_F(CheckFunctionSizesFileTest, MatchingListsAskNothingAndClearTheRecord) {
    // The table's byte order puts Move_b last; the check's lists ignore case.
    SetSizes(workspace, {"Move_A_SSE", "Move_C_SSE", "Move_b_SSE"});
    ScriptedInteraction interaction;
    check(interaction);
    EXPECT_TRUE(interaction.questions().empty());
    EXPECT_TRUE(workspace.listCheck.empty());
}

TEST_F(CheckFunctionSizesFileTest, ListsOfOtherLengthsAskOnceAndShowOnYes) {
    SetSizes(workspace, {"Move_A_SSE", "Move_b_SSE", "Move_C_SSE", "Move_C_SSE"});
    // The scripted answer is yes, so the comparison is shown after the one question.
    ScriptedInteraction interaction({true});
    check(interaction);
    ASSERT_EQ(interaction.questions().size(), 1u);
    EXPECT_EQ(interaction.questions()[0].question, Question::ShowSizesComparison);
    EXPECT_EQ(interaction.questions()[0].caption, "Information");
    EXPECT_EQ(interaction.questions()[0].text, "Functionsize file is incorrect - show helper form?");
    ASSERT_EQ(interaction.comparisons().size(), 1u);
    EXPECT_EQ(interaction.comparisons()[0].lines, Names{"Move_C_SSE\tDuplicate"});
    EXPECT_EQ(workspace.listCheck, Names{"Move_C_SSE\tDuplicate"});
}

TEST_F(CheckFunctionSizesFileTest, ListsOfEqualLengthThatDifferAskOnce) {
    // Three names against three functions: the count agrees, so the difference can be found only
    // by looking at the names. Remove lines follow the order of the sizes list, and Missing lines
    // that of the function list.
    SetSizes(workspace, {"Move_A_SSE", "Move_B_MMX", "Move_D_SSE"});
    const Names lines{"Move_B_MMX\tRemove", "Move_D_SSE\tRemove", "Move_b_SSE\tMissing",
                      "Move_C_SSE\tMissing"};

    // With no scripted answer the question counts as answered no: nothing is shown, but the lines
    // are still recorded.
    ScriptedInteraction no;
    check(no);
    EXPECT_EQ(no.questions().size(), 1u);
    EXPECT_TRUE(no.comparisons().empty());
    EXPECT_EQ(workspace.listCheck, lines);

    ScriptedInteraction yes({true});
    check(yes);
    EXPECT_EQ(yes.questions().size(), 1u);
    ASSERT_EQ(yes.comparisons().size(), 1u);
    EXPECT_EQ(yes.comparisons()[0].lines, lines);
    EXPECT_EQ(yes.comparisons()[0].functionList, (Names{"Move_A_SSE", "Move_b_SSE", "Move_C_SSE"}));
    EXPECT_EQ(yes.comparisons()[0].sizesList, (Names{"Move_A_SSE", "Move_B_MMX", "Move_D_SSE"}));
}

// Each way that the lists can differ on its own: a name twice, a function missing, a name that
// is no function.
TEST_F(CheckFunctionSizesFileTest, EachKindOfDifferenceAlonePromptsTheCheck) {
    // The first and the third case have one name more than there are functions and the second has
    // one less. The question comes once in each, and the record holds just the line for that
    // difference.
    const struct {
        Names sizes;
        Names lines;
    } cases[] = {
        {{"Move_A_SSE", "Move_A_SSE", "Move_C_SSE", "Move_b_SSE"}, {"Move_A_SSE\tDuplicate"}},
        {{"Move_A_SSE", "Move_C_SSE"}, {"Move_b_SSE\tMissing"}},
        {{"Move_A_SSE", "Move_C_SSE", "Move_Z_SSE", "Move_b_SSE"}, {"Move_Z_SSE\tRemove"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines[0]);
        SetSizes(workspace, c.sizes);
        ScriptedInteraction interaction;
        check(interaction);
        EXPECT_EQ(interaction.questions().size(), 1u);
        EXPECT_EQ(workspace.listCheck, c.lines);
    }
}

// A sizes table left blank by Load All lists no names, however many blank rows it keeps.
TEST_F(CheckFunctionSizesFileTest, BlankRowsOfTheSizesTableNameNoFunction) {
    // If the blank rows counted as names, they would give a Remove line each and a Duplicate line
    // for each of their 199,990,000 pairs. Just the three missing functions may be reported.
    workspace.functionSizes = Table(2, 20000);
    ScriptedInteraction interaction;
    check(interaction);
    EXPECT_EQ(interaction.questions().size(), 1u);
    EXPECT_EQ(workspace.listCheck,
              (Names{"Move_A_SSE\tMissing", "Move_b_SSE\tMissing", "Move_C_SSE\tMissing"}));
}

// The sizes table stands in byte order, capitals first; the targets list names in any order.
TEST_F(CheckFunctionSizesFileTest, NamesThatDifferOnlyInCaseMatchWhateverTheirOrder) {
    // Six different names come from seven entries, since Move_x_SSE is listed by two targets. The
    // sizes hold the same six in byte order, which differs from both the order of the targets and
    // the order without case.
    workspace = WithTargets({Names{"Move_x_SSE", "Move_A_SSE", "Move_y_MMX"},
                             Names{"Move_X_SSE", "Move_Y_MMX", "Move_a_SSE"}, Names{}, Names{}, Names{},
                             Names{"Move_x_SSE"}});
    SetSizes(workspace, {"Move_A_SSE", "Move_X_SSE", "Move_Y_MMX", "Move_a_SSE", "Move_x_SSE", "Move_y_MMX"});
    ScriptedInteraction matching;
    check(matching);
    EXPECT_TRUE(matching.questions().empty());
    EXPECT_TRUE(workspace.listCheck.empty());

    // Only the last name changes, from Move_y_MMX to Move_z_MMX, so both lists still have six
    // entries. Move_Y_MMX must not stand in for the missing Move_y_MMX.
    SetSizes(workspace, {"Move_A_SSE", "Move_X_SSE", "Move_Y_MMX", "Move_a_SSE", "Move_x_SSE", "Move_z_MMX"});
    ScriptedInteraction differing({true});
    check(differing);
    EXPECT_EQ(differing.questions().size(), 1u);
    ASSERT_EQ(differing.comparisons().size(), 1u);
    // In the list shown, the spellings of a name stand side by side with the capital first, unlike
    // in the sizes table, where the capitals come before all lower-case names.
    EXPECT_EQ(differing.comparisons()[0].functionList,
              (Names{"Move_A_SSE", "Move_a_SSE", "Move_X_SSE", "Move_x_SSE", "Move_Y_MMX", "Move_y_MMX"}));
    EXPECT_EQ(workspace.listCheck, (Names{"Move_z_MMX\tRemove", "Move_y_MMX\tMissing"}));
}

}  // namespace
}  // namespace tallyforge
