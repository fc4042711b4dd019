// SPDX-License-Identifier: MIT
#pragma once

// GCC 12 reports a false -Wrestrict in an optimised build where it inlines std::string's
// replacing of its text, as in `"x" + std::to_string(n)` or assigning a one-character literal
// (GCC bugs 105651 and 105329). These bracket each place that sets it off; GCC gives some of them
// the location of the end of the function that holds them, so the brackets then hold all of it.
#if defined(__GNUC__) && !defined(__clang__)
#define TALLYFORGE_GCC_STRING_RESTRICT_BEGIN \
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wrestrict\"")
#define TALLYFORGE_GCC_STRING_RESTRICT_END _Pragma("GCC diagnostic pop")
#else
#define TALLYFORGE_GCC_STRING_RESTRICT_BEGIN
#define TALLYFORGE_GCC_STRING_RESTRICT_END
#endif
