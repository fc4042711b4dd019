#pragma once

#include <string_view>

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

// "Load All": reads every result file and the function sizes file of the result folder. A
// folder that does not exist fails with "Folder <folder> does not exist", one without a result
// file with "No result files found in <folder>"; either leaves nothing of an earlier folder.
// Both rankings are emptied, their speed-ups with them.
void LoadAll(Workspace& workspace, Interaction& interaction, const TextLocale& locale);

}  // namespace tallyforge
