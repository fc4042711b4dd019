// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "core/table.h"
#include "core/workspace.h"

namespace tallyforge {

// For the challenge "Move" (exactly) a larger benchmark figure is better, for every other
// challenge a smaller one.
bool LargerIsBetter(const Challenge& challenge);

// The speed-up of row 0 over the first row whose function is an RTL function, from their
// figures in column `figureCol`, as text with two decimals and 7 significant digits. A value
// above 1 means row 0 beats the library's function either way round. Empty when row 0 has no
// figure or no row is an RTL function.
std::string SpeedUpOverRtl(const Table& table, int figureCol, bool largerIsBetter, char decimalSeparator);

}  // namespace tallyforge
