#include "loading/function_sizes.h"

#include <algorithm>
#include <utility>

#include "core/error.h"
#include "core/files.h"
#include "core/text.h"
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

void PutSizeRow(const std::string& fileName, const std::string& line, Table& table, int row) {
    if (FieldCount(line) > kMaxFields) {
        throw Error("Unsupported number of collums in " + fileName);
    }
    std::vector<std::string> fields = SplitAtTabs(line);
    for (size_t col = 0; col < fields.size(); ++col) {
        if (fields[col].empty() && col + 1 < fields.size()) {
            throw Error("Empty collum in " + fileName);
        }
        PutField(table, static_cast<int>(col), row, std::move(fields[col]));
    }
}

// Stable byte-wise order of the name and size cells; equal names keep their order.
void SortByName(Table& table) {
    std::vector<std::pair<std::string, std::string>> rows;
    for (int row = 0; row < table.rowCount(); ++row) {
        rows.emplace_back(table.cell(0, row), table.cell(1, row));
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return CompareBytes(a.first, b.first) < 0; });
    for (int row = 0; row < table.rowCount(); ++row) {
        table.setCell(0, row, std::move(rows[row].first));
        table.setCell(1, row, std::move(rows[row].second));
    }
}

void SortIgnoringCase(const TextLocale& locale, std::vector<std::string>& list) {
    std::stable_sort(list.begin(), list.end(), [&locale](const std::string& a, const std::string& b) {
        return locale.compareIgnoringCase(a, b) < 0;
    });
}

// Column 0 of every row of the sizes table, empty names and repeats included.
std::vector<std::string> BuildSizesList(const Table& functionSizes, const TextLocale& locale) {
    std::vector<std::string> list;
    for (int row = 0; row < functionSizes.rowCount(); ++row) {
        list.push_back(functionSizes.cell(0, row));
    }
    SortIgnoringCase(locale, list);
    return list;
}

// Asks whether to show the comparison; true when the person said yes and saw it.
bool OfferComparison(Interaction& interaction, const ListComparison& comparison) {
    if (!interaction.askYesNo("Information", "Functionsize file is incorrect - show helper form?")) {
        return false;
    }
    interaction.showListComparison(comparison);
    return true;
}

}  // namespace

void LoadFunctionSizesFile(const std::string& fileName, Table& table, std::string& penaltyField) {
    table.setColWidth(0, kNameColumnWidth);
    table.setColWidth(1, kSizeColumnWidth);
    bool penaltyFound = false;
    int row = 0;
    for (const std::string& line : ReadLines(fileName)) {
        if (IsComment(line)) {
            continue;
        }
        if (Contains(line, kPenaltyKey)) {
            penaltyField = PenaltyText(line);
            penaltyFound = true;
        } else if (Contains(line, "\t")) {
            PutSizeRow(fileName, line, table, row++);
        }
    }
    SortByName(table);
    if (!penaltyFound) {
        throw Error("No PenaltyForSizeConstant found in " + fileName);
    }
}

std::vector<std::string> BuildFunctionList(const Targets& targets, const TextLocale& locale) {
    std::vector<std::string> list;
    for (TargetIndex target : kFileOrder) {
        const Table& table = targets[target].table;
        for (int row = 0; row < table.rowCount(); ++row) {
            const std::string& name = table.cell(0, row);
            if (!name.empty() && !IsInList(name, list)) {
                list.push_back(name);
            }
        }
    }
    SortIgnoringCase(locale, list);
    return list;
}

void WriteFunctionSizesTemplate(const Targets& targets, const TextLocale& locale,
                                const std::string& fileName) {
    std::string text = std::string(kPenaltyKey) + '\t' + std::string(kTemplateValue) + "\r\n";
    for (const std::string& name : BuildFunctionList(targets, locale)) {
        text += name + '\t' + std::string(kTemplateValue) + "\r\n";
    }
    SaveFileAtomically(fileName, text,
                       [&fileName](const std::string&) { return "Cannot create file \"" + fileName + "\""; });
}

bool IsInList(const std::string& text, const std::vector<std::string>& list) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

ListComparison CompareLists(std::vector<std::string> functionList, std::vector<std::string> sizesList) {
    ListComparison comparison{std::move(functionList), std::move(sizesList), {}};
    const auto& functions = comparison.functionList;
    const auto& sizes = comparison.sizesList;
    for (size_t i = 0; i < sizes.size(); ++i) {
        for (size_t j = i + 1; j < sizes.size(); ++j) {
            if (sizes[i] == sizes[j]) {
                comparison.lines.push_back(sizes[i] + "\tDuplicate");
            }
        }
    }
    for (const std::string& name : sizes) {
        if (!IsInList(name, functions)) {
            comparison.lines.push_back(name + "\tRemove");
        }
    }
    for (const std::string& name : functions) {
        if (!IsInList(name, sizes)) {
            comparison.lines.push_back(name + "\tMissing");
        }
    }
    return comparison;
}

std::vector<std::string> CheckFunctionSizesFile(const Targets& targets, const Table& functionSizes,
                                                const TextLocale& locale, Interaction& interaction) {
    std::vector<std::string> functionList = BuildFunctionList(targets, locale);
    std::vector<std::string> sizesList = BuildSizesList(functionSizes, locale);
    if (functionList == sizesList) {
        return {};
    }
    const ListComparison comparison = CompareLists(functionList, sizesList);
    if (functionList.size() != sizesList.size()) {
        OfferComparison(interaction, comparison);
        return comparison.lines;
    }
    // One question for every position where the lists differ, until the first yes.
    for (size_t i = 0; i < functionList.size(); ++i) {
        if (functionList[i] != sizesList[i] && OfferComparison(interaction, comparison)) {
            break;
        }
    }
    return comparison.lines;
}

}  // namespace tallyforge
