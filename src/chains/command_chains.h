#pragma once

#include "core/interaction.h"
#include "core/workspace.h"

namespace tallyforge {

// "Do All": Load All, both blended rankings, winners, points, workbook. A failure ends the
// chain with its error.
void DoAll(Workspace& workspace, Interaction& interaction);

// The bottom bar's "Get Winners": both blended rankings, winners and points from the
// tables already loaded.
void CalcWinner(Workspace& workspace);

}  // namespace tallyforge
