// SPDX-License-Identifier: MIT
#include "scoring/blended.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <exception>
#include <optional>
#include <span>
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

// Rows of a target table that take part in the ranking, by row number.
using Rows = std::vector<int>;

bool IsLoaded(const Table& target) {
    return !target.name(0).empty();
}

int BenchmarkCol(const Table& target) {
    return target.colCount() - 1;
}

std::string_view NameAt(const Table& target, int row) {
    return target.name(row);
}

// The rows whose name does not contain "SSE3", in file order.
Rows UnsortedIncludedRows(const Table& target) {
    Rows rows;
    rows.reserve(static_cast<size_t>(target.rowCount()));
    for (int row = 0; row < target.rowCount(); ++row) {
        if (!Contains(NameAt(target, row), "SSE3")) {
            rows.push_back(row);
        }
    }
    return rows;
}

std::vector<std::string_view> NamesOf(const Table& target, std::span<const int> rows) {
    std::vector<std::string_view> names(rows.size());
    std::transform(rows.begin(), rows.end(), names.begin(), [&](int row) { return NameAt(target, row); });
    return names;
}

// A target's included rows with their names, in the same order.
struct NamedRows {
    Rows rows;
    std::vector<std::string_view> names;
};

// A target's included rows: its UnsortedIncludedRows ordered by name, descending byte-wise;
// equal names keep their file order.
NamedRows IncludedRows(const Table& target, const Rows& unsorted) {
    const std::vector<std::string_view> names = NamesOf(target, unsorted);
    const std::vector<int> order = OrderByText(names, Order::Descending);
    NamedRows sorted{Rows(order.size()), std::vector<std::string_view>(order.size())};
    for (size_t i = 0; i < order.size(); ++i) {
        sorted.rows[i] = unsorted[order[i]];
        sorted.names[i] = names[order[i]];
    }
    return sorted;
}

// Where each name first stands in a target's included rows; the others follow it.
TextIndex FirstPositions(const std::vector<std::string_view>& names) {
    TextIndex positions(names.size());
    positions.insertAll(names);
    return positions;
}

// The included rows of a target that lists the same names as `sorted`, the included rows of
// another, without sorting: each row goes where its name stands there. Nothing when the names
// are not the same.
std::optional<Rows> IncludedRowsLike(const Table& target, const Rows& unsorted, const NamedRows& sorted,
                                     const TextIndex& positions) {
    if (unsorted.size() != sorted.rows.size()) {
        return std::nullopt;
    }
    // The names are looked up a block at a time, so that their views stay few.
    constexpr size_t kBlock = size_t{1} << 16;
    Rows rows(unsorted.size());
    std::vector<int> taken(unsorted.size(), 0);
    for (size_t begin = 0; begin < unsorted.size(); begin += kBlock) {
        const std::span<const int> block =
            std::span<const int>(unsorted).subspan(begin, std::min(kBlock, unsorted.size() - begin));
        const std::vector<std::string_view> names = NamesOf(target, block);
        const std::vector<int> firsts = positions.findAll(names);
        for (size_t i = 0; i < block.size(); ++i) {
            const int at = firsts[i] < 0 ? -1 : firsts[i] + taken[firsts[i]]++;
            // The first of a name is the one the index found.
            if (at < 0 || static_cast<size_t>(at) >= rows.size() ||
                (at != firsts[i] && sorted.names[at] != names[i])) {
                return std::nullopt;
            }
            rows[at] = block[i];
        }
    }
    return rows;
}

// Every loaded target must list the same functions, a repeated name as often on each. Walks
// the name lists in step; where they first differ, the greatest name at hand is the first
// one that some target lacks.
void CheckSameFunctions(const Targets& targets, const std::vector<Rows>& included,
                        const std::vector<int>& loaded) {
    std::vector<size_t> next(included.size(), 0);
    const auto nameAt = [&](int t) { return NameAt(targets[t].table, included[t][next[t]]); };
    for (;;) {
        std::optional<std::string_view> greatest;
        for (int t : loaded) {
            if (next[t] < included[t].size() && (!greatest || CompareBytes(nameAt(t), *greatest) > 0)) {
                greatest = nameAt(t);
            }
        }
        if (!greatest) {
            return;
        }
        for (int t : loaded) {
            if (next[t] == included[t].size() || nameAt(t) != *greatest) {
                Error missing("Function " + Excerpt(*greatest) + " has no result on " +
                              std::string(kTargets[t].caption));
                missing.setWhere(targets[t].file);
                throw missing;
            }
        }
        for (int t : loaded) {
            ++next[t];
        }
    }
}

// The included rows of every loaded target, none for the others, and the names of the first
// loaded target's, those of the blended rows.
struct Included {
    std::vector<Rows> rows;
    std::vector<std::string_view> names;
};

// The included rows of every loaded target; they must list the same functions. Only the first
// target's are sorted while the others list the same names as it; a target that does not is
// sorted too, for CheckSameFunctions to say where they first differ.
Included SameIncludedRows(const Targets& targets, const std::vector<int>& loaded) {
    Included included{std::vector<Rows>(kTargetCount), {}};
    if (loaded.empty()) {
        return included;
    }
    const Table& first = targets[loaded.front()].table;
    NamedRows sorted = IncludedRows(first, UnsortedIncludedRows(first));
    const TextIndex positions = FirstPositions(sorted.names);
    std::vector<char> same(kTargetCount, 1);
    ParallelFor(loaded.size() - 1, [&](size_t i) {
        const int t = loaded[i + 1];
        const Rows unsorted = UnsortedIncludedRows(targets[t].table);
        std::optional<Rows> rows = IncludedRowsLike(targets[t].table, unsorted, sorted, positions);
        same[t] = rows.has_value();
        included.rows[t] = rows ? std::move(*rows) : IncludedRows(targets[t].table, unsorted).rows;
    });
    included.rows[loaded.front()] = std::move(sorted.rows);
    included.names = std::move(sorted.names);
    if (std::count(same.begin(), same.end(), 0) > 0) {
        CheckSameFunctions(targets, included.rows, loaded);
    }
    return included;
}

// The figures of the included rows scaled so that row 0 scores 1000, indexed by file row.
std::vector<int32_t> ScaledFigures(const Table& target) {
    const int col = BenchmarkCol(target);
    const double factor = NamingPlace(FunctionAt(target, 0), [&] {
        return static_cast<double>(Divide(kScale, StrToInt(target.cell(col, 0))));
    });
    // Ranges of rows on threads; of rows that fail, the first throws.
    const auto rows = static_cast<size_t>(target.rowCount());
    std::vector<int32_t> scaled;
    ParallelFillInOrder(scaled, rows, FillRanges(rows), [&](size_t, size_t i) {
        const int row = static_cast<int>(i);
        if (Contains(NameAt(target, row), "SSE3")) {
            return 0;
        }
        return NamingPlace(FunctionAt(target, row), [&] {
            return RoundToInt32(static_cast<long double>(StrToInt(target.cell(col, row))) * factor);
        });
    });
    return scaled;
}

// A target's scaled figures in the order of its included rows, which is that of the blended
// rows, or what working them out threw.
struct ValuesOrFailed {
    std::vector<int32_t> values;
    std::exception_ptr failure;
};

ValuesOrFailed ValuesInRowOrder(const Targets& targets, int t, const Rows& included) {
    ValuesOrFailed values;
    try {
        const std::vector<int32_t> scaled =
            NamingTable(kTargets[t].caption, [&] { return ScaledFigures(targets[t].table); });
        values.values.resize(included.size());
        std::transform(included.begin(), included.end(), values.values.begin(),
                       [&](int row) { return scaled[row]; });
    } catch (...) {
        values.failure = std::current_exception();
    }
    return values;
}

// The loaded targets' values in the order of the blended rows, column by column, up to the
// first target whose figures failed, and what that one threw.
struct RowValues {
    std::vector<int> columns;
    std::vector<std::vector<int32_t>> values;
    std::exception_ptr failure;
};

// Each target's values worked out on its own, for the values of the targets before a failing
// one to be written first. The included rows of all but the first target are let go once used.
RowValues ValuesOf(const Targets& targets, const std::vector<int>& loaded, std::vector<Rows>& included) {
    std::vector<ValuesOrFailed> each(loaded.size());
    ParallelFor(loaded.size(), [&](size_t i) {
        each[i] = ValuesInRowOrder(targets, loaded[i], included[loaded[i]]);
        if (i > 0) {
            Rows().swap(included[loaded[i]]);
        }
    });
    RowValues rows;
    for (size_t i = 0; i < loaded.size() && !rows.failure; ++i) {
        rows.failure = each[i].failure;
        if (!rows.failure) {
            rows.columns.push_back(loaded[i] + 1);
            rows.values.push_back(std::move(each[i].values));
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

Totals TotalsOf(size_t rowCount, const std::vector<std::string_view>& names,
                const std::vector<std::vector<int32_t>>& values) {
    Totals totals;
    try {
        NamingTable("Blended", [&] {
            for (size_t row = 0; row < rowCount; ++row) {
                // The row's name, as the blended table shows it once written.
                const auto function = [&] {
                    return "function " + Excerpt(row < names.size() ? names[row] : std::string_view());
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
void WriteRows(Table& blended, const std::vector<std::string_view>& names, const RowValues& rows,
               const std::vector<int32_t>& totals) {
    std::string text;
    std::array<size_t, kTotalCol + 2> ends{};
    const auto appendNumber = [&text](int32_t number) {
        char digits[12];
        const auto [end, error] = std::to_chars(digits, digits + sizeof digits, number);
        text.append(digits, end);
    };
    constexpr size_t kAhead = 8;  // the names lie scattered over the target's text
    // Each name after its length, for names that are not in the block the table uses; the
    // figures are short texts, which the table keeps apart.
    size_t textBytes = 0;
    for (const std::string_view name : names) {
        textBytes += name.size() + 1;
    }
    blended.reserve(kTotalCol + 1, blended.rowCount(), textBytes);
    for (int row = 0; row < blended.rowCount(); ++row) {
        text.clear();
        if (static_cast<size_t>(row) + kAhead < names.size()) {
            __builtin_prefetch(names[row + kAhead].data());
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
        cells[0] = static_cast<size_t>(row) < names.size() ? names[row] : std::string_view();
        for (size_t col = 1; col < cells.size(); ++col) {
            cells[col] = std::string_view(text).substr(ends[col], ends[col + 1] - ends[col]);
        }
        blended.setRowCells(row, cells);
    }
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
    Included included = SameIncludedRows(workspace.targets, loaded);
    // What writing the targets' columns one after the other and then the Totals would leave,
    // also when one of them fails: row by row, at once.
    RowValues rows = ValuesOf(workspace.targets, loaded, included.rows);
    if (included.names.empty()) {
        // Every function is left out: the one row the table keeps has no values, as without targets.
        rows.columns.clear();
        rows.values.clear();
    }
    static const std::vector<std::string_view> kNoNames;
    const std::vector<std::string_view>& names = rows.values.empty() ? kNoNames : included.names;
    if (!rows.values.empty()) {
        blended.setRowCount(static_cast<int>(names.size()));
    }
    const Totals totals =
        rows.failure ? Totals{} : TotalsOf(static_cast<size_t>(blended.rowCount()), names, rows.values);
    // The names stay where the first target's table holds them, when that is a shared block.
    if (!loaded.empty()) {
        blended.useTextOf(workspace.targets[loaded.front()].table);
    }
    WriteRows(blended, names, rows, totals.totals);
    for (const std::exception_ptr& failure : {rows.failure, totals.failure}) {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
    const bool largerIsBetter = LargerIsBetter(workspace.challenge);
    SortRowsByInteger(blended, totals.totals, largerIsBetter ? Order::Descending : Order::Ascending);
    // The size-penalty rankings start from copies of this one, which then hold its names once.
    blended.shareText();
    SetColumnWidths(blended, 160, 70);
    workspace.rankings.blendedSpeedUpOverRtl.clear();
    workspace.rankings.blendedSpeedUpOverRtl =
        SpeedUpOverRtl(blended, kTotalCol, largerIsBetter, locale.decimalSeparator());
    MarkComputed(workspace, Result::Blended);
}

}  // namespace tallyforge
