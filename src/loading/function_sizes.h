#pragma once

#include <string>
#include <vector>

#include "core/interaction.h"
#include "core/table.h"
#include "core/text_locale.h"
#include "core/workspace.h"

namespace tallyforge {

// Reads a function sizes file into `table` (not emptied first) and `penaltyField`, and
// sorts the rows by name, byte-wise and stable. A data line of more than eight fields fails
// with "Unsupported number of collums in <fileName>" before any of its fields is written.
void LoadFunctionSizesFile(const std::string& fileName, Table& table, std::string& penaltyField);

// Every distinct non-empty name of the six target tables, in file order, sorted without regard
// to case by the locale.
std::vector<std::string> BuildFunctionList(const Targets& targets, const TextLocale& locale);

// Writes a template sizes file for the loaded functions, every size and the penalty 9999.
void WriteFunctionSizesTemplate(const Targets& targets, const TextLocale& locale,
                                const std::string& fileName);

bool IsInList(const std::string& text, const std::vector<std::string>& list);

// The Duplicate / Remove / Missing lines of two sorted lists.
ListComparison CompareLists(std::vector<std::string> functionList, std::vector<std::string> sizesList);

// Compares the loaded names with the sizes table and asks, through `interaction`, whether
// to show the comparison when they differ. Returns the comparison's lines when they differ
// (none otherwise).
std::vector<std::string> CheckFunctionSizesFile(const Targets& targets, const Table& functionSizes,
                                                const TextLocale& locale, Interaction& interaction);

}  // namespace tallyforge
