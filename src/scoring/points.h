#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/workspace.h"

namespace tallyforge {

struct TAuthor {
    std::string Initials;
    std::string Name;
    bool InBlended = false;
    int32_t Targets = 0;
    int32_t Winners = 0;
};

// The authors of section "Authors" of the authors file, up to the first missing or empty
// "Initials<n>". A missing file is an empty list.
std::vector<TAuthor> ReadAuthors(const std::string& path);

// "Give Points": one row per listed author with a function in the blended table, ranked by
// points; enables Create Spreadsheets.
void GivePoints(Workspace& workspace);

}  // namespace tallyforge
