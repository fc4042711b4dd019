#pragma once

#include <string>

#include "core/table.h"
#include "core/workspace.h"

namespace tallyforge {

// The smallest function within one percent of the target's best score.
std::string GetTargetWinner(const Workspace& workspace, const Table& targetTable);

// The winners of the sixteen categories into the winners table; enables Give Points.
void GetWinners(Workspace& workspace);

}  // namespace tallyforge
