#pragma once

#include <string>

namespace tallyforge {

// The authors file beside the executable; needs the application object.
std::string DefaultAuthorsFileName();

// The user's own authors file, read when there is none beside the executable:
// Tallyforge/Authors.Ini in the user's configuration folder ($XDG_CONFIG_HOME, or ~/.config).
std::string UserAuthorsFileName();

}  // namespace tallyforge
