#pragma once

#include "core/workspace.h"

namespace tallyforge {

// A generated challenge of 10,000 functions measured on all six targets, with its sizes
// table and an authors file, scored once by the bottom bar's "Get Winners" chain. The same
// challenge on every run.
Workspace& ScoredChallenge();

}  // namespace tallyforge
