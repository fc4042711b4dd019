#pragma once

#include <stdexcept>
#include <string>

namespace tallyforge {

// The one exception type of the program: a command that fails throws it with the message
// the user sees. Nothing is rolled back; what was written before the throw stays.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The text shown in an error box: a full stop is added when the last character's code is
// above that of the full stop (a letter, a digit or a colon, for example).
std::string DisplayMessage(const std::string& message);

}  // namespace tallyforge
