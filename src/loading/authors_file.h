#pragma once

#include <string>
#include <vector>

#include "names/authors.h"

namespace tallyforge {

// What the authors file gave.
struct AuthorsFile {
    std::vector<TAuthor> authors;
    std::string warning;  // why there are no authors when the file is missing or unreadable
};

// The authors of section "Authors" of the authors file, Initials<n> and Name<n> from n = 1 up
// to the first missing or empty "Initials<n>". A missing or unreadable file gives no authors and
// a warning naming it; a path that is no regular file fails (ReadRegularFile).
AuthorsFile ReadAuthors(const std::string& path);

}  // namespace tallyforge
