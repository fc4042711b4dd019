// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace tallyforge {

// A function name is made of fields separated by "_": the challenge function, then the
// author's initials and the instruction set in either order (Move_KRT_SSE2_3,
// Move_IA32_MVN_2), then anything.

// The author's initials in upper case (letters a to z only), empty when there are none.
std::string GetAuthorPart(std::string_view name);

// The instruction set as written in the name, empty when there is none.
std::string GetInstructionSetPart(std::string_view name);

// The name without a trailing "_a", "_b", "_c" or "_d".
std::string RemoveVariantSuffix(std::string_view name);

// An RTL function is the run-time library's own version: its author part is "RTL".
bool IsRtlFunction(std::string_view name);

// The level of an instruction-set name: 1 "Pas"/"PAS", 2 "IA32", 3 "IA32ext"/"IA32Ext",
// 4 "MMX", 5 "SSE", 6 "SSE2", 7 "SSE3", 8 "SSSE3"; 0 for any other text (case-sensitive).
int InstructionSetLevel(std::string_view instructionSetPart);

// True when the instruction-set part names an instruction set of `level` or lower.
bool IsAdmittedAtLevel(std::string_view instructionSetPart, int level);

}  // namespace tallyforge
