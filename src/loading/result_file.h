#pragma once

#include <array>
#include <string>

#include "core/table.h"
#include "core/workspace.h"

namespace tallyforge {

// Reads one result file into `table` (not reset first) and `cpuType`, sets ChallengeName
// and ChallengeNameEdit from the file name, and returns the version part of the file name.
std::string LoadResultFile(Workspace& workspace, const std::string& fileName, Table& table,
                           std::string& cpuType);

// Works out which columns the loaded table has, writes the seven column labels
// (Col2 .. Col8) and SubBenchCount.
void DetectColumnLayout(Workspace& workspace, const Table& table, std::array<std::string, 7>& labels);

}  // namespace tallyforge
