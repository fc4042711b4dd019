// SPDX-License-Identifier: MIT
#pragma once

#include "core/round_comparison.h"
#include "core/workspace.h"

namespace tallyforge {

// The noise band when none is set, in percent.
inline constexpr double kDefaultNoisePercent = 2.0;

// Compares two rounds of one challenge, each loaded and scored: every target's table and both
// blended rankings function by function (matched by exact name), the winners and the points.
// A change within `noisePercent` of OLD's figure counts as none. Throws an Error naming both
// folders and both challenges when `before` and `after` hold different challenges. `before` is
// taken so that it can go as soon as it is read, before the changes are made.
RoundComparison CompareRounds(Workspace before, const Workspace& after, double noisePercent);

}  // namespace tallyforge
