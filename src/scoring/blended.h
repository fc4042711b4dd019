// SPDX-License-Identifier: MIT
#pragma once

#include "core/text_locale.h"
#include "core/workspace.h"

namespace tallyforge {

// The blended ranking: every target scaled to 1000 for its first row, summed per function,
// ranked by the Total; the speed-up of the best function over the RTL function.
// Reads the six target tables and ChallengeName; rewrites the blended table and its speed-up.
void CalculateBlended(Workspace& workspace, const TextLocale& locale);

}  // namespace tallyforge
