// SPDX-License-Identifier: MIT
#include "core/numbers.h"

#include <limits>

#include <gtest/gtest.h>

#include "support/test_files.h"

namespace tallyforge {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// Blanks may stand in front only, both ends of the 32-bit range are included, and leading zeros do
// not switch to octal: "007" is 7.
TEST(NumbersTest, StrToIntAcceptsBlanksSignAndDigitsWithin32Bits) {
    struct Case {
        std::string_view text;
        int32_t value;
    };
    const Case cases[] = {
        {"0", 0},  {"1234", 1234},       {"  42", 42},          {"-17", -17},
        {"+5", 5}, {"2147483647", kMax}, {"-2147483648", kMin}, {"007", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StrToInt(c.text), c.value);
    }
}

TEST(NumbersTest, StrToIntRejectsEverythingElseWithTheText) {
    // Blanks alone, a blank behind the digits, a tab, a fraction, an exponent and a sign without
    // digits are all refused. 2147483648 and -2147483649 lie one past either end of the range, and
    // the text of twenty nines would not fit in 64 bits either.
    for (std::string_view text : {"", " ", "12 ", "1.5", "12.50", "abc", "-", "2147483648", "-2147483649",
                                  "99999999999999999999", "1e3", "\t1"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW_MSG(StrToInt(text), std::string("'").append(text) + "' is not a valid integer value");
    }
    // The message keeps a NUL, and quotes no more than the first 200 bytes of a long text.
    using namespace std::string_literals;
    // An octal escape takes three digits at most, so this is '1', a NUL and '2'. The s suffix
    // keeps all three characters; without it the text would end at the NUL.
    EXPECT_THROW_MSG(StrToInt("1\0002"s), "'1\0002' is not a valid integer value"s);
    const std::string tenMegabytes(10'000'000, '7');
    EXPECT_THROW_MSG(StrToInt(tenMegabytes),
                     "'" + std::string(200, '7') + "...' is not a valid integer value");
}

TEST(NumbersTest, CheckedArithmeticThrowsOnOverflow) {
    EXPECT_EQ(CheckedAdd(kMax - 1, 1), kMax);
    EXPECT_EQ(CheckedSub(kMin + 1, 1), kMin);
    // The product is exactly -2^31, the lowest value, so it still fits. The same factors without
    // the sign give 2^31, one more than kMax, and must throw.
    EXPECT_EQ(CheckedMul(-65536, 32768), kMin);
    EXPECT_THROW_MSG(CheckedAdd(kMax, 1), "Integer overflow");
    EXPECT_THROW_MSG(CheckedSub(kMin, 1), "Integer overflow");
    EXPECT_THROW_MSG(CheckedMul(65536, 32768), "Integer overflow");
    // The range has one more negative value than positive ones, so negating kMin gives 2^31 and
    // overflows.
    EXPECT_THROW_MSG(CheckedMul(kMin, -1), "Integer overflow");
}

TEST(NumbersTest, RoundToInt32RoundsHalvesToEven) {
    struct Case {
        long double value;
        int32_t rounded;
    };
    // A half goes to the even neighbour, whichever side that is: 62.5 down to 62, but 187.5 up to
    // 188. Anything off the half, such as 2.5001, goes to the nearest number.
    const Case cases[] = {
        {0.5L, 0},
        {1.5L, 2},
        {2.5L, 2},
        {-2.5L, -2},
        {-3.5L, -4},
        {62.5L, 62},
        {187.5L, 188},
        {2.4999L, 2},
        {2.5001L, 3},
        {2147483647.4L, kMax},
        {-2147483648.0L, kMin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.value));
        EXPECT_EQ(RoundToInt32(c.value), c.rounded);
    }
    // This half lies between 2147483647 and the even 2147483648, so it rounds up and out of range,
    // while 2147483647.4 in the table above still rounds down to kMax.
    EXPECT_THROW_MSG(RoundToInt32(2147483647.5L), "Range check error");
    EXPECT_THROW_MSG(RoundToInt32(-2147483649.0L), "Range check error");
}

TEST(NumbersTest, DivideNamesBothZeroDivisorErrors) {
    EXPECT_DOUBLE_EQ(static_cast<double>(Divide(5, 2)), 2.5);
    // The sign of the dividend makes no difference to the message; only zero divided by zero has
    // one of its own.
    EXPECT_THROW_MSG(Divide(1, 0), "Floating point division by zero");
    EXPECT_THROW_MSG(Divide(-1, 0), "Floating point division by zero");
    EXPECT_THROW_MSG(Divide(0, 0), "Invalid floating point operation");
}

TEST(NumbersTest, FormatFixedRoundsToSignificantDigitsThenTwoDecimals) {
    struct Case {
        long double value;
        int precision;
        char separator;
        std::string_view text;
    };
    // The precision limits the significant digits first: with 7 of them 123456.789 becomes
    // 123456.8 and is then written as 123456.80, while 9 digits keep both decimals of 1234567.89.
    // Halves go away from zero here, unlike in RoundToInt32: 1.125 gives 1.13. A negative value
    // that rounds to zero loses its sign, and 12345678.9 has more whole digits than the precision
    // of 7, so it takes the exponent form.
    const Case cases[] = {
        {2.0L, 7, '.', "2.00"},
        {2.5L, 7, '.', "2.50"},
        {1.0L, 7, '.', "1.00"},
        {10.0L, 7, '.', "10.00"},
        {1.23456L, 7, '.', "1.23"},
        {1.235L, 7, '.', "1.24"},
        {1.125L, 7, '.', "1.13"},
        {0.996L, 7, '.', "1.00"},
        {0.004L, 7, '.', "0.00"},
        {0.0L, 7, '.', "0.00"},
        {-1.5L, 7, '.', "-1.50"},
        {-0.001L, 7, '.', "0.00"},
        {2.0L / 3.0L, 7, ',', "0,67"},
        {123456.789L, 7, '.', "123456.80"},
        {1234567.89L, 7, '.', "1234568.00"},
        {99999.999L, 7, '.', "100000.00"},
        {1234567.891L, 9, '.', "1234567.89"},
        {12345678.9L, 7, '.', "1.234568E+007"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatFixed(c.value, c.precision, c.separator), c.text);
    }
}

}  // namespace
}  // namespace tallyforge
