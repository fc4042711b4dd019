// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "core/workspace.h"
#include "loading/tab_fields.h"

namespace tallyforge {

// Reads one result file into the target's table (not reset first) and CPU type, notes it as
// the target's file, sets the challenge's name and its field from the file name, and returns
// the version part of the file name. When the last data line has more than eight fields it
// fails with "Unsupported number of collums in file", placed at that line, after the rows are
// written, before the column widths are set. A line's fields beyond the ninth are not kept.
std::string LoadResultFile(const std::string& fileName, Target& target, Challenge& challenge);

// LoadResultFile in two steps, so that files can be parsed at once: the file parsed on its own
// (never throws) on up to `threads` threads, then put into the target, with the same outcome as
// LoadResultFile there.
ParsedFile ParseResultFile(const std::string& fileName, unsigned threads);
std::string LoadParsedResultFile(ParsedFile&& parsed, const std::string& fileName, Target& target,
                                 Challenge& challenge);

// Works out which columns the target's table has, writes its seven column labels (Col2 ..
// Col8) and the challenge's SubBenchCount.
void DetectColumnLayout(Target& target, Challenge& challenge);

}  // namespace tallyforge
