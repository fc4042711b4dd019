#include "names/speed_up.h"

#include <cstdint>

#include "core/numbers.h"
#include "names/function_names.h"

namespace tallyforge {

bool LargerIsBetter(const Challenge& challenge) {
    return challenge.name == "Move";
}

std::string SpeedUpOverRtl(const Table& table, int figureCol, bool largerIsBetter, char decimalSeparator) {
    if (table.cell(figureCol, 0).empty()) {
        return {};
    }
    const int32_t best = StrToInt(table.cell(figureCol, 0));
    for (int row = 0; row < table.rowCount(); ++row) {
        if (IsRtlFunction(table.cell(0, row))) {
            const int32_t rtl = StrToInt(table.cell(figureCol, row));
            const double speedUp =
                static_cast<double>(largerIsBetter ? Divide(best, rtl) : Divide(rtl, best));
            return FormatFixed(speedUp, 7, decimalSeparator);
        }
    }
    return {};
}

}  // namespace tallyforge
