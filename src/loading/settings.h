// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/workspace.h"

namespace tallyforge {

inline constexpr std::string_view kSettingsFileName = "Tallyforge.Ini";

// The settings file moved from the user's configuration folder into the program's own folder
// there. When nothing is at `path` yet, a regular file at `formerPath` is copied there, so that
// its settings, and any other sections it holds, carry over; the former file stays.
void TakeOverFormerSettings(const std::string& path, const std::string& formerPath);

// Reads section "Settings" of the settings file into workspace.settings and sets the caption.
void ReadSettings(Workspace& workspace, const std::string& path);
// Writes the settings; other sections and keys stay. Throws "Unable to write to <path>: <reason>".
void WriteSettings(const Workspace& workspace, const std::string& path);

// The options dialog's folder list entered `folder`.
void FolderChanged(Workspace& workspace, const std::string& folder);
// The user names `folder`, in the folder list or on the command line: FolderChanged when it
// can be entered. Else it stays the result folder, so that every command fails on it, and
// nothing of the folder before stays usable: the target tables, their fields, the challenge
// fields, winners and points are emptied and the scoring buttons disabled, the caption asks for
// another folder, and Error "Cannot enter folder "<folder>". <reason>".
void EnterFolder(Workspace& workspace, const std::string& folder);
// Closing the options dialog: write the settings, set the caption, empty winners and points.
// A folder typed that cannot be entered then fails as in EnterFolder.
void CloseOptions(Workspace& workspace, const std::string& settingsPath);
// The folders chosen lately are kept in a file of their own beside the settings file: one
// path a line, the latest first.
inline constexpr size_t kMaxRecentFolders = 10;
std::string RecentFoldersPath(const std::string& settingsPath);
// The recent folders that still exist, at most kMaxRecentFolders; none when the file is
// missing or cannot be read, as the list is only a way back to them.
std::vector<std::string> ReadRecentFolders(const std::string& path);
// Puts `folder` first in the list (once), drops the folders gone since and the oldest beyond
// kMaxRecentFolders, and saves the list. A path that holds a line end cannot be kept in it.
// Throws "Unable to write to <path>: <reason>".
void RememberRecentFolder(const std::string& path, const std::string& folder);
// The main window's first showing: the challenge fields from the first ".txt" file.
void FillChallengeFieldsFromFolder(Workspace& workspace);

}  // namespace tallyforge
