// SPDX-License-Identifier: MIT
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace tallyforge {

// The one exception type of the program: a command that fails throws it with the message
// the user sees. Nothing is rolled back; what was written before the throw stays. The
// message is kept whole: what() would end it at a NUL byte that came from an input file.
class Error : public std::runtime_error {
public:
    explicit Error(std::string message) : std::runtime_error(message), m_message(std::move(message)) {}

    const std::string& message() const { return m_message; }
    // Where it happened: "FILE:LINE" for a line of a file, "FILE" for a file as a whole,
    // "table Penryn, function NAME" for a scoring failure, "sheet Winners, cell B4" for a
    // workbook failure; empty when nothing says. It is kept apart from the message, whose text
    // stays the same.
    const std::string& where() const { return m_where; }
    void setWhere(std::string where) { m_where = std::move(where); }

private:
    std::string m_message;
    std::string m_where;
};

// The text shown in an error box: a full stop is added when the last character's code is
// above that of the full stop (a letter, a digit or a colon, for example).
std::string DisplayMessage(const std::string& message);

// The message as a terminal shows it: "WHERE: message", or the message alone.
std::string MessageWithWhere(const Error& error);

// Runs `body`; an Error from it that says nowhere gets the place that `where()` names. The
// place is only worked out when there is an error.
template <typename Where, typename Body>
decltype(auto) NamingPlace(Where&& where, Body&& body) {
    try {
        return body();
    } catch (Error& error) {
        if (error.where().empty()) {
            error.setWhere(where());
        }
        throw;
    }
}

// Runs `body`; an Error from it gets "table NAME" before the place it names (a function).
template <typename Body>
decltype(auto) NamingTable(std::string_view table, Body&& body) {
    try {
        return body();
    } catch (Error& error) {
        std::string where = "table " + std::string(table);
        if (!error.where().empty()) {
            where += ", " + error.where();
        }
        error.setWhere(std::move(where));
        throw;
    }
}

}  // namespace tallyforge
