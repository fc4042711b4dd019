// SPDX-License-Identifier: MIT
#include "core/error.h"

#include <gtest/gtest.h>

namespace tallyforge {
namespace {

// Checks how an error message is held and shown. The shown form gains a full stop when its last
// character sorts above '.' (0x2E), as letters, digits and ':' do; a quote (0x27), a dash (0x2D),
// a full stop and an empty message leave it unchanged.
TEST(ErrorTest, DisplayMessageAddsAFullStopAfterCharactersAboveIt) {
    struct Case {
        std::string message;
        std::string shown;
    };
    const Case cases[] = {
        {"Integer overflow", "Integer overflow."},
        {"Function name is '", "Function name is '"},
        {"Unknown benchmark file found: /a/Move_1.3_Benchmark_Dothan.txt",
         "Unknown benchmark file found: /a/Move_1.3_Benchmark_Dothan.txt."},
        {"Ends with a colon:", "Ends with a colon:."},
        {"Ends with a digit 7", "Ends with a digit 7."},
        {"Already ends.", "Already ends."},
        {"Ends with a dash -", "Ends with a dash -"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(DisplayMessage(c.message), c.shown);
    }
}

TEST(ErrorTest, KeepsAMessageWithANulByteWhole) {
    // The length is passed because a plain C string would end at the NUL, after "'1". The literal
    // is split there, as "\02" would be read as one octal escape.
    const std::string message(
        "'1\0"
        "2' is not a valid integer value",
        32);
    EXPECT_EQ(Error(message).message(), message);
}

}  // namespace
}  // namespace tallyforge
