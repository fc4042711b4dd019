#pragma once

#include "core/interaction.h"
#include "core/text_locale.h"
#include "core/workspace.h"

namespace tallyforge {

// "Do All": Load All, both blended rankings, winners, points, workbook. A failure ends the
// chain with its error.
void DoAll(Workspace& workspace, Interaction& interaction, const TextLocale& locale);

// The bottom bar's "Get Winners": both blended rankings, winners and points from the
// tables already loaded. `interaction` is told when the authors file is missing or unreadable
// (nobody is told without one).
void CalcWinner(Workspace& workspace, const TextLocale& locale, Interaction* interaction = nullptr);

// "Give Points" for the authors of the workspace's authors file; a missing or unreadable file
// counts as no authors, and `interaction` (when there is one) is told so once.
void GivePointsFromAuthorsFile(Workspace& workspace, Interaction* interaction = nullptr);

}  // namespace tallyforge
