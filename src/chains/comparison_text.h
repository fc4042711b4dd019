// SPDX-License-Identifier: MIT
#pragma once

#include "core/json_writer.h"
#include "core/round_comparison.h"

namespace tallyforge {

// The comparison as a table for the terminal, handed to `sink` a block at a time: a block for
// each ranking with functions (its largest changes first, "~" for a change within the noise
// band, the RTL function's drift when it is beyond it, the counts and the geometric mean),
// then the winners, the changed ones marked "*", and the points.
void WriteComparisonText(const RoundComparison& comparison, const TextSink& sink);

}  // namespace tallyforge
