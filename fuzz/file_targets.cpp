// SPDX-License-Identifier: MIT
// The targets that read one kind of input file.

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/error.h"
#include "core/numbers.h"
#include "core/text.h"
#include "core/text_locale.h"
#include "fuzz_targets.h"
#include "loading/authors_file.h"
#include "loading/function_sizes.h"
#include "loading/load_all.h"
#include "loading/result_file.h"
#include "loading/settings.h"
#include "scoring/points.h"
#include "scratch.h"

namespace tallyforge::fuzz {

namespace {

const FixedTextLocale kLocale;

// The labels of a laid-out table: "Benchmark" over the last column, nothing beyond it, and
// as many sub-benchmarks as SubBenchCount says.
void CheckLayout(const Target& target, const Challenge& challenge) {
    const int columns = target.table.colCount();
    Require(columns >= 2 && columns <= 8, "a layout of " + std::to_string(columns) + " columns was accepted");
    Require(target.labels[columns - 2] == "Benchmark", "the last column is not headed Benchmark");
    for (int i = columns - 1; i < static_cast<int>(target.labels.size()); ++i) {
        Require(target.labels[i].empty(), "a label right of the last column");
    }
    const bool align = target.labels[0] == "Align";
    Require(challenge.subBenchCount == columns - (align ? 3 : 2), "SubBenchCount does not match the labels");
}

// The data lines of a result file cut into fields, worked out apart from the parser: lines end
// at CR LF, LF or CR; a data line holds a tab and not "Failed".
std::vector<std::vector<std::string_view>> DataLineFields(std::string_view input) {
    std::vector<std::vector<std::string_view>> lines;
    size_t start = 0;
    while (start < input.size()) {
        size_t end = start;
        while (end < input.size() && input[end] != '\r' && input[end] != '\n') {
            ++end;
        }
        const std::string_view line = input.substr(start, end - start);
        if (line.find('\t') != std::string_view::npos && line.find("Failed") == std::string_view::npos) {
            std::vector<std::string_view> fields;
            for (size_t from = 0;;) {
                const size_t tab = line.find('\t', from);
                fields.push_back(line.substr(from, tab == std::string_view::npos ? tab : tab - from));
                if (tab == std::string_view::npos) {
                    break;
                }
                from = tab + 1;
            }
            lines.push_back(std::move(fields));
        }
        start = end + (input.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

// Every visible cell of a parsed table is its data line's field, or empty past the line's end.
void CheckCells(const Table& table, std::string_view input) {
    const std::vector<std::vector<std::string_view>> lines = DataLineFields(input);
    if (lines.empty()) {
        Require(table.rowCount() == 1 && table.colCount() == 1 && table.name(0).empty(),
                "a file without data lines changed the table");
        return;
    }
    Require(table.rowCount() == static_cast<int>(lines.size()), "the rows are not the data lines");
    for (int row = 0; row < table.rowCount(); ++row) {
        const std::vector<std::string_view>& fields = lines[static_cast<size_t>(row)];
        for (int col = 0; col < table.colCount(); ++col) {
            const std::string_view expected = static_cast<size_t>(col) < fields.size() ? fields[col] : "";
            Require(table.cell(col, row) == expected,
                    "cell " + std::to_string(col) + " of row " + std::to_string(row) + " is not its field");
        }
    }
}

}  // namespace

void ResultFile(std::string_view input) {
    for (const std::string fileName : {"Move_1.3_Benchmark_Penryn.txt", "Fill_2_Benchmark_Yonah.txt"}) {
        Scratch::fresh();
        const std::string path = Scratch::write(fileName, input);
        Target target;
        Challenge challenge;
        try {
            const std::string version = LoadResultFile(path, target, challenge);
            Require(version == ChallengeVersionFromFileName(fileName) &&
                        challenge.name == ChallengeNameFromFileName(fileName) &&
                        challenge.nameEdit == challenge.name,
                    "the challenge does not come from the file name");
            Require(target.table.colCount() <= 8, "a table of more than 8 columns was loaded");
            CheckCells(target.table, input);
            DetectColumnLayout(target, challenge);
            CheckLayout(target, challenge);
            SetTargetSpeedUpOverRtl(target, challenge, kLocale);
        } catch (const Error&) {
        }
    }
}

namespace {

// Answers no to every question and counts them.
class CountingInteraction : public Interaction {
public:
    bool askYesNo(Question, const std::string&, const std::string&) override {
        ++questions;
        return false;
    }
    void showListComparison(const ListComparison&) override { Require(false, "a comparison shown after no"); }
    void showWarning(const std::string&) override {}

    size_t questions = 0;
};

// The non-empty names of column 0, in row order: every one, or each name once.
std::vector<std::string> NamesOfColumn0(const Table& table, bool distinct) {
    std::vector<std::string> names;
    std::unordered_set<std::string> seen;
    for (int row = 0; row < table.rowCount(); ++row) {
        const std::string name(table.name(row));
        if (!name.empty() && (!distinct || seen.insert(name).second)) {
            names.push_back(name);
        }
    }
    return names;
}

// The lines of the list check worked out by counting: a name k times in the sizes list gives
// k(k-1)/2 "Duplicate" lines at its places, then each sizes entry not among the functions a
// "Remove" line, then each function not among the sizes a "Missing" line.
std::vector<std::string> ExpectedLines(const std::vector<std::string>& functions,
                                       const std::vector<std::string>& sizes) {
    std::unordered_map<std::string, size_t> later;
    for (const std::string& name : sizes) {
        ++later[name];
    }
    std::vector<std::string> lines;
    for (const std::string& name : sizes) {
        lines.insert(lines.end(), --later[name], name + "\tDuplicate");
    }
    const std::unordered_set<std::string> functionSet(functions.begin(), functions.end());
    const std::unordered_set<std::string> sizeSet(sizes.begin(), sizes.end());
    for (const std::string& name : sizes) {
        if (!functionSet.count(name)) {
            lines.push_back(name + "\tRemove");
        }
    }
    for (const std::string& name : functions) {
        if (!sizeSet.count(name)) {
            lines.push_back(name + "\tMissing");
        }
    }
    return lines;
}

// The list check's order: without regard to case (ASCII letters folded, as kLocale does),
// names equal so in byte order.
bool ComesBefore(const std::string& a, const std::string& b) {
    const std::string foldedA = AsciiLower(a);
    const std::string foldedB = AsciiLower(b);
    return foldedA != foldedB ? CompareBytes(foldedA, foldedB) < 0 : CompareBytes(a, b) < 0;
}

void CheckListCheck(Targets& targets, const Table& functionSizes) {
    CountingInteraction interaction;
    const FunctionNameMatch match = MatchFunctionNames(targets, functionSizes);
    const std::vector<std::string> lines =
        CheckFunctionSizesFile(targets, functionSizes, match, kLocale, interaction);
    const std::vector<std::string> functions = BuildFunctionList(targets, kLocale);
    std::vector<std::string> sizes = NamesOfColumn0(functionSizes, false);
    std::stable_sort(sizes.begin(), sizes.end(), ComesBefore);
    Require(std::is_sorted(functions.begin(), functions.end(), ComesBefore),
            "the function list is not sorted");
    std::unordered_set<std::string> inTables;
    for (const Target& target : targets) {
        for (const std::string& name : NamesOfColumn0(target.table, true)) {
            inTables.insert(name);
        }
    }
    Require(functions.size() == inTables.size() &&
                std::all_of(functions.begin(), functions.end(),
                            [&inTables](const std::string& name) { return inTables.count(name) == 1; }),
            "the function list is not the distinct names of the tables");
    if (functions == sizes) {
        Require(lines.empty() && interaction.questions == 0, "matching lists were reported");
        return;
    }
    Require(lines == ExpectedLines(functions, sizes), "the list check's lines are not those of its lists");
    Require(interaction.questions == 1,
            "the list check asked " + std::to_string(interaction.questions) + " times, not once");
}

bool SortedByName(const Table& table) {
    for (int row = 1; row < table.rowCount(); ++row) {
        if (CompareBytes(table.name(row - 1), table.name(row)) > 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

void FunctionSizes(std::string_view input) {
    Scratch::fresh();
    const std::vector<InputFile> files = SplitIntoFiles(input, "Move_1.3_FunctionSizes.txt");
    if (files.empty()) {
        return;
    }
    Workspace workspace;
    try {
        LoadFunctionSizesFile(Scratch::write(files[0].name, files[0].content), workspace.functionSizes,
                              workspace.rankings.penaltyForSize);
        Require(SortedByName(workspace.functionSizes), "the sizes table is not sorted by name");
    } catch (const Error&) {
    }
    for (size_t i = 0; i < files.size() && i < workspace.targets.size(); ++i) {
        try {
            LoadResultFile(Scratch::write(files[i].name, files[i].content), workspace.targets[i],
                           workspace.challenge);
        } catch (const Error&) {
        }
    }
    CheckListCheck(workspace.targets, workspace.functionSizes);
}

// The settings read, written and read again keep their values, and the file settles: the
// library may tidy a file's layout when it first writes it (a comment moves to the section it
// belongs to), but a file it wrote itself it writes back as it was.
void Settings(std::string_view input) {
    Scratch::fresh();
    const std::string path = Scratch::write(std::string(kSettingsFileName), input);
    Workspace first;
    ReadSettings(first, path);
    try {
        WriteSettings(first, path);
    } catch (const Error&) {
        return;
    }
    Workspace second;
    ReadSettings(second, path);
    Require(second.settings.resultFolder == first.settings.resultFolder,
            "the folder '" + first.settings.resultFolder + "' was read back as '" +
                second.settings.resultFolder + "'");
    Require(second.settings.excludeRtlFunction == first.settings.excludeRtlFunction &&
                second.settings.workbookFormat == first.settings.workbookFormat,
            "a choice changed on the way through the file");
    Require(second.view.caption == first.view.caption, "the caption changed on the way through the file");
    WriteSettings(second, path);
    const std::string settled = ReadWholeFile(path);
    Workspace third;
    ReadSettings(third, path);
    WriteSettings(third, path);
    Require(ReadWholeFile(path) == settled, "writing the settings read back changed the file again");
}

namespace {

constexpr std::string_view kDefaultFunctions =
    "Move_KRT_SSE2_1\nMove_MVN_IA32_2\nMove_RTL_Pas\nMove_SSE3_YV_3_a\nMove_KRT_MMX_4\nMove_BZS_IA32Ext_1";

// One name a line into the column of a new table.
Table NamesTable(std::string_view lines, int column) {
    Table table(column + 1, 1);
    int row = 0;
    std::istringstream in{std::string(lines)};
    for (std::string line; std::getline(in, line);) {
        table.setRowCount(row + 1);
        table.setCell(column, row++, line);
    }
    return table;
}

int64_t Number(const Table& table, int col, int row) {
    return StrToInt(table.cell(col, row));
}

// One row per author with a function in the blended ranking, points = targets + 10 x winners,
// most points first.
void CheckPoints(const Table& points, const std::vector<TAuthor>& authors) {
    if (points.rowCount() == 1 && points.cell(3, 0).empty()) {
        return;
    }
    std::unordered_set<std::string> names;
    for (const TAuthor& author : authors) {
        names.insert(author.name);
    }
    Require(static_cast<size_t>(points.rowCount()) <= authors.size(), "more points rows than authors");
    for (int row = 0; row < points.rowCount(); ++row) {
        Require(names.count(std::string(points.name(row))) == 1, "a points row for no author");
        Require(Number(points, 3, row) == Number(points, 1, row) + 10 * Number(points, 2, row),
                "points are not targets plus ten per winner");
        Require(row == 0 || Number(points, 3, row - 1) >= Number(points, 3, row), "points are not in order");
    }
}

}  // namespace

void AuthorsAndPoints(std::string_view input) {
    Scratch::fresh();
    const std::vector<InputFile> files = SplitIntoFiles(input, "Authors.Ini");
    if (files.empty()) {
        return;
    }
    const std::vector<TAuthor> authors =
        ReadAuthors(Scratch::write(files[0].name, files[0].content), AuthorsFileOrigin::Default).authors;
    Require(std::none_of(authors.begin(), authors.end(),
                         [](const TAuthor& author) { return author.initials.empty(); }),
            "an author without initials");
    Workspace workspace;
    workspace.rankings.blended = NamesTable(files.size() > 1 ? files[1].content : kDefaultFunctions, 0);
    workspace.rankings.winners = NamesTable(files.size() > 2 ? files[2].content : kDefaultFunctions, 1);
    try {
        GivePoints(workspace, authors);
    } catch (const Error&) {
        return;
    }
    CheckPoints(workspace.rankings.points, authors);
}

}  // namespace tallyforge::fuzz
