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

// The authors of section "Authors" of the authors file at `path`, or at `otherPath` when there
// is none at `path` and `otherPath` is not empty: Initials<n> and Name<n> from n = 1 up to the
// first missing or empty "Initials<n>". A missing or unreadable file gives no authors and a
// warning naming where it was looked for; a path that is no regular file fails
// (ReadRegularFile).
AuthorsFile ReadAuthors(const std::string& path, const std::string& otherPath = {});

}  // namespace tallyforge
