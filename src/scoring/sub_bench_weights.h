// SPDX-License-Identifier: MIT
#pragma once

#include "core/text_locale.h"
#include "core/workspace.h"

namespace tallyforge {

// The weights of the SubBenchWeight page from the loaded target tables: for each of the
// SubBenchCount sub-benchmarks the sum of the targets' first-row values, and that sum over
// the average sum, with the user's decimal separator. Its button runs Load All first.
inline constexpr int kSubBenchSumRow = kTargetCount + 1;
inline constexpr int kSubBenchWeightRow = kTargetCount + 2;

void CalculateSubBenchWeights(Workspace& workspace, const TextLocale& locale);

}  // namespace tallyforge
