#pragma once

#include <array>
#include <string_view>

#include "core/text_locale.h"
#include "core/workspace.h"

namespace tallyforge {

// The items of the page's two radio groups, in order. Instruction-set item i admits the
// functions admitted at level i + 1.
inline constexpr std::array<std::string_view, 7> kInstructionSetItems{"Pas", "IA32", "IA32Ext", "MMX",
                                                                      "SSE", "SSE2", "SSE3"};
inline constexpr std::array<std::string_view, 10> kAuthorItems{"All", "KRT", "MVN", "BZS", "TWF",
                                                               "NQD", "YV",  "GHX", "UJ",  "ZIV"};

inline constexpr std::string_view kSpeedVersusSizeHeading =
    "SizePenalty\tWinnerFunction\tSize\tSpeed\tRelativeSpeed";
inline constexpr std::string_view kNoFunctionMatches =
    "No function matches the chosen instruction set and author";

// "CalculateSpeed Versus Size": the best function of the size-penalised ranking among those that
// pass the radio choices, at the penalties 0, 1, 2, ... until that function is the smallest of
// them; one table row per penalty and a summary line per run of steps with the same winner.
// The size-penalised table, its speed-up and the penalty field are left as ranking at every
// penalty would leave them. The choices must be item indexes of the radio groups.
void CalculateSpeedVersusSizeTable(Workspace& workspace, const TextLocale& locale);

}  // namespace tallyforge
