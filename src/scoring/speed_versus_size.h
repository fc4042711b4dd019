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

inline constexpr std::string_view kNoFunctionMatches =
    "No function matches the chosen instruction set and author";

// The radio choices of the speed-versus-size page, as item indexes of kInstructionSetItems and
// kAuthorItems.
struct SpeedVersusSizeChoices {
    int instructionSet = 1;  // "IA32"
    int author = 0;          // "All"
};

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
