#include "scoring/blended.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/error.h"
#include "core/numbers.h"
#include "core/parallel.h"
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

std::vector<std::string_view> NamesOf(const std::vector<Entry>& entries) {
    std::vector<std::string_view> names(entries.size());
    std::transform(entries.begin(), entries.end(), names.begin(),
                   [](const Entry& entry) { return entry.name; });
    return names;
}

// The rows whose name does not contain "SSE3", ordered by name, descending byte-wise; equal
// names keep their file order.
std::vector<Entry> IncludedRows(const Table& target) {
    const std::vector<Entry> unsorted = UnsortedIncludedRows(target);
    const std::vector<std::string_view> names = NamesOf(unsorted);
    std::vector<Entry> entries(unsorted.size());
    const std::vector<int> order = OrderByText(names, Order::Descending);
    std::transform(order.begin(), order.end(), entries.begin(), [&](int i) { return unsorted[i]; });
    return entries;
}

// Where each name first stands in a target's IncludedRows; the others follow it.
TextIndex FirstPositions(const std::vector<Entry>& sorted) {
    const std::vector<std::string_view> names = NamesOf(sorted);
    TextIndex positions(sorted.size());
    positions.insertAll(names);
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
    const std::vector<std::string_view> names = NamesOf(unsorted);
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

struct ScaledOrFailed {
    std::vector<int32_t> figures;
    std::exception_ptr failure;
};

// ScaledFigures of the loaded targets, each worked out on its own; a failing one keeps what it
// threw, for the values of the targets before it to be written first.
std::vector<ScaledOrFailed> ScaledFiguresOf(const Targets& targets, const std::vector<int>& loaded) {
    std::vector<ScaledOrFailed> scaled(loaded.size());
    ParallelFor(loaded.size(), [&](size_t i) {
        try {
            scaled[i].figures = NamingTable(kTargets[loaded[i]].caption,
                                            [&] { return ScaledFigures(targets[loaded[i]].table); });
        } catch (...) {
            scaled[i].failure = std::current_exception();
        }
    });
    return scaled;
}

// The loaded targets' values in the order of the blended rows, column by column, up to the
// first target whose figures failed, and what that one threw.
struct RowValues {
    std::vector<int> columns;
    std::vector<std::vector<int32_t>> values;
    std::exception_ptr failure;
};

RowValues ValuesInRowOrder(const std::vector<std::vector<Entry>>& included, const std::vector<int>& loaded,
                           const std::vector<ScaledOrFailed>& scaled) {
    RowValues rows;
    for (size_t i = 0; i < loaded.size() && !rows.failure; ++i) {
        rows.failure = scaled[i].failure;
        if (!rows.failure) {
            const std::vector<Entry>& entries = included[loaded[i]];
            std::vector<int32_t> values(entries.size());
            for (size_t row = 0; row < entries.size(); ++row) {
                values[row] = scaled[i].figures[entries[row].row];
            }
            rows.columns.push_back(loaded[i] + 1);
            rows.values.push_back(std::move(values));
        }
    }
    return rows;
}

// Each row's Total: its targets' values added in column order; up to the row whose sum
// overflows, and what it threw.
struct Totals {
    std::vector<int32_t> totals;
    std::exception_ptr failure;
};

Totals TotalsOf(size_t rowCount, const std::vector<Entry>& names,
                const std::vector<std::vector<int32_t>>& values) {
    Totals totals;
    try {
        NamingTable("Blended", [&] {
            for (size_t row = 0; row < rowCount; ++row) {
                // The row's name, as the blended table shows it once written.
                const auto function = [&] {
                    return "function " + Excerpt(row < names.size() ? names[row].name : std::string_view());
                };
                int32_t total = 0;
                for (const std::vector<int32_t>& target : values) {
                    total = NamingPlace(function, [&] { return CheckedAdd(total, target[row]); });
                }
                totals.totals.push_back(total);
            }
        });
    } catch (...) {
        totals.failure = std::current_exception();
    }
    return totals;
}

// Writes each row whole: the name, the values and, where there is one, the Total; the columns
// of targets without values stay empty.
void WriteRows(Table& blended, const std::vector<Entry>& names, const RowValues& rows,
               const std::vector<int32_t>& totals) {
    std::string text;
    std::array<size_t, kTotalCol + 2> ends{};
    const auto appendNumber = [&text](int32_t number) {
        char digits[12];
        const auto [end, error] = std::to_chars(digits, digits + sizeof digits, number);
        text.append(digits, end);
    };
    constexpr size_t kAhead = 8;  // the names lie scattered over the target's text
    // About a name and seven short numbers a row.
    const size_t rowBytes = (names.empty() ? 0 : names.front().name.size()) + 7 * 6;
    blended.reserve(kTotalCol + 1, blended.rowCount(), rowBytes * static_cast<size_t>(blended.rowCount()));
    for (int row = 0; row < blended.rowCount(); ++row) {
        text.clear();
        if (static_cast<size_t>(row) + kAhead < names.size()) {
            __builtin_prefetch(names[row + kAhead].name.data());
        }
        if (static_cast<size_t>(row) < names.size()) {
            text += names[row].name;
        }
        ends[1] = text.size();
        for (int col = 1, next = 0; col < kTotalCol; ++col) {
            if (next < static_cast<int>(rows.columns.size()) && rows.columns[next] == col) {
                appendNumber(rows.values[next++][row]);
            }
            ends[col + 1] = text.size();
        }
        if (static_cast<size_t>(row) < totals.size()) {
            appendNumber(totals[row]);
        }
        ends[kTotalCol + 1] = text.size();
        std::array<std::string_view, kTotalCol + 1> cells;
        for (size_t col = 0; col < cells.size(); ++col) {
            cells[col] = std::string_view(text).substr(ends[col], ends[col + 1] - ends[col]);
        }
        blended.setRowCells(row, cells);
    }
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
    std::vector<char> same(kTargetCount, 1);
    ParallelFor(loaded.size() - 1, [&](size_t i) {
        const int t = loaded[i + 1];
        std::optional<std::vector<Entry>> entries =
            IncludedRowsLike(targets[t].table, included[first], positions);
        same[t] = entries.has_value();
        included[t] = entries ? std::move(*entries) : IncludedRows(targets[t].table);
    });
    if (std::count(same.begin(), same.end(), 0) > 0) {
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
    // What writing the targets' columns one after the other and then the Totals would leave,
    // also when one of them fails: row by row, at once.
    const RowValues rows = ValuesInRowOrder(included, loaded, ScaledFiguresOf(workspace.targets, loaded));
    static const std::vector<Entry> kNoNames;
    const std::vector<Entry>& names = rows.values.empty() ? kNoNames : included[loaded.front()];
    if (!rows.values.empty()) {
        blended.setRowCount(static_cast<int>(names.size()));
    }
    const Totals totals =
        rows.failure ? Totals{} : TotalsOf(static_cast<size_t>(blended.rowCount()), names, rows.values);
    WriteRows(blended, names, rows, totals.totals);
    for (const std::exception_ptr& failure : {rows.failure, totals.failure}) {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
    const bool largerIsBetter = LargerIsBetter(workspace.challenge);
    SortRowsByInteger(blended, totals.totals, largerIsBetter ? Order::Descending : Order::Ascending);
    SetColumnWidths(blended, 160, 70);
    workspace.rankings.blendedSpeedUpOverRtl.clear();
    workspace.rankings.blendedSpeedUpOverRtl =
        SpeedUpOverRtl(blended, kTotalCol, largerIsBetter, locale.decimalSeparator());
    MarkComputed(workspace, Result::Blended);
}

}  // namespace tallyforge
