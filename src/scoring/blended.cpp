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
#include "core/text_index.h"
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

// The rows whose name does not contain "SSE3", in file order.
std::vector<Entry> UnsortedIncludedRows(const Table& target) {
    std::vector<Entry> entries;
    entries.reserve(static_cast<size_t>(target.rowCount()));
    for (int row = 0; row < target.rowCount(); ++row) {
        const std::string_view name = target.cell(0, row);
        if (!Contains(name, "SSE3")) {
            entries.push_back({name, row});
        }
    }
    return entries;
}

// The rows whose name does not contain "SSE3", ordered by name, descending byte-wise; equal
// names keep their file order.
std::vector<Entry> IncludedRows(const Table& target) {
    std::vector<Entry> entries = UnsortedIncludedRows(target);
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return CompareBytes(a.name, b.name) > 0; });
    return entries;
}

// Where each name first stands in a target's IncludedRows; the others follow it.
TextIndex FirstPositions(const std::vector<Entry>& sorted) {
    TextIndex positions(sorted.size());
    for (size_t i = 0; i < sorted.size(); ++i) {
        positions.insert(sorted[i].name, static_cast<int>(i));
    }
    return positions;
}

// IncludedRows of a target that lists the same names as `sorted` (the IncludedRows of
// another), without sorting: each row goes where its name stands there. Nothing when the
// names are not the same.
std::optional<std::vector<Entry>> IncludedRowsLike(const Table& target, const std::vector<Entry>& sorted,
                                                   const TextIndex& positions) {
    std::vector<Entry> entries(sorted.size());
    std::vector<int> taken(sorted.size(), 0);
    const std::vector<Entry> unsorted = UnsortedIncludedRows(target);
    if (unsorted.size() != sorted.size()) {
        return std::nullopt;
    }
    std::vector<std::string_view> names(unsorted.size());
    std::transform(unsorted.begin(), unsorted.end(), names.begin(),
                   [](const Entry& entry) { return entry.name; });
    const std::vector<int> firsts = positions.findAll(names);
    for (size_t i = 0; i < unsorted.size(); ++i) {
        const int first = firsts[i];
        if (first < 0) {
            return std::nullopt;
        }
        // The first of a name is the one the index found.
        const size_t at = static_cast<size_t>(first + taken[first]++);
        if (at >= sorted.size() ||
            (at != static_cast<size_t>(first) && sorted[at].name != unsorted[i].name)) {
            return std::nullopt;
        }
        entries[at] = unsorted[i];
    }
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
    const double factor = NamingPlace(FunctionAt(target, 0), [&] {
        return static_cast<double>(Divide(kScale, StrToInt(target.cell(col, 0))));
    });
    std::vector<int32_t> scaled(target.rowCount());
    for (int row = 0; row < target.rowCount(); ++row) {
        if (!Contains(target.cell(0, row), "SSE3")) {
            scaled[row] = NamingPlace(FunctionAt(target, row), [&] {
                return RoundToInt32(static_cast<long double>(StrToInt(target.cell(col, row))) * factor);
            });
        }
    }
    return scaled;
}

// One row per function in descending name order, the same on every loaded target.
void WriteNames(Table& blended, const std::vector<Entry>& entries) {
    blended.setRowCount(static_cast<int>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        blended.setCell(0, static_cast<int>(i), entries[i].name);
    }
}

// The target's scaled figures in the order of the blended rows.
std::vector<int32_t> WriteValues(Table& blended, int valueCol, const std::vector<Entry>& entries,
                                 const std::vector<int32_t>& scaled) {
    std::vector<int32_t> values(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        values[i] = scaled[entries[i].row];
        blended.setCell(valueCol, static_cast<int>(i), std::to_string(values[i]));
    }
    return values;
}

// Each row's Total: its targets' values added in column order.
std::vector<int32_t> WriteTotals(Table& blended, const std::vector<std::vector<int32_t>>& values) {
    std::vector<int32_t> totals(static_cast<size_t>(blended.rowCount()), 0);
    for (size_t row = 0; row < totals.size(); ++row) {
        for (const std::vector<int32_t>& target : values) {
            if (row < target.size()) {
                totals[row] = NamingPlace(FunctionAt(blended, static_cast<int>(row)),
                                          [&] { return CheckedAdd(totals[row], target[row]); });
            }
        }
        blended.setCell(kTotalCol, static_cast<int>(row), std::to_string(totals[row]));
    }
    return totals;
}

// IncludedRows of every loaded target; they must list the same functions. Only the first is
// sorted while the others list the same names as it; a target that does not is sorted too, for
// CheckSameFunctions to say where they first differ.
std::vector<std::vector<Entry>> SameIncludedRows(const Targets& targets, const std::vector<int>& loaded) {
    std::vector<std::vector<Entry>> included(kTargetCount);
    if (loaded.empty()) {
        return included;
    }
    const int first = loaded.front();
    included[first] = IncludedRows(targets[first].table);
    const TextIndex positions = FirstPositions(included[first]);
    bool same = true;
    for (const int t : loaded) {
        if (t == first) {
            continue;
        }
        std::optional<std::vector<Entry>> entries =
            IncludedRowsLike(targets[t].table, included[first], positions);
        same = same && entries.has_value();
        included[t] = entries ? std::move(*entries) : IncludedRows(targets[t].table);
    }
    if (!same) {
        CheckSameFunctions(included, loaded);
    }
    return included;
}

}  // namespace

void CalculateBlended(Workspace& workspace, const TextLocale& locale) {
    MarkStarted(workspace, Result::Blended);
    Table& blended = workspace.rankings.blended;
    blended.clearAll();
    blended.setRowCount(1);
    blended.setColCount(kTotalCol + 1);

    std::vector<int> loaded;
    for (int t = 0; t < kTargetCount; ++t) {
        if (IsLoaded(workspace.targets[t].table)) {
            loaded.push_back(t);
        }
    }
    const std::vector<std::vector<Entry>> included = SameIncludedRows(workspace.targets, loaded);
    std::vector<std::vector<int32_t>> values;
    for (int t : loaded) {
        const std::vector<int32_t> scaled =
            NamingTable(kTargets[t].caption, [&] { return ScaledFigures(workspace.targets[t].table); });
        if (t == loaded.front()) {
            WriteNames(blended, included[t]);
        }
        values.push_back(WriteValues(blended, t + 1, included[t], scaled));
    }

    const std::vector<int32_t> totals = NamingTable("Blended", [&] { return WriteTotals(blended, values); });
    const bool largerIsBetter = LargerIsBetter(workspace.challenge);
    SortRowsByInteger(blended, totals, largerIsBetter ? Order::Descending : Order::Ascending);
    SetColumnWidths(blended, 160, 70);
    workspace.rankings.blendedSpeedUpOverRtl.clear();
    workspace.rankings.blendedSpeedUpOverRtl =
        SpeedUpOverRtl(blended, kTotalCol, largerIsBetter, locale.decimalSeparator());
    MarkComputed(workspace, Result::Blended);
}

}  // namespace tallyforge
