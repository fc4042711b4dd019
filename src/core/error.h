#pragma once

#include <stdexcept>
#include <string>

namespace tallyforge {

// The one exception type of the program: a command that fails throws it with the message
// the user sees. Nothing is rolled back; what was written before the throw stays. The
// message is kept whole: what() would end it at a NUL byte that came from an input file.
class Error : public std::runtime_error {
public:
    explicit Error(std::string message) : std::runtime_error(message), m_message(std::move(message)) {}

    const std::string& message() const { return m_message; }

private:
    std::string m_message;
};

// The text shown in an error box: a full stop is added when the last character's code is
// above that of the full stop (a letter, a digit or a colon, for example).
std::string DisplayMessage(const std::string& message);

}  // namespace tallyforge
