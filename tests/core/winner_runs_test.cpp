// SPDX-License-Identifier: MIT
#include "core/winner_runs.h"

#include <gtest/gtest.h>

namespace tallyforge {
namespace {

// No runs at all (nullopt) means that the table was not calculated and gives no lines, while an
// empty list still gives the heading. The second run ends at the largest 32-bit int and has
// negative figures, so the numbers must be written whole and with their sign.
TEST(SummaryLinesTest, GiveTheHeadingAndALinePerRunOnceTheTableWasCalculated) {
    const std::string heading = "SizePenalty\tWinnerFunction\tSize\tSpeed\tRelativeSpeed";
    const struct {
        const char* name;
        std::optional<std::vector<WinnerRun>> runs;
        std::vector<std::string> lines;
    } cases[] = {
        {"never calculated", std::nullopt, {}},
        {"calculated, no run ended yet", std::vector<WinnerRun>{}, {heading}},
        {"runs, numbers as integers",
         std::vector<WinnerRun>{{0, 1, "Move_BZS_IA32_1", 300, 2000, 100},
                                {2, 2147483647, "Move_KRT_IA32_2", -1, -2110, 95}},
         {heading, "0-1\tMove_BZS_IA32_1\t300\t2000\t100", "2-2147483647\tMove_KRT_IA32_2\t-1\t-2110\t95"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SummaryLines(c.runs), c.lines);
    }
}

}  // namespace
}  // namespace tallyforge
