#pragma once

#include <string>
#include <string_view>

#include "core/workspace.h"

namespace tallyforge {

inline constexpr std::string_view kSettingsFileName = "Tallyforge.Ini";

// Reads section "Settings" of the settings file into workspace.settings and sets the caption.
void ReadSettings(Workspace& workspace, const std::string& path);
// Writes the settings; other sections and keys stay. Throws "Unable to write to <path>".
void WriteSettings(const Workspace& workspace, const std::string& path);

// The options dialog's folder list entered `folder`.
void FolderChanged(Workspace& workspace, const std::string& folder);
// Empties every row of the winners and points tables (the counts stay) and disables Create
// Spreadsheets until the points are given again.
void ClearWinnersAndPoints(Workspace& workspace);
// Closing the options dialog: write the settings, set the caption, empty winners and points.
void CloseOptions(Workspace& workspace, const std::string& settingsPath);
// The main window's first showing: the challenge fields from the first ".txt" file.
void FillChallengeFieldsFromFolder(Workspace& workspace);

}  // namespace tallyforge
