// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string_view>

namespace tallyforge {

// A cell text that is a number in a form the program writes numbers in, so that a workbook can
// store the number with a format that shows exactly that text again.
struct CellNumber {
    static constexpr int kMaxDigits = 15;  // what a spreadsheet shows of a double exactly

    double value = 0;
    int decimals = 0;  // 0 for an integer
};

// An integer within 32 bits (an optional minus, digits, no leading zero, no "-0") or a
// fixed-point ratio (the same integer part, `decimalSeparator` and at least two decimals, not
// a negative zero), of at most kMaxDigits digits. Any other text is none: blanks, a plus sign,
// an exponent, leading zeros or the other separator keep a text a text.
std::optional<CellNumber> ReadCellNumber(std::string_view text, char decimalSeparator);

}  // namespace tallyforge
