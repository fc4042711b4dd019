// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <string_view>

namespace tallyforge {

inline constexpr int kTargetCount = 6;

// The six CPU targets in page order.
enum TargetIndex { kPenryn, kNorthwood, kYonah, kConroe, kPhenom, kAmd64X2 };

// Everything the program knows of a target besides its results.
struct TargetFacts {
    std::string_view caption;       // page caption and winners category, "AMD 64 X2"
    std::string_view prefix;        // control prefix, "AMD64X2"
    std::string_view fileToken;     // what a result file's path holds, "AMD_64X2"
    std::string_view sheetName;     // the workbook's sheet, "AMD64X2"
    std::string_view weightsLabel;  // its row of the sub-benchmark weights, "AMD 64 X2"
};

inline constexpr std::array<TargetFacts, kTargetCount> kTargets{{
    {"Penryn", "Penryn", "Penryn", "Penryn", "Penryn"},
    {"Northwood", "Northwood", "Northwood", "Northwood", "Northwood"},
    {"Yonah", "Yonah", "Yonah", "Yonah", "Yonah"},
    {"Conroe", "Conroe", "Conroe", "Conroe", "Conroe"},
    {"Phenom", "Phenom", "AMD_64", "Phenom", "AMD 64"},
    {"AMD 64 X2", "AMD64X2", "AMD_64X2", "AMD64X2", "AMD 64 X2"},
}};

// The file order: result file paths are tested for the targets' tokens in this order ("AMD_64"
// names the Phenom file only because "AMD_64X2" is tested first). The workbook's sheets, the
// function list of the sizes check, the rows of the sub-benchmark weights and the passes of the
// functions to remove take the targets in this order too.
inline constexpr std::array<TargetIndex, kTargetCount> kFileOrder{kPenryn, kNorthwood, kYonah,
                                                                  kConroe, kAmd64X2,   kPhenom};

}  // namespace tallyforge
