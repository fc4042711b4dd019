// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/table.h"

namespace tallyforge {

// The headings of the workspace's tables, a column each, as the workbook, the page and the JSON
// document name them. The target tables are headed by "Function Name" and their own labels; the
// sub-benchmark weights by their first row.
inline constexpr std::array<std::string_view, 10> kBlendedSizePenaltyHeadings{
    "Function Name", "Penryn",    "Northwood", "Yonah", "Conroe",
    "Phenom",        "Phenom X2", "Total",     "Size",  "Benchmark",
};
// The blended ranking has the first eight columns of the size-penalised one.
inline constexpr std::span<const std::string_view> kBlendedHeadings{kBlendedSizePenaltyHeadings.data(), 8};
inline constexpr std::array<std::string_view, 2> kWinnersHeadings{"Target", "Function Name"};
inline constexpr std::array<std::string_view, 4> kPointsHeadings{"Author", "#Targets", "#Winners", "Points"};
inline constexpr std::array<std::string_view, 2> kFunctionSizesHeadings{"Function Name", "Size"};
inline constexpr std::array<std::string_view, 5> kSpeedVersusSizeHeadings{
    "Size Penalty", "RTL Replacement Winner", "Size", "Speed", "Relative Speed"};
inline constexpr std::string_view kFunctionsToKeepHeading = "Keep";
inline constexpr std::string_view kFunctionsToRemoveHeading = "Candidates for Removal";
inline constexpr std::string_view kWeightsTargetHeading = "Target";
// The comparison with an earlier round: a ranking's changes, its counts, the winners, the points.
inline constexpr std::array<std::string_view, 9> kComparisonHeadings{
    "Function Name", "Kind",       "Old Rank",    "Old Figure", "Old Speedup",
    "New Rank",      "New Figure", "New Speedup", "Change %"};
inline constexpr std::array<std::string_view, 9> kComparisonCountHeadings{
    "Improved", "Worse",        "Unchanged", "New",           "Gone",
    "Renamed",  "RTL Change %", "RTL Drift", "Geometric Mean"};
inline constexpr std::array<std::string_view, 4> kComparisonWinnersHeadings{"Category", "Old", "New",
                                                                            "Changed"};
inline constexpr std::array<std::string_view, 4> kComparisonPointsHeadings{"Author", "Old", "New",
                                                                           "Difference"};
// The labels of the weights' two rows below the targets.
inline constexpr std::string_view kWeightsSumLabel = "Sum";
inline constexpr std::string_view kWeightsWeightLabel = "Weight";

// The weights' headings: "Target", then the sub-benchmarks of their first row.
inline std::vector<std::string> WeightsHeadings(const Table& weights) {
    std::vector<std::string> headings{std::string(kWeightsTargetHeading)};
    for (int col = 1; col < weights.colCount(); ++col) {
        headings.emplace_back(weights.cell(col, 0));
    }
    return headings;
}

}  // namespace tallyforge
