#pragma once

#include "core/interaction.h"
#include "core/text_locale.h"
#include "core/workspace.h"

namespace tallyforge {

// "Do All": Load All, both blended rankings, winners, points, workbook. A failure ends the
// chain with its error.
void DoAll(Workspace& workspace, Interaction& interaction, const TextLocale& locale);

// The bottom bar's "Get Winners": both blended rankings, winners and points from the
// tables already loaded.
void CalcWinner(Workspace& workspace, const TextLocale& locale);

// "Give Points" for the authors of the workspace's authors file.
void GivePointsFromAuthorsFile(Workspace& workspace);

}  // namespace tallyforge
