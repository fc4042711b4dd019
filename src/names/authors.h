#pragma once

#include <cstdint>
#include <string>

namespace tallyforge {

// One author of the authors file, and what the points count for that author.
struct TAuthor {
    std::string Initials;  // as function names carry them, in upper case
    std::string Name;
    bool InBlended = false;
    int32_t Targets = 0;
    int32_t Winners = 0;
};

}  // namespace tallyforge
