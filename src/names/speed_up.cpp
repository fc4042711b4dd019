// SPDX-License-Identifier: MIT
#include "names/speed_up.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "core/error.h"
#include "core/numbers.h"
#include "core/parallel.h"
#include "names/function_names.h"

namespace tallyforge {

namespace {

int32_t FigureOf(const Table& table, int figureCol, int row) {
    return NamingPlace(FunctionAt(table, row), [&] { return StrToInt(table.cell(figureCol, row)); });
}

// The first row that holds an RTL function, or -1. A large table is searched in ranges on
// threads, each range given up once a range before it has found one.
int FirstRtlRow(const Table& table) {
    const int rows = table.rowCount();
    std::atomic<int> first{rows};
    const auto count = static_cast<size_t>(rows);
    ParallelForRanges(count, FillRanges(count), [&](size_t, size_t begin, size_t end) {
        for (auto row = static_cast<int>(begin); row < static_cast<int>(end) && row < first; ++row) {
            if (IsRtlFunction(table.name(row))) {
                // The lowest row found wins.
                int found = first;
                while (row < found && !first.compare_exchange_weak(found, row)) {
                }
                return;
            }
        }
    });
    return first < rows ? first.load() : -1;
}

}  // namespace

bool LargerIsBetter(const Challenge& challenge) {
    return challenge.name == "Move";
}

std::string SpeedUpOverRtl(const Table& table, int figureCol, bool largerIsBetter, char decimalSeparator) {
    if (table.cell(figureCol, 0).empty()) {
        return {};
    }
    const int32_t best = FigureOf(table, figureCol, 0);
    const int row = FirstRtlRow(table);
    if (row < 0) {
        return {};
    }
    const int32_t rtl = FigureOf(table, figureCol, row);
    // A failed division names the function whose figure it divided by.
    const int divisorRow = largerIsBetter ? row : 0;
    const double speedUp = NamingPlace(FunctionAt(table, divisorRow), [&] {
        return static_cast<double>(largerIsBetter ? Divide(best, rtl) : Divide(rtl, best));
    });
    return FormatFixed(speedUp, 7, decimalSeparator);
}

}  // namespace tallyforge
