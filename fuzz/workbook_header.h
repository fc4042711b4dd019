// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "core/workspace.h"

namespace tallyforge::fuzz {

// Throws Finding unless `path` begins as a file of the format does: a compound file for .xls
// (and a whole number of its 512-byte sectors), a zip archive for .xlsx.
void CheckWorkbookHeader(const std::string& path, WorkbookFormat format);

}  // namespace tallyforge::fuzz
