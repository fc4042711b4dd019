#include "scoring/blended.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/error.h"
#include "core/numbers.h"
#include "core/text.h"
#include "scoring/ranking.h"

namespace tallyforge {

namespace {

constexpr int kScale = 1000;

// A row of a target table that takes part in the ranking.
struct Entry {
    std::string_view name;  // the cell of the target table
    int row;
};

bool IsLoaded(const Table& target) {
    return !target.cell(0, 0).empty();
}

int BenchmarkCol(const Table& target) {
    return target.colCount() - 1;
}

// The rows whose name does not contain "SSE3", ordered by name, descending byte-wise; equal
// names keep their file order.
std::vector<Entry> IncludedRows(const Table& target) {
    std::vector<Entry> entries;
    for (int row = 0; row < target.rowCount(); ++row) {
        const std::string& name = target.cell(0, row);
        if (!Contains(name, "SSE3")) {
            entries.push_back({name, row});
        }
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return CompareBytes(a.name, b.name) > 0; });
    return entries;
}

// Every loaded target must list the same functions, a repeated name as often on each. Walks
// the name lists in step; where they first differ, the greatest name at hand is the first
// one that some target lacks.
void CheckSameFunctions(const std::vector<std::vector<Entry>>& included, const std::vector<int>& loaded) {
    std::vector<size_t> next(included.size(), 0);
    for (;;) {
        std::optional<std::string_view> greatest;
        for (int t : loaded) {
            if (next[t] < included[t].size() &&
                (!greatest || CompareBytes(included[t][next[t]].name, *greatest) > 0)) {
                greatest = included[t][next[t]].name;
            }
        }
        if (!greatest) {
            return;
        }
        for (int t : loaded) {
            if (next[t] == included[t].size() || included[t][next[t]].name != *greatest) {
                throw Error("Function " + Excerpt(*greatest) + " has no result on " +
                            std::string(kTargets[t].caption));
            }
        }
        for (int t : loaded) {
            ++next[t];
        }
    }
}

// The figures of the included rows scaled so that row 0 scores 1000, indexed by file row.
std::vector<int32_t> ScaledFigures(const Table& target) {
    const int col = BenchmarkCol(target);
    const double factor = static_cast<double>(Divide(kScale, StrToInt(target.cell(col, 0))));
    std::vector<int32_t> scaled(target.rowCount());
    for (int row = 0; row < target.rowCount(); ++row) {
        if (!Contains(target.cell(0, row), "SSE3")) {
            scaled[row] = RoundToInt32(static_cast<long double>(StrToInt(target.cell(col, row))) * factor);
        }
    }
    return scaled;
}

// One row per function in descending name order, the same on every loaded target.
void WriteNames(Table& blended, const std::vector<Entry>& entries) {
    blended.setRowCount(static_cast<int>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        blended.setCell(0, static_cast<int>(i), std::string(entries[i].name));
    }
}

void WriteValues(Table& blended, int valueCol, const std::vector<Entry>& entries,
                 const std::vector<int32_t>& scaled) {
    for (size_t i = 0; i < entries.size(); ++i) {
        blended.setCell(valueCol, static_cast<int>(i), std::to_string(scaled[entries[i].row]));
    }
}

void WriteTotals(Table& blended) {
    for (int row = 0; row < blended.rowCount(); ++row) {
        int32_t total = 0;
        for (int col = 1; col <= kTargetCount; ++col) {
            const std::string& value = blended.cell(col, row);
            if (!value.empty()) {
                total = CheckedAdd(total, StrToInt(value));
            }
        }
        blended.setCell(kTotalCol, row, std::to_string(total));
    }
}

}  // namespace

void CalculateBlended(Workspace& workspace, const TextLocale& locale) {
    Table& blended = workspace.rankings.blended;
    blended.clearAll();
    blended.setRowCount(1);
    blended.setColCount(kTotalCol + 1);

    std::vector<std::vector<Entry>> included(kTargetCount);
    std::vector<int> loaded;
    for (int t = 0; t < kTargetCount; ++t) {
        if (IsLoaded(workspace.targets[t].table)) {
            included[t] = IncludedRows(workspace.targets[t].table);
            loaded.push_back(t);
        }
    }
    CheckSameFunctions(included, loaded);
    for (int t : loaded) {
        const std::vector<int32_t> scaled = ScaledFigures(workspace.targets[t].table);
        if (t == loaded.front()) {
            WriteNames(blended, included[t]);
        }
        WriteValues(blended, t + 1, included[t], scaled);
    }

    WriteTotals(blended);
    const bool largerIsBetter = LargerIsBetter(workspace.challenge);
    SortRowsByInteger(blended, kTotalCol, largerIsBetter ? Order::Descending : Order::Ascending);
    SetColumnWidths(blended, 160, 70);
    workspace.rankings.blendedSpeedUpOverRtl.clear();
    workspace.rankings.blendedSpeedUpOverRtl =
        SpeedUpOverRtl(blended, kTotalCol, largerIsBetter, locale.decimalSeparator());
}

}  // namespace tallyforge
