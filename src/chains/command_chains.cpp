// SPDX-License-Identifier: MIT
#include "chains/command_chains.h"

#include <functional>

#include "core/error.h"
#include "core/paths.h"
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
#include "spreadsheet/csv_sheets.h"
#include "spreadsheet/workbook_layout.h"

namespace tallyforge {

namespace {

// Runs `save`, an output written after the workbook. What is written stays: a failure's message
// says so (`written`) before why `what` is not.
void SaveAfterWorkbook(const std::string& written, std::string_view what, const std::function<void()>& save) {
    try {
        save();
    } catch (const Error& error) {
        // A new error is built because the message changes, and the place is carried over by hand.
        // The text becomes, for example, "Workbook written to W; the CSV files could not be
        // written: " and then the cause. Exceptions other than Error pass through unchanged.
        Error whole(written + "; " + std::string(what) + " could not be written: " + error.message());
        whole.setWhere(error.where());
        throw whole;
    }
}

}  // namespace

// The workbook is saved before the optional outputs, so a failure up to there keeps its own
// message, while a later one is wrapped by SaveAfterWorkbook.
void DoAll(Workspace& workspace, Interaction& interaction, const TextLocale& locale) {
    LoadAll(workspace, interaction, locale);
    RankAndGivePoints(workspace, interaction, locale);
    CreateSpreadsheets(workspace, interaction, locale);
    std::string written = "Workbook written to " + WorkbookFileName(workspace);
    if (workspace.settings.alsoWriteCsv) {
        interaction.showProgress(std::string(kCsvFilesStage), 0, 0);
        SaveAfterWorkbook(written, "the CSV files",
                          [&] { SaveCsvSheetsBesideWorkbook(workspace, locale.decimalSeparator()); });
        // Extended only once the CSV files are saved, so that a failing page reports both outputs
        // as written.
        written += "; CSV files written to " + CsvFolderBesideWorkbook(workspace);
    }
    if (workspace.settings.alsoWriteWebPage) {
        interaction.showProgress(std::string(kResultsPageStage), 0, 0);
        SaveAfterWorkbook(written, "the page", [&] { CreateReport(workspace); });
    }
}

// Points come last, after the winners have been picked from the tables.
void RankAndGivePoints(Workspace& workspace, Interaction& interaction, const TextLocale& locale) {
    RankAndGetWinners(workspace, interaction, locale);
    interaction.showProgress("Giving points", 0, 0);
    GivePointsFromAuthorsFile(workspace, interaction);
}

// Kept apart from the points so that the comparison's LoadRound can rank an earlier round and then
// give its points with the later round's authors.
void RankAndGetWinners(Workspace& workspace, Interaction& interaction, const TextLocale& locale) {
    // The winners read both blended rankings, so those come first.
    interaction.showProgress("Ranking", 0, 0);
    // Must precede both rankings, which would otherwise be worked out beside speed-ups still out
    // of date.
    SetOutOfDateSpeedUpsOverRtl(workspace, locale);
    CalculateBlended(workspace, locale);
    interaction.showProgress("Ranking with the size penalty", 0, 0);
    CalculateBlendedSizePenalty(workspace, locale);
    interaction.showProgress("Picking the winners", 0, 0);
    GetWinners(workspace);
}

std::vector<TAuthor> AuthorsOfWorkspace(const Workspace& workspace, Interaction& interaction) {
    // The workspace is only read: the authors go back to the caller, and the file is read again on
    // each call, so edits to it count the next time points are given.
    const Settings& settings = workspace.settings;
    // A challenge's folder may bring its own authors, as the example does.
    const std::string inResultFolder =
        settings.resultFolder.empty() ? std::string() : JoinPath(settings.resultFolder, kAuthorsFileName);
    // A named file is the sole candidate, with no falling back on the others. Otherwise the order
    // of the list is the order of preference: result folder, settings, then the user's own.
    // Without a result folder the first entry is an empty path.
    AuthorsFile file =
        settings.authorsFileNamed
            ? ReadAuthors(settings.authorsFileName, AuthorsFileOrigin::Named)
            : ReadDefaultAuthors({inResultFolder, settings.authorsFileName, settings.userAuthorsFileName});
    // A warning does not stop the chain; the authors read, possibly none, are still returned.
    if (!file.warning.empty()) {
        interaction.showWarning(file.warning);
    }
    // The move is needed because a member of a local is not moved implicitly on return; without it
    // the list would be copied.
    return std::move(file.authors);
}

void GivePointsFromAuthorsFile(Workspace& workspace, Interaction& interaction) {
    // The authors are read, and a warning about their file shown, before GivePoints starts.
    GivePoints(workspace, AuthorsOfWorkspace(workspace, interaction));
}

namespace {

// Load All, the "Get Winners" chain and then an analysis, its chain's caption "Running" until
// the analysis has run.
void LoadScoreAndAnalyse(std::string& caption, Workspace& workspace, Interaction& interaction,
                         const TextLocale& locale, std::string_view stage,
                         const std::function<void()>& analysis) {
    // The caption is a reference into the workspace's view, so the change shows there at once. An
    // error from a step below skips the "Done" at the end.
    caption = "Running";
    LoadAll(workspace, interaction, locale);
    RankAndGivePoints(workspace, interaction, locale);
    interaction.showProgress(std::string(stage), 0, 0);
    // Called before this function returns, which is why the callers' lambdas may capture their
    // arguments by reference.
    analysis();
    caption = "Done";
}

}  // namespace

void LoadAndCalculateSpeedVersusSize(Workspace& workspace, const SpeedVersusSizeChoices& choices,
                                     Interaction& interaction, const TextLocale& locale) {
    // The choices are not looked at until loading and scoring have succeeded.
    LoadScoreAndAnalyse(workspace.view.captions.loadAndCalculateSpeedVersusSize, workspace, interaction,
                        locale, kSpeedVersusSizeStage,
                        [&] { CalculateSpeedVersusSizeTable(workspace, choices, locale); });
}

void LoadAndFindFunctionsToRemove(Workspace& workspace, Interaction& interaction, const TextLocale& locale) {
    LoadScoreAndAnalyse(workspace.view.captions.loadAndFindFunctionsToRemove, workspace, interaction, locale,
                        kFunctionsToRemoveStage, [&] { FindFunctionsToRemove(workspace, locale); });
}

void LoadAndCalculateSubBenchWeights(Workspace& workspace, Interaction& interaction,
                                     const TextLocale& locale) {
    // No ranking or points follow the loading here, unlike in the two chains above. Loading
    // empties the rankings, so RunAnalyses, which still has to write them out, calls
    // CalculateSubBenchWeights directly instead of this chain.
    LoadAll(workspace, interaction, locale);
    interaction.showProgress(std::string(kSubBenchWeightsStage), 0, 0);
    CalculateSubBenchWeights(workspace, locale);
}

}  // namespace tallyforge
