#pragma once

#include <string>
#include <vector>

#include "names/authors.h"

namespace tallyforge {

// The authors of section "Authors" of the authors file, Initials<n> and Name<n> from n = 1 up
// to the first missing or empty "Initials<n>". A missing or unreadable file is an empty list.
std::vector<TAuthor> ReadAuthors(const std::string& path);

}  // namespace tallyforge
