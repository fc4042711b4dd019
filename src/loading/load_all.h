#pragma once

#include "core/interaction.h"
#include "core/table.h"
#include "core/workspace.h"

namespace tallyforge {

// Empties every cell within the counts, then sets both counts to 1.
void ResetTargetTable(Table& table);
// Empties every cell within the counts; the counts stay.
void BlankTable(Table& table);

// The target's speed-up of its first row over its first RTL function, into its field.
void ComputeSpeedUpOverRTL(const Workspace& workspace, Target& target);

// "Load All": reads every result file and the function sizes file of the result folder.
void LoadAll(Workspace& workspace, Interaction& interaction);

}  // namespace tallyforge
