// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

namespace tallyforge {

// One author of the authors file, and what the points count for that author.
struct TAuthor {
    std::string initials;  // as function names carry them, in upper case
    std::string name;
    bool inBlended = false;
    int32_t targets = 0;
    int32_t winners = 0;
};

}  // namespace tallyforge
