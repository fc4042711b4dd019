#include "chains/command_chains.h"

#include "loading/load_all.h"
#include "scoring/blended.h"
#include "scoring/blended_size_penalty.h"
#include "scoring/points.h"
#include "scoring/winners.h"
#include "spreadsheet/workbook_layout.h"

namespace tallyforge {

void DoAll(Workspace& workspace, Interaction& interaction) {
    LoadAll(workspace, interaction);
    CalcWinner(workspace);
    CreateSpreadsheets(workspace);
}

void CalcWinner(Workspace& workspace) {
    // The winners read both blended rankings, so those come first.
    CalculateBlended(workspace);
    CalculateBlendedSizePenalty(workspace);
    GetWinners(workspace);
    GivePoints(workspace);
}

}  // namespace tallyforge
