#pragma once

#include <string>
#include <vector>

#include "names/authors.h"

namespace tallyforge {

// What the authors file gave.
struct AuthorsFile {
    std::vector<TAuthor> authors;
    std::string warning;  // why there are no authors, when the file gave none
};

// Whether the user named the authors file or the program took the one it finds by default.
enum class AuthorsFileOrigin { Default, Named };

// The authors of section "Authors" of the authors file, Initials<n> and Name<n> from n = 1 up
// to the first missing or empty "Initials<n>". A file that does not exist, cannot be read (no
// regular file, over 1 GiB, closed to us, not text) or holds no author gives no authors and a
// warning that names it and the reason; when the user named it, that is an Error instead.
AuthorsFile ReadAuthors(const std::string& path, AuthorsFileOrigin origin);

// The authors of the file the program finds by default: the one at `path`, or, when there is
// none there and `userPath` is not empty, the user's at `userPath`; read as ReadAuthors does for
// AuthorsFileOrigin::Default. When neither exists the warning names both.
AuthorsFile ReadDefaultAuthors(const std::string& path, const std::string& userPath);

}  // namespace tallyforge
