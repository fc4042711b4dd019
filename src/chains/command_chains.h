// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>
#include <vector>

#include "core/interaction.h"
#include "core/text_locale.h"
#include "core/workspace.h"
#include "names/authors.h"
#include "scoring/speed_versus_size.h"

namespace tallyforge {

// What the progress of the analyses calls them.
inline constexpr std::string_view kSpeedVersusSizeStage = "Calculating speed versus size";
inline constexpr std::string_view kFunctionsToRemoveStage = "Finding the functions to remove";
inline constexpr std::string_view kSubBenchWeightsStage = "Weighing the sub-benchmarks";
inline constexpr std::string_view kResultsPageStage = "Writing the page";
inline constexpr std::string_view kCsvFilesStage = "Writing the CSV files";

// "Do All": Load All, both blended rankings, winners, points, workbook, and the CSV files beside
// it (SaveCsvSheetsBesideWorkbook) and the results page when the settings ask for them. A
// failure ends the chain with its error, which names what was written before it.
void DoAll(Workspace& workspace, Interaction& interaction, const TextLocale& locale);

// The bottom bar's "Get Winners": the speed-ups a single file has left out of date, both blended
// rankings, winners and points from the tables already loaded, each step's stage shown as progress.
// `interaction` is told when the authors file is missing or unreadable (nobody is told without one).
void RankAndGivePoints(Workspace& workspace, Interaction& interaction, const TextLocale& locale);
// The same up to the winners.
void RankAndGetWinners(Workspace& workspace, Interaction& interaction, const TextLocale& locale);

// The authors of the workspace's authors file: the one named, or else the first Authors.Ini
// found in the result folder, beside the program or in the user's configuration folder. A
// missing or unreadable file counts as no authors, and `interaction` is told so.
std::vector<TAuthor> AuthorsOfWorkspace(const Workspace& workspace, Interaction& interaction);

// "Give Points" for the authors of the workspace's authors file.
void GivePointsFromAuthorsFile(Workspace& workspace, Interaction& interaction);

// The analyses' chains, which load and score first and show the analysis' stage as progress.
// Their button captions turn "Running" and, when the chain ends without failure, "Done".

// "Load Data And Calculate" of the Speed Versus Size page: Load All, both blended rankings,
// winners, points and the speed-versus-size table for `choices`.
void LoadAndCalculateSpeedVersusSize(Workspace& workspace, const SpeedVersusSizeChoices& choices,
                                     Interaction& interaction, const TextLocale& locale);
// "Load Data and Calculate" of the Functions To Remove page: the same up to the points, then
// the functions to remove.
void LoadAndFindFunctionsToRemove(Workspace& workspace, Interaction& interaction, const TextLocale& locale);
// "Calculate" of the SubBenchWeight page: Load All, then the sub-benchmark weights.
void LoadAndCalculateSubBenchWeights(Workspace& workspace, Interaction& interaction,
                                     const TextLocale& locale);

}  // namespace tallyforge
