// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace tallyforge {

// The authors file beside the executable; needs the application object.
std::string DefaultAuthorsFileName();

// The program's files in the user's configuration folder ($XDG_CONFIG_HOME, or ~/.config) all
// lie in its folder Tallyforge there.
std::string UserConfigFolder();

// The user's own authors file, read when there is none beside the executable:
// Tallyforge/Authors.Ini in the user's configuration folder.
std::string UserAuthorsFileName();

// The window's settings file, Tallyforge/Tallyforge.Ini in the user's configuration folder.
std::string UserSettingsFileName();
// Where the settings file lay before it moved into the program's folder: Tallyforge.Ini in the
// user's configuration folder itself.
std::string FormerUserSettingsFileName();

}  // namespace tallyforge
