// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "core/table.h"
#include "core/workspace.h"
#include "names/size_lookup.h"

namespace tallyforge {

// Whether the winner searches pass over RTL functions ("Exclude RTL Function").
enum class ExcludeRtl { No, Yes };

// The smallest function within one percent of the target's best score, without its variant
// suffix.
std::string GetTargetWinner(const Table& targetTable, const SizeLookup& sizes, ExcludeRtl excludeRtl);

// The winners of the sixteen categories into the winners table, stamped as computed from the
// rankings as they stand.
void GetWinners(Workspace& workspace);

}  // namespace tallyforge
