#include "chains/command_chains.h"

#include "loading/authors_file.h"
#include "loading/load_all.h"
#include "scoring/blended.h"
#include "scoring/blended_size_penalty.h"
#include "scoring/functions_to_remove.h"
#include "scoring/points.h"
#include "scoring/speed_versus_size.h"
#include "scoring/sub_bench_weights.h"
#include "scoring/winners.h"
#include "spreadsheet/workbook_layout.h"

namespace tallyforge {

void DoAll(Workspace& workspace, Interaction& interaction, const TextLocale& locale) {
    LoadAll(workspace, interaction, locale);
    CalcWinner(workspace, locale);
    CreateSpreadsheets(workspace);
}

void CalcWinner(Workspace& workspace, const TextLocale& locale) {
    // The winners read both blended rankings, so those come first.
    CalculateBlended(workspace, locale);
    CalculateBlendedSizePenalty(workspace, locale);
    GetWinners(workspace);
    GivePointsFromAuthorsFile(workspace);
}

void GivePointsFromAuthorsFile(Workspace& workspace) {
    GivePoints(workspace, ReadAuthors(workspace.settings.authorsFileName));
}

void LoadAndDo(Workspace& workspace, Interaction& interaction, const TextLocale& locale) {
    workspace.view.captions.loadAndDo = "Running";
    LoadAll(workspace, interaction, locale);
    CalcWinner(workspace, locale);
    CalculateSpeedVersusSizeTable(workspace, locale);
    workspace.view.captions.loadAndDo = "Done";
}

void LoadAndRun(Workspace& workspace, Interaction& interaction, const TextLocale& locale) {
    workspace.view.captions.loadAndRun = "Running";
    LoadAll(workspace, interaction, locale);
    CalcWinner(workspace, locale);
    FindFunctionsToRemove(workspace, locale);
    workspace.view.captions.loadAndRun = "Done";
}

void LoadAndCalculateSubBenchWeights(Workspace& workspace, Interaction& interaction,
                                     const TextLocale& locale) {
    LoadAll(workspace, interaction, locale);
    CalculateSubBenchWeights(workspace, locale);
}

}  // namespace tallyforge
