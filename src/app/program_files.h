#pragma once

#include <string>

namespace tallyforge {

// The authors file beside the executable; needs the application object.
std::string DefaultAuthorsFileName();

}  // namespace tallyforge
