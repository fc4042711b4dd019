// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "core/round_comparison.h"
#include "report/page_tables.h"

namespace tallyforge {

// The address of the comparison's part.
inline constexpr std::string_view kComparisonPartId = "comparison";

// The part that shows this round beside the earlier one, from the tables of the Comparison
// sheet: the winners with the noise band and both folders' names, the points (the changed ones
// first in both), then a table of each ranking's changes, largest first, with the ranking's
// name, counts, RTL function's change and geometric mean as its facts.
PagePart ComparisonPart(const RoundComparison& comparison);

// The summary of the comparison part among `parts`, as plain HTML: the folders and the noise
// band, any RTL function that moved beyond the band, the winners and points that changed and
// each ranking's counts. Empty without such a part.
std::string ComparisonSummaryHtml(const std::vector<PagePart>& parts);

}  // namespace tallyforge
