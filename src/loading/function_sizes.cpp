// SPDX-License-Identifier: MIT
#include "loading/function_sizes.h"

#include <algorithm>
#include <array>
#include <climits>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "core/error.h"
#include "core/file_reading.h"
#include "core/file_saving.h"
#include "core/parallel.h"
#include "core/row_order.h"
#include "core/text.h"
#include "core/text_index.h"
#include "loading/tab_fields.h"

namespace tallyforge {

namespace {

constexpr std::string_view kPenaltyKey = "PenaltyForSizeConstant";
constexpr std::string_view kTemplateValue = "9999";
constexpr int kNameColumnWidth = 150;
constexpr int kSizeColumnWidth = 75;

bool IsComment(std::string_view line) {
    return line.substr(0, 2) == "//";
}

// The text after the first tab, or the whole line when it has none.
std::string PenaltyText(std::string_view line) {
    return Copy(line, FirstCharPos('\t', line) + 1, static_cast<int>(line.size()));
}

// Whether fields cut from `text` at every tab hold an empty one before the last.
bool HasEmptyFieldBeforeLast(std::string_view text) {
    return text.starts_with('\t') || text.find("\t\t") != std::string_view::npos;
}

// Every field but the last must be filled, also among those not kept.
void PutSizeRow(const std::string& fileName, std::string_view line, Table& table, ParseOutput& output) {
    const LineFields split = SplitAtTabs(line);
    // The fields before an empty one that is not the last are written, then it fails.
    LineFields written = split;
    written.count = 0;
    while (written.count < split.count) {
        const bool last = written.count + 1 == split.count && !split.dropsSome;
        if (split.fields[written.count].empty() && !last) {
            break;
        }
        ++written.count;
    }
    if (written.count > 0) {
        PutLine(table, output.rowsPut++, written);
    }
    if (written.count < split.count) {
        throw Error("Empty collum in " + fileName);
    }
    if (split.dropsSome && HasEmptyFieldBeforeLast(split.dropped)) {
        throw Error("Empty collum in " + fileName);
    }
}

// Stable byte-wise order of the name and size cells; equal names keep their order.
void SortByName(Table& table) {
    table.reorderRows(RowOrderByText(table, 0, Order::Ascending), 2);
}

// The lists' total order: without regard to case by the locale, names it holds equal in byte
// order. Lists of the same names come out the same, however the names are written.
void SortNames(const TextLocale& locale, std::vector<std::string>& names) {
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return CompareBytes(a, b) < 0; });
    locale.stableSortIgnoringCase(names);
}

// Every distinct non-empty name of the target tables, in file order.
std::vector<std::string_view> FunctionNames(const Targets& targets) {
    // The targets mostly list the same functions.
    size_t rows = 0;
    for (const Target& target : targets) {
        rows = std::max(rows, static_cast<size_t>(target.table.rowCount()));
    }
    std::vector<std::string_view> names;
    TextIndex seen(rows);
    for (TargetIndex target : kFileOrder) {
        const Table& table = targets[target].table;
        for (int row = 0; row < table.rowCount(); ++row) {
            const std::string_view name = table.name(row);
            if (!name.empty() && seen.insert(name, 0).second) {
                names.push_back(name);
            }
        }
    }
    return names;
}

// Column 0 of the sizes table's rows `first` to `end` (all by default), repeats included. A
// file's data line always has a name, so an empty one is a row that Load All blanked: it names
// no function. (As names, the blank rows of a large table left blank would give a "Duplicate"
// line for every pair of them.) `rows` gets the rows of the names.
std::vector<std::string_view> SizesNames(const Table& functionSizes, int first = 0, int end = INT_MAX,
                                         std::vector<int>* rows = nullptr) {
    std::vector<std::string_view> names;
    end = std::min(end, functionSizes.rowCount());
    names.reserve(static_cast<size_t>(std::max(0, end - first)));
    for (int row = first; row < end; ++row) {
        if (!functionSizes.name(row).empty()) {
            names.push_back(functionSizes.name(row));
            if (rows != nullptr) {
                rows->push_back(row);
            }
        }
    }
    return names;
}

std::vector<std::string> SortedList(const std::vector<std::string_view>& names, const TextLocale& locale) {
    std::vector<std::string> list(names.begin(), names.end());
    SortNames(locale, list);
    return list;
}

void SetColumnWidths(Table& table) {
    table.setColWidth(0, kNameColumnWidth);
    table.setColWidth(1, kSizeColumnWidth);
}

// The rows of the file's text, sorted, and its penalty text; fails without one.
void ReadSizeRows(const std::string& fileName, Table& table, ParseOutput& output) {
    ParseLines(fileName, table, output, [&fileName](std::string_view line, Table& rows, ParseOutput& read) {
        if (IsComment(line)) {
            return;
        }
        if (Contains(line, kPenaltyKey)) {
            read.field = PenaltyText(line);
            read.fieldWritten = true;
        } else if (Contains(line, "\t")) {
            PutSizeRow(fileName, line, rows, read);
        }
    });
    SortByName(table);
    if (!output.fieldWritten) {
        throw Error("No PenaltyForSizeConstant found in " + fileName);
    }
}

// The names are listed a piece at a time, so that their views stay few: the targets' at once,
// on threads of their own; the sizes table's one after the other, in pieces large enough to
// be hashed on threads.
constexpr int kPieceRows = 1 << 12;
constexpr int kSizesPieceRows = 1 << 18;

// Numbers the sizes table's names in `index` in row order; `sizesRows` gets their rows. True
// when no name stands twice.
bool IndexSizesNames(const Table& functionSizes, TextIndex& index, std::vector<int>& sizesRows) {
    bool distinct = true;
    for (int first = 0; first < functionSizes.rowCount(); first += kSizesPieceRows) {
        const int number = static_cast<int>(sizesRows.size());
        const std::vector<int> numbers =
            index.insertAll(SizesNames(functionSizes, first, first + kSizesPieceRows, &sizesRows), number);
        for (size_t i = 0; i < numbers.size(); ++i) {
            distinct = distinct && numbers[i] == number + static_cast<int>(i);
        }
    }
    return distinct;
}

// Makes the target's name cells hold the sizes table's texts where `index` finds them, and
// marks those in `used`. True when it finds every name of the target.
bool MatchTargetNames(Table& table, const Table& functionSizes, const TextIndex& index,
                      const std::vector<int>& sizesRows, std::vector<bool>& used) {
    table.useTextOf(functionSizes);
    bool listed = true;
    std::vector<std::string_view> names;
    for (int first = 0; first < table.rowCount(); first += kPieceRows) {
        names.clear();
        for (int row = first; row < std::min(table.rowCount(), first + kPieceRows); ++row) {
            names.push_back(table.name(row));
        }
        const std::vector<int> found = index.findAll(names);
        // Before any cell is written, which may move the texts of the views.
        for (size_t i = 0; i < found.size(); ++i) {
            listed = listed && (found[i] >= 0 || names[i].empty());
        }
        for (size_t i = 0; i < found.size(); ++i) {
            if (found[i] >= 0) {
                used[found[i]] = true;
                table.copyCell(0, first + static_cast<int>(i), functionSizes, 0, sizesRows[found[i]]);
            }
        }
    }
    table.releaseUnusedText();
    return listed;
}

// Asks whether to show the comparison, and shows it on yes.
void OfferComparison(Interaction& interaction, const ListComparison& comparison) {
    if (interaction.askYesNo(Question::ShowSizesComparison, "Information",
                             "Functionsize file is incorrect - show helper form?")) {
        interaction.showListComparison(comparison);
    }
}

}  // namespace

void LoadFunctionSizesFile(const std::string& fileName, Table& table, std::string& penaltyField) {
    SetColumnWidths(table);
    ParseOutput output{penaltyField};
    ReadSizeRows(fileName, table, output);
}

ParsedFile ParseFunctionSizesFile(const std::string& fileName, unsigned threads) {
    return ParsedFile::Of(fileName, ReadSizeRows, threads);
}

void LoadParsedFunctionSizesFile(ParsedFile&& parsed, const std::string& fileName, Table& table,
                                 std::string& penaltyField) {
    if (!parsed.fits(table)) {
        LoadFunctionSizesFile(fileName, table, penaltyField);
        return;
    }
    SetColumnWidths(table);
    parsed.moveInto(table, penaltyField);
}

std::vector<std::string> BuildFunctionList(const Targets& targets, const TextLocale& locale) {
    return SortedList(FunctionNames(targets), locale);
}

void WriteFunctionSizesTemplate(const Targets& targets, const TextLocale& locale,
                                const std::string& fileName) {
    std::string text = std::string(kPenaltyKey) + '\t' + std::string(kTemplateValue) + "\r\n";
    for (const std::string& name : BuildFunctionList(targets, locale)) {
        text += name + '\t' + std::string(kTemplateValue) + "\r\n";
    }
    SaveFileAtomically(fileName, text, [&fileName](const std::string& reason) {
        return "Cannot create file \"" + Excerpt(fileName) + "\": " + reason;
    });
}

bool HoldsPlaceholderSizes(const Table& functionSizes) {
    bool anyFunction = false;
    for (int row = 0; row < functionSizes.rowCount(); ++row) {
        if (!functionSizes.name(row).empty()) {
            if (functionSizes.cell(1, row) != kTemplateValue) {
                return false;
            }
            anyFunction = true;
        }
    }
    return anyFunction;
}

void WarnOfPlaceholderSizes(const Table& functionSizes, const std::string& fileName,
                            Interaction& interaction) {
    if (HoldsPlaceholderSizes(functionSizes)) {
        interaction.showWarning(
            "The sizes in " + fileName +
            " are the template's placeholders: the size-penalty results (the size-penalised "
            "ranking, its winners and points, speed versus size) mean nothing until the "
            "real sizes are entered there and it is loaded again");
    }
}

ListComparison CompareLists(std::vector<std::string> functionList, std::vector<std::string> sizesList) {
    ListComparison comparison{std::move(functionList), std::move(sizesList), {}};
    const auto& functions = comparison.functionList;
    const auto& sizes = comparison.sizesList;
    std::unordered_map<std::string_view, size_t> sizesCount;
    for (const std::string& name : sizes) {
        ++sizesCount[name];
    }
    // Each entry makes a pair with every later entry of the same name.
    std::unordered_map<std::string_view, size_t> seen;
    for (const std::string& name : sizes) {
        if (const size_t later = sizesCount[name] - ++seen[name]; later > 0) {
            comparison.lines.insert(comparison.lines.end(), later, name + "\tDuplicate");
        }
    }
    const std::unordered_set<std::string_view> functionSet(functions.begin(), functions.end());
    for (const std::string& name : sizes) {
        if (!functionSet.contains(name)) {
            comparison.lines.push_back(name + "\tRemove");
        }
    }
    for (const std::string& name : functions) {
        if (!sizesCount.contains(name)) {
            comparison.lines.push_back(name + "\tMissing");
        }
    }
    return comparison;
}

FunctionNameMatch MatchFunctionNames(Targets& targets, const Table& functionSizes) {
    FunctionNameMatch match;
    TextIndex index(static_cast<size_t>(functionSizes.rowCount()));
    std::vector<int> sizesRows;
    match.sizesNamesDistinct = IndexSizesNames(functionSizes, index, sizesRows);
    std::array<std::vector<bool>, kTargetCount> used;
    std::array<bool, kTargetCount> listed{};
    ParallelFor(kTargetCount, [&](size_t t) {
        used[t].assign(sizesRows.size(), false);
        listed[t] = MatchTargetNames(targets[t].table, functionSizes, index, sizesRows, used[t]);
    });
    match.targetNamesListed = std::all_of(listed.begin(), listed.end(), [](bool each) { return each; });
    for (size_t position = 0; position < sizesRows.size() && match.sizesNamesUsed; ++position) {
        match.sizesNamesUsed = std::any_of(used.begin(), used.end(),
                                           [position](const std::vector<bool>& on) { return on[position]; });
    }
    return match;
}

std::vector<std::string> CheckFunctionSizesFile(const Targets& targets, const Table& functionSizes,
                                                const FunctionNameMatch& match, const TextLocale& locale,
                                                Interaction& interaction) {
    // Then the two sorted lists are equal.
    if (match.sizesNamesDistinct && match.targetNamesListed && match.sizesNamesUsed) {
        return {};
    }
    const ListComparison comparison = CompareLists(SortedList(FunctionNames(targets), locale),
                                                   SortedList(SizesNames(functionSizes), locale));
    OfferComparison(interaction, comparison);
    return comparison.lines;
}

}  // namespace tallyforge
