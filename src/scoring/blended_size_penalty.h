#pragma once

#include "core/text_locale.h"
#include "core/workspace.h"

namespace tallyforge {

// The blended ranking re-ranked with size times the penalty constant; enables Get Winners.
// Reads the blended table, the sizes table and the penalty field; rewrites its own table and
// speed-up.
void CalculateBlendedSizePenalty(Workspace& workspace, const TextLocale& locale);

}  // namespace tallyforge
