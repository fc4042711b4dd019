#pragma once

#include <string>
#include <vector>

#include "core/interaction.h"
#include "core/table.h"
#include "core/workspace.h"

namespace tallyforge {

// Reads a function sizes file into `table` (not emptied first) and `penaltyField`, and
// sorts the rows by name, byte-wise and stable.
void LoadFunctionSizesFile(const std::string& fileName, Table& table, std::string& penaltyField);

// Every distinct non-empty name of the six target tables (Penryn, Northwood, Yonah, Conroe,
// AMD 64 X2, Phenom), sorted without regard to case by the workspace's locale.
std::vector<std::string> BuildFunctionList(const Workspace& workspace);

// Writes a template sizes file for the loaded functions, every size and the penalty 9999.
void WriteFunctionSizesTemplate(const Workspace& workspace, const std::string& fileName);

bool IsInList(const std::string& text, const std::vector<std::string>& list);

// The Duplicate / Remove / Missing lines of two sorted lists.
ListComparison CompareLists(std::vector<std::string> functionList, std::vector<std::string> sizesList);

// Compares the loaded names with the sizes table and asks, through `interaction`, whether
// to show the comparison when they differ. Records the comparison's lines in
// workspace.listCheck when they differ (empty otherwise).
void CheckFunctionSizesFile(Workspace& workspace, Interaction& interaction);

}  // namespace tallyforge
