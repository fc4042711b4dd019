// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>

#include "core/interaction.h"
#include "core/text_locale.h"
#include "core/workspace.h"

namespace tallyforge {

// Runs `body`, which loads or scores the round in `folder`: an Error from it that names
// neither that folder nor a file in it gets the folder before the place it names.
void NamingRoundFolder(const std::string& folder, const std::function<void()>& body);

// The earlier round in `folder`, loaded and scored as `later` was: with its authors file and
// Exclude RTL Function, and the folder's own function sizes file and penalty. Nothing is
// written into the folder (the template question is answered no); its warnings and progress
// go to `interaction`, naming the folder. A failure names the folder.
Workspace LoadEarlierRound(const Workspace& later, const std::string& folder, Interaction& interaction,
                           const TextLocale& locale);

// Compares the loaded and scored workspace with the earlier round in `folder` into
// workspace.comparison, which stays empty when that fails. The comparison is current while the
// tables, rankings, winners and points it read are (Result::Comparison).
void CompareWithEarlierRound(Workspace& workspace, const std::string& folder, double noisePercent,
                             Interaction& interaction, const TextLocale& locale);

// Load All and "Get Winners" in the result folder, then the comparison with the earlier round
// in `earlierFolder`; a failure names the folder it happened in. `checkLoaded`, when given,
// runs once the result folder is loaded, before it is scored.
void LoadAndCompareRounds(Workspace& workspace, const std::string& earlierFolder, double noisePercent,
                          Interaction& interaction, const TextLocale& locale,
                          const std::function<void()>& checkLoaded = {});

}  // namespace tallyforge
