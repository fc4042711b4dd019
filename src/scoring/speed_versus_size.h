// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

#include "core/speed_versus_size_choices.h"
#include "core/text_locale.h"
#include "core/workspace.h"

namespace tallyforge {

inline constexpr std::string_view kNoFunctionMatches =
    "No function matches the chosen instruction set and author";

// Whether "Exclude RTL Function" passes over RTL functions at the instruction-set item: only
// "Pas" and "IA32" heed it.
bool HeedsExcludeRtlFunction(int instructionSetItem);

// "CalculateSpeed Versus Size": the best function of the size-penalised ranking among those that
// pass the choices, at the penalties 0, 1, 2, ... until that function is the smallest of them;
// one table row per penalty and a winner run per run of steps with the same winner. It ranks
// on a ranking of its own: the penalty field, the size-penalised table and what was computed
// from them stay as they were.
void CalculateSpeedVersusSizeTable(Workspace& workspace, const SpeedVersusSizeChoices& choices,
                                   const TextLocale& locale);

}  // namespace tallyforge
