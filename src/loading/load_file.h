#pragma once

#include <string>

#include "core/workspace.h"

namespace tallyforge {

inline constexpr int kFunctionSizesPage = 9;

// True for the pages "Load File" loads into: the six target pages and Function Sizes.
bool PageTakesFile(int pageIndex);

// "Load File": one chosen file into the table of the visible page.
void LoadFile(Workspace& workspace, int pageIndex, const std::string& fileName);

}  // namespace tallyforge
