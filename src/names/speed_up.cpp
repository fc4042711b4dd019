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

// The first row that holds an RTL function, or -1. A large table is searched in blocks on
// threads, each block given up once a block before it has found one.
int FirstRtlRow(const Table& table) {
    constexpr int kBlockRows = 1 << 16;
    const int rows = table.rowCount();
    std::atomic<int> first{rows};
    ParallelFor(static_cast<size_t>((rows + kBlockRows - 1) / kBlockRows), [&](size_t block) {
        const int end = std::min(rows, static_cast<int>(block + 1) * kBlockRows);
        for (int row = static_cast<int>(block) * kBlockRows; row < end && row < first; ++row) {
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
