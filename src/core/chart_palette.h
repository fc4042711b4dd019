// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace tallyforge {

// The colours of the speed-versus-size chart's runs, 0xRRGGBB, in the window and on the results
// page. Neighbouring runs take clearly different colours, and each reads at a contrast of at
// least 3:1 on white and on a dark chart background.
inline constexpr std::array<uint32_t, 10> kChartRunColours{0x2181c2, 0xeb6e00, 0x2ca02c, 0xdd4344, 0x9468bd,
                                                           0xa96c5f, 0xdf66ba, 0x7f7f7f, 0x96971b, 0x14a1b0};

// More series would slow the window's chart down: beyond this many runs, neighbouring runs share
// a series and its colour, each still a step of its own.
inline constexpr size_t kMostChartSeries = 50;

// How many neighbouring runs of `runCount` share a series.
constexpr size_t RunsPerChartSeries(size_t runCount) {
    const size_t series = std::min(runCount, kMostChartSeries);
    return series == 0 ? 0 : (runCount + series - 1) / series;
}

// The colour of the run at `run` of `runCount`: that of its series.
constexpr uint32_t ChartRunColour(size_t run, size_t runCount) {
    return kChartRunColours[run / RunsPerChartSeries(runCount) % kChartRunColours.size()];
}

}  // namespace tallyforge
