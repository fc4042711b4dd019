// SPDX-License-Identifier: MIT
#include "core/numbers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>

#include "core/error.h"
#include "core/text.h"

namespace tallyforge {

namespace {

// Converts, rounds, divides and formats numbers, throwing Error where text is not an integer or a
// result does not fit. The checked operations compute in 64 bits and share one range check.
// FormatFixed takes one of two paths: RoundedUnits gives a string of digits into which the
// separator is set, while Scientific takes values with too many integer digits, before or after
// rounding.
[[noreturn]] void ThrowOverflow() {
    throw Error("Integer overflow");
}

int32_t ToInt32OrOverflow(int64_t value) {
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
        ThrowOverflow();
    }
    return static_cast<int32_t>(value);
}

// Rounds the decimal digits of |value| half away from zero to an integer count of
// 10^-decimals units and returns that count's digits ("0" for nothing).
std::string RoundedUnits(long double magnitude, int decimals) {
    char buffer[64];
    // Only the digits and the exponent are read back, so the decimal point of the locale does not
    // matter.
    std::snprintf(buffer, sizeof buffer, "%.35Le", magnitude);
    std::string digits;
    int exponent = 0;
    for (const char* p = buffer; *p != '\0'; ++p) {
        if (*p >= '0' && *p <= '9') {
            digits += *p;
        } else if (*p == 'e') {
            exponent = std::atoi(p + 1);
            break;
        }
    }
    // Of 0.125 with 2 decimals, printed as 1.25e-01, -1 + 1 + 2 = 2 digits are kept, "12", and the
    // 5 after them rounds the result to "13".
    const int kept = exponent + 1 + decimals;
    if (kept <= 0) {
        // With kept at 0 the first digit counts tenths of a unit and decides alone: 0.007 with 2
        // decimals gives "1". Below 0 the value is under a tenth of a unit.
        return (kept == 0 && digits[0] >= '5') ? "1" : "0";
    }
    std::string units = digits.substr(0, kept);
    if (digits[kept] >= '5') {
        int i = kept - 1;
        while (i >= 0 && units[i] == '9') {
            units[i--] = '0';
        }
        // All digits were nines: 9.998 with 2 decimals goes from "999" to "000" to "1000", one
        // digit longer than kept.
        if (i < 0) {
            units.insert(units.begin(), '1');
        } else {
            ++units[i];
        }
    }
    return units;
}

std::string Scientific(long double value, int precision, char decimalSeparator) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*LE", precision - 1, value);
    std::string text = buffer;
    const auto e = text.find('E');
    std::string mantissa = text.substr(0, e);
    const char sign = text[e + 1];
    std::string exponent = text.substr(e + 2);
    // The exponent has at least three digits here, so E+07 becomes E+007.
    while (exponent.size() < 3) {
        exponent.insert(exponent.begin(), '0');
    }
    // printf writes the C library's own decimal point, which follows the process's locale.
    if (const auto point = mantissa.find_first_not_of("+-0123456789"); point != std::string::npos) {
        mantissa[point] = decimalSeparator;
    }
    return mantissa + 'E' + sign + exponent;
}

int IntegerDigits(long double magnitude) {
    // Values below 1 have no integer digits, which also keeps 0 away from log10. 1234.5 gives 3 +
    // 1 = 4.
    return magnitude < 1.0L ? 0 : static_cast<int>(std::floor(std::log10(magnitude))) + 1;
}

}  // namespace

int32_t StrToInt(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int64_t value = 0;
    const size_t firstDigit = i;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') {
            break;
        }
        value = value * 10 + (c - '0');
        // Stops long input before value can overflow; i stays on this digit, so the check below
        // rejects the text. 2^31 itself may pass, since -2147483648 is valid.
        if (value > int64_t{1} << 31) {
            break;
        }
    }
    const int64_t signedValue = negative ? -value : value;
    if (i != text.size() || i == firstDigit || signedValue < std::numeric_limits<int32_t>::min() ||
        signedValue > std::numeric_limits<int32_t>::max()) {
        throw Error("'" + Excerpt(text) + "' is not a valid integer value");
    }
    return static_cast<int32_t>(signedValue);
}

int32_t StrToInt(const CellText& text) {
    if (const std::optional<uint32_t> number = text.number()) {
        return static_cast<int32_t>(*number);  // below 2^30
    }
    return StrToInt(text.view());
}

int32_t CheckedAdd(int32_t a, int32_t b) {
    // Widening one operand first makes the whole operation 64-bit; even the largest product in
    // CheckedMul, 2^62, fits.
    return ToInt32OrOverflow(int64_t{a} + b);
}
int32_t CheckedSub(int32_t a, int32_t b) {
    return ToInt32OrOverflow(int64_t{a} - b);
}
int32_t CheckedMul(int32_t a, int32_t b) {
    return ToInt32OrOverflow(int64_t{a} * b);
}

int32_t RoundToInt32(long double value) {
    long double rounded = std::floor(value);
    const long double fraction = value - rounded;
    // The fraction counts up from the floor for negative values too: -2.5 gives -3 and 0.5, and
    // the odd -3 moves up to -2, while 2.5 stays at 2.
    if (fraction > 0.5L || (fraction == 0.5L && std::fmod(rounded, 2.0L) != 0.0L)) {
        rounded += 1.0L;
    }
    // The negated test also catches NaN, which fails both comparisons.
    if (!(rounded >= std::numeric_limits<int32_t>::min() && rounded <= std::numeric_limits<int32_t>::max())) {
        throw Error("Range check error");
    }
    return static_cast<int32_t>(rounded);
}

long double Divide(long double dividend, long double divisor) {
    if (divisor == 0.0L) {
        if (dividend == 0.0L || std::isnan(dividend)) {
            throw Error("Invalid floating point operation");
        }
        throw Error("Floating point division by zero");
    }
    return dividend / divisor;
}

std::string FormatFixed(long double value, int precision, char decimalSeparator) {
    if (std::isnan(value)) {
        return "NAN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-INF" : "INF";
    }
    const long double magnitude = std::fabs(value);
    const int integerDigits = IntegerDigits(magnitude);
    if (integerDigits > precision) {
        return Scientific(value, precision, decimalSeparator);
    }
    // Integer digits use up the precision first: 123456.78 at precision 7 leaves one decimal,
    // giving the units "1234568" and, zero-filled below, "123456.80".
    const int decimals = std::min(2, precision - integerDigits);
    std::string units = RoundedUnits(magnitude, decimals);
    // Rounding can add an integer digit: 9999999.6 at precision 7 becomes "10000000", which is 8
    // digits.
    if (static_cast<int>(units.size()) - decimals > precision) {
        return Scientific(value, precision, decimalSeparator);
    }
    if (static_cast<int>(units.size()) <= decimals) {
        // Leaves at least one digit before the separator: the units "5" with 2 decimals become
        // "005", then 0.05.
        units.insert(0, decimals + 1 - units.size(), '0');
    }
    std::string text = units.substr(0, units.size() - decimals);
    text += decimalSeparator;
    text += units.substr(units.size() - decimals);
    text.append(2 - decimals, '0');
    // A negative value that rounds to nothing, such as -0.001, is written without its sign.
    const bool isZero = units.find_first_not_of('0') == std::string::npos;
    return (value < 0 && !isZero) ? '-' + text : text;
}

}  // namespace tallyforge
