// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/cell_text.h"

namespace tallyforge {

// Integer conversion of a cell text: optional leading blanks, an optional sign, decimal
// digits, within 32 bits. Anything else throws "'<text>' is not a valid integer value", quoting
// at most the Excerpt of a long text.
int32_t StrToInt(std::string_view text);
// The same for a cell, whose number, when it keeps one, is read without parsing its text.
int32_t StrToInt(const CellText& text);

// 32-bit signed arithmetic that throws "Integer overflow" instead of wrapping.
int32_t CheckedAdd(int32_t a, int32_t b);
int32_t CheckedSub(int32_t a, int32_t b);
int32_t CheckedMul(int32_t a, int32_t b);

// Rounds to the nearest integer, halves to even; "Range check error" outside 32 bits.
int32_t RoundToInt32(long double value);

// Floating-point division: "Floating point division by zero", and for 0 / 0
// "Invalid floating point operation".
long double Divide(long double dividend, long double divisor);

// Fixed-point text with two decimals after rounding to `precision` significant digits
// (7 for speed-ups, 9 for weights). A value whose integer part has more digits than the
// precision is written in scientific notation, as "1.234568E+007".
std::string FormatFixed(long double value, int precision, char decimalSeparator);

}  // namespace tallyforge
