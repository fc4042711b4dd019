// SPDX-License-Identifier: MIT
#include "spreadsheet/cell_number.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <limits>

namespace tallyforge {

namespace {

// Decides whether a cell text is a number that can be shown again unchanged, and reads it if so.
// The shape is checked first by counting digit runs, then the text is copied with a point as
// separator and converted, and the value is checked last.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The length of the run of digits at the start of `text`.
size_t DigitRun(std::string_view text) {
    size_t length = 0;
    while (length < text.size() && IsDigit(text[length])) {
        ++length;
    }
    return length;
}

bool FitsInt32(double value) {
    return value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
}

}  // namespace

std::optional<CellNumber> ReadCellNumber(std::string_view text, char decimalSeparator) {
    const bool negative = !text.empty() && text.front() == '-';
    const std::string_view unsignedPart = text.substr(negative ? 1 : 0);
    const size_t integerDigits = DigitRun(unsignedPart);
    // Lets "0" and "0.50" pass, but not "007", ".5" or a lone minus.
    if (integerDigits == 0 || (integerDigits > 1 && unsignedPart.front() == '0')) {
        return std::nullopt;
    }
    size_t decimals = 0;
    if (integerDigits < unsignedPart.size()) {
        if (unsignedPart[integerDigits] != decimalSeparator) {
            return std::nullopt;
        }
        decimals = DigitRun(unsignedPart.substr(integerDigits + 1));
        // The second test refuses anything after the decimals, as in "1.50x".
        if (decimals < 2 || integerDigits + 1 + decimals != unsignedPart.size()) {
            return std::nullopt;
        }
    }
    // Must precede the copy below: a sign, 15 digits and a separator are 17 characters, just what
    // the buffer holds.
    if (integerDigits + decimals > CellNumber::kMaxDigits) {
        return std::nullopt;
    }
    // from_chars reads the C locale's point whatever the process's locale is.
    std::array<char, CellNumber::kMaxDigits + 2> plain{};
    text.copy(plain.data(), text.size());
    if (decimals > 0) {
        // In "-1,25" the separator is at 5 - 2 - 1 = 2.
        plain[text.size() - decimals - 1] = '.';
    }
    CellNumber number;
    number.decimals = static_cast<int>(decimals);
    std::from_chars(plain.data(), plain.data() + text.size(), number.value);
    const bool negativeZero = negative && number.value == 0;
    // The 32-bit range binds integers only: 3000000000 stays text, while the same value with two
    // decimals is a number.
    if (negativeZero || (decimals == 0 && !FitsInt32(number.value))) {
        return std::nullopt;
    }
    return number;
}

}  // namespace tallyforge
