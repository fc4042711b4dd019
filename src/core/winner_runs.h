// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tallyforge {

// A run of consecutive penalty steps of the speed-versus-size table with the same winner,
// with the numbers of its last step.
struct WinnerRun {
    int32_t firstPenalty = 0;
    int32_t lastPenalty = 0;
    std::string winner;
    int32_t size = 0;
    int32_t speed = 0;
    int32_t relativeSpeed = 0;

    bool operator==(const WinnerRun&) const = default;
};

inline constexpr std::string_view kSpeedVersusSizeHeading =
    "SizePenalty\tWinnerFunction\tSize\tSpeed\tRelativeSpeed";

// The speed-versus-size summary as the page and the JSON document show it: nothing before the
// table was first calculated, else the heading and a line per run ("0-1<TAB>winner<TAB>size
// <TAB>speed<TAB>relative speed").
std::vector<std::string> SummaryLines(const std::optional<std::vector<WinnerRun>>& runs);

// The runs, or none before the table was first calculated.
const std::vector<WinnerRun>& RunsOrNone(const std::optional<std::vector<WinnerRun>>& runs);

}  // namespace tallyforge
