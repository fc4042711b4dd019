// SPDX-License-Identifier: MIT
#include "names/speed_up.h"

#include <cstdint>

#include "core/error.h"
#include "core/numbers.h"
#include "names/function_names.h"

namespace tallyforge {

namespace {

int32_t FigureOf(const Table& table, int figureCol, int row) {
    return NamingPlace(FunctionAt(table, row), [&] { return StrToInt(table.cell(figureCol, row)); });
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
    for (int row = 0; row < table.rowCount(); ++row) {
        if (IsRtlFunction(table.name(row))) {
            const int32_t rtl = FigureOf(table, figureCol, row);
            // A failed division names the function whose figure it divided by.
            const int divisorRow = largerIsBetter ? row : 0;
            const double speedUp = NamingPlace(FunctionAt(table, divisorRow), [&] {
                return static_cast<double>(largerIsBetter ? Divide(best, rtl) : Divide(rtl, best));
            });
            return FormatFixed(speedUp, 7, decimalSeparator);
        }
    }
    return {};
}

}  // namespace tallyforge
