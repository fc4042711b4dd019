// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <string_view>

namespace tallyforge {

// The items of the speed-versus-size page's two radio groups, in order. Instruction-set item i
// admits the functions admitted at level i + 1.
inline constexpr std::array<std::string_view, 7> kInstructionSetItems{"Pas", "IA32", "IA32Ext", "MMX",
                                                                      "SSE", "SSE2", "SSE3"};
inline constexpr std::array<std::string_view, 10> kAuthorItems{"All", "KRT", "MVN", "BZS", "TWF",
                                                               "NQD", "YV",  "GHX", "UJ",  "ZIV"};

// The radio choices of the speed-versus-size page, as item indexes of kInstructionSetItems and
// kAuthorItems.
struct SpeedVersusSizeChoices {
    int instructionSet = 1;  // "IA32"
    int author = 0;          // "All"

    bool operator==(const SpeedVersusSizeChoices&) const = default;
};

}  // namespace tallyforge
