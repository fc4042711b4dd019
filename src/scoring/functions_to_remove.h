// SPDX-License-Identifier: MIT
#pragma once

#include "core/text_locale.h"
#include "core/workspace.h"

namespace tallyforge {

// "Calculate" of the Functions To Remove page: splits the functions of the blended, Penryn and
// Yonah tables into those to keep (the winners and their variants, and the best function of
// each author and of each author with each instruction set in the eight rankings) and the
// candidates for removal. Reads the blended, size-penalised, winners and target tables as
// they stand; names sort the user's way, ignoring case.
void FindFunctionsToRemove(Workspace& workspace, const TextLocale& locale);

}  // namespace tallyforge
