// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/interaction.h"
#include "core/table.h"
#include "core/text_locale.h"
#include "core/workspace.h"

namespace tallyforge {

// The question "Load All" asks when the folder has no function sizes file.
inline constexpr std::string_view kTemplateQuestion =
    "No function size file found. Do you want to create a template";

// Empties every cell within the counts, then sets both counts to 1.
void ResetTargetTable(Table& table);

// The target's speed-up of its first row over its first RTL function, into its field.
void SetTargetSpeedUpOverRtl(Target& target, const Challenge& challenge, const TextLocale& locale);

// Works out again each target's speed-up that a single file loaded since has left out of date.
void SetOutOfDateSpeedUpsOverRtl(Workspace& workspace, const TextLocale& locale);

// "Load All": reads every result file and the function sizes file of the result folder. A
// folder that does not exist fails with "Folder <folder> does not exist", one without a result
// file with "No result files found in <folder>"; either leaves nothing of an earlier folder.
// Both rankings are emptied, their speed-ups with them. `interaction` is told which targets
// have no result file, and when the sizes are the template's placeholders.
void LoadAll(Workspace& workspace, Interaction& interaction, const TextLocale& locale);

// The files in `folder` that Load All reads, each kind in the order it loads them; none when
// the folder cannot be read.
struct FolderInputs {
    std::vector<std::string> resultFiles;
    std::vector<std::string> sizesFiles;
};
FolderInputs InputFilesOfFolder(const std::string& folder);

// Where Load All writes the function sizes template of `challenge` in `folder`.
std::string SizesTemplatePath(const std::string& folder, const Challenge& challenge);

}  // namespace tallyforge
