// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/interaction.h"
#include "core/table.h"
#include "core/text_locale.h"
#include "core/workspace.h"
#include "loading/tab_fields.h"

namespace tallyforge {

// Reads a function sizes file into `table` (not emptied first) and `penaltyField`, and
// sorts the rows by name, byte-wise and stable. A data line of more than eight fields fails
// with "Unsupported number of collums in <fileName>" before any of its fields is written.
void LoadFunctionSizesFile(const std::string& fileName, Table& table, std::string& penaltyField);

// LoadFunctionSizesFile in two steps, so that files can be parsed at once: the file parsed on
// its own (never throws) on up to `threads` threads, then put into the table, with the same
// outcome as loading it there.
ParsedFile ParseFunctionSizesFile(const std::string& fileName, unsigned threads);
void LoadParsedFunctionSizesFile(ParsedFile&& parsed, const std::string& fileName, Table& table,
                                 std::string& penaltyField);

// Every distinct non-empty name of the six target tables, sorted without regard to case by the
// locale and names it holds equal byte-wise.
std::vector<std::string> BuildFunctionList(const Targets& targets, const TextLocale& locale);

// Writes a template sizes file for the loaded functions, every size and the penalty 9999.
void WriteFunctionSizesTemplate(const Targets& targets, const TextLocale& locale,
                                const std::string& fileName);

// Every function of the sizes table, and there is one at least, has the template's placeholder.
bool HoldsPlaceholderSizes(const Table& functionSizes);
// Tells `interaction` when every size of the sizes table is the template's placeholder, as the
// template leaves them: then whatever is ranked by size says nothing. `fileName` is where the
// sizes came from.
void WarnOfPlaceholderSizes(const Table& functionSizes, const std::string& fileName,
                            Interaction& interaction);

// The lines of two lists, each group in list order: "<name><TAB>Duplicate" at each sizes entry
// once for every later entry of the same name, "<name><TAB>Remove" for each sizes entry that is
// not a function, "<name><TAB>Missing" for each function that the sizes list lacks.
ListComparison CompareLists(std::vector<std::string> functionList, std::vector<std::string> sizesList);

// What matching the target tables' names with the sizes table's names found.
struct FunctionNameMatch {
    bool sizesNamesDistinct = true;  // no name stands twice in the sizes table
    bool targetNamesListed = true;   // every name of a target row is in the sizes table
    bool sizesNamesUsed = true;      // every name of the sizes table is on a target row
};
// Matches the names, and makes the targets' name cells hold the texts of the sizes table's
// shared block where they match, giving up their own; the cells read as before. Each function
// name is then kept once.
FunctionNameMatch MatchFunctionNames(Targets& targets, const Table& functionSizes);

// Compares the loaded names with the sizes table's (`match` of the two) as lists sorted like
// BuildFunctionList and, when they differ, asks once through `interaction` whether to show the
// comparison. Returns the comparison's lines when they differ (none otherwise).
std::vector<std::string> CheckFunctionSizesFile(const Targets& targets, const Table& functionSizes,
                                                const FunctionNameMatch& match, const TextLocale& locale,
                                                Interaction& interaction);

}  // namespace tallyforge
