// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "core/workspace.h"
#include "names/authors.h"

namespace tallyforge {

// "Give Points" for the authors of the authors file, in file order: one row per author with a
// function in the blended table, ranked by points, stamped as computed from the winners.
void GivePoints(Workspace& workspace, std::vector<TAuthor> authors);

}  // namespace tallyforge
