// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "names/authors.h"

namespace tallyforge {

// The authors file's name in each folder where the program looks for it.
inline constexpr std::string_view kAuthorsFileName = "Authors.Ini";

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

// The authors of the file the program finds by default: the first of `places` where there is
// one, read as ReadAuthors does for AuthorsFileOrigin::Default. Empty places and repeats are
// passed over; when none holds a file the warning names every place looked at.
AuthorsFile ReadDefaultAuthors(const std::vector<std::string>& places);

}  // namespace tallyforge
