// SPDX-License-Identifier: MIT
#include "core/error.h"

namespace tallyforge {

std::string DisplayMessage(const std::string& message) {
    // Without the cast, the last byte of a non-ASCII UTF-8 letter would be negative where char is
    // signed, and no full stop would follow.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') {
        return message + '.';
    }
    return message;
}

std::string MessageWithWhere(const Error& error) {
    return error.where().empty() ? error.message() : error.where() + ": " + error.message();
}

}  // namespace tallyforge
