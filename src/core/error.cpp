#include "core/error.h"

namespace tallyforge {

std::string DisplayMessage(const std::string& message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') {
        return message + '.';
    }
    return message;
}

}  // namespace tallyforge
