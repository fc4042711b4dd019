// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "core/interaction.h"
#include "core/workspace.h"

namespace tallyforge {

inline constexpr int kFunctionSizesPage = 9;

// True for the pages "Load File" loads into: the six target pages and Function Sizes.
bool PageTakesFile(int pageIndex);

// "Load File": one chosen file into the table of the visible page. A target page takes only a
// result file (its name holds "Benchmark"); a file that fails changes nothing. What was
// computed from the tables before is out of date afterwards, and so is the page's speed-up
// field, which keeps its text. `interaction` is told when a sizes file holds the template's
// placeholders.
void LoadFile(Workspace& workspace, int pageIndex, const std::string& fileName, Interaction& interaction);

}  // namespace tallyforge
