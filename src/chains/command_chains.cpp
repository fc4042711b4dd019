#include "chains/command_chains.h"

#include "loading/authors_file.h"
#include "loading/load_all.h"
#include "scoring/blended.h"
#include "scoring/blended_size_penalty.h"
#include "scoring/points.h"
#include "scoring/winners.h"
#include "spreadsheet/workbook_layout.h"

namespace tallyforge {

void DoAll(Workspace& workspace, Interaction& interaction, const TextLocale& locale) {
    LoadAll(workspace, interaction, locale);
    CalcWinner(workspace, locale, &interaction);
    CreateSpreadsheets(workspace);
}

void CalcWinner(Workspace& workspace, const TextLocale& locale, Interaction* interaction) {
    // The winners read both blended rankings, so those come first.
    CalculateBlended(workspace, locale);
    CalculateBlendedSizePenalty(workspace, locale);
    GetWinners(workspace);
    GivePointsFromAuthorsFile(workspace, interaction);
}

void GivePointsFromAuthorsFile(Workspace& workspace, Interaction* interaction) {
    AuthorsFile file = ReadAuthors(workspace.settings.authorsFileName);
    if (!file.warning.empty() && interaction != nullptr) {
        interaction->showWarning(file.warning);
    }
    GivePoints(workspace, std::move(file.authors));
}

}  // namespace tallyforge
