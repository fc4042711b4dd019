#include "chains/command_chains.h"

#include <functional>

#include "loading/authors_file.h"
#include "loading/load_all.h"
#include "report/report_page.h"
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
    interaction.showProgress("Loading", 0, 0);
    LoadAll(workspace, interaction, locale);
    RankAndGivePoints(workspace, interaction, locale);
    CreateSpreadsheets(workspace, locale);
    if (workspace.settings.alsoWriteWebPage) {
        CreateReport(workspace);
    }
}

void RankAndGivePoints(Workspace& workspace, Interaction& interaction, const TextLocale& locale) {
    // The winners read both blended rankings, so those come first.
    CalculateBlended(workspace, locale);
    CalculateBlendedSizePenalty(workspace, locale);
    GetWinners(workspace);
    GivePointsFromAuthorsFile(workspace, interaction);
}

void GivePointsFromAuthorsFile(Workspace& workspace, Interaction& interaction) {
    AuthorsFile file =
        workspace.settings.authorsFileNamed
            ? ReadAuthors(workspace.settings.authorsFileName, AuthorsFileOrigin::Named)
            : ReadDefaultAuthors(workspace.settings.authorsFileName, workspace.settings.userAuthorsFileName);
    if (!file.warning.empty()) {
        interaction.showWarning(file.warning);
    }
    GivePoints(workspace, std::move(file.authors));
}

namespace {

// Load All, the "Get Winners" chain and then an analysis, its chain's caption "Running" until
// the analysis has run.
void LoadScoreAndAnalyse(std::string& caption, Workspace& workspace, Interaction& interaction,
                         const TextLocale& locale, const std::function<void()>& analysis) {
    caption = "Running";
    LoadAll(workspace, interaction, locale);
    RankAndGivePoints(workspace, interaction, locale);
    analysis();
    caption = "Done";
}

}  // namespace

void LoadAndCalculateSpeedVersusSize(Workspace& workspace, const SpeedVersusSizeChoices& choices,
                                     Interaction& interaction, const TextLocale& locale) {
    LoadScoreAndAnalyse(workspace.view.captions.loadAndCalculateSpeedVersusSize, workspace, interaction,
                        locale, [&] { CalculateSpeedVersusSizeTable(workspace, choices, locale); });
}

void LoadAndFindFunctionsToRemove(Workspace& workspace, Interaction& interaction, const TextLocale& locale) {
    LoadScoreAndAnalyse(workspace.view.captions.loadAndFindFunctionsToRemove, workspace, interaction, locale,
                        [&] { FindFunctionsToRemove(workspace, locale); });
}

void LoadAndCalculateSubBenchWeights(Workspace& workspace, Interaction& interaction,
                                     const TextLocale& locale) {
    LoadAll(workspace, interaction, locale);
    CalculateSubBenchWeights(workspace, locale);
}

}  // namespace tallyforge
