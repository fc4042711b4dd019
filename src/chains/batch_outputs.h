// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

#include "chains/batch_run.h"

namespace tallyforge {

// Why the outputs of a batch run cannot all be written: two of them are one file (the same
// path, a link to the other, a hard link, both the standard output), or one of them is a file
// the run reads (a result file, the function sizes file or its template, an authors file, a
// file of the earlier round it compares with).
// Links are followed and files compared by device and inode; a path at which nothing is yet by
// the path it leads to. The workbook in the result folder is named as the run will name it.
// Nothing when they can be written; no file is read.
std::optional<std::string> OutputsClash(const BatchOptions& options);

}  // namespace tallyforge
