// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "report/page_tables.h"

namespace tallyforge {

// What the page's heading says.
struct PageHeading {
    std::string challengeName;
    std::string challengeVersion;
    std::string folderName;
    std::string madeAt;
    bool largerIsBetter = false;  // of the targets' benchmark figures
    // Initials and name, as the authors file lists them.
    std::vector<std::pair<std::string, std::string>> authorNames{};
};

// The page's data as one JSON document, safe to stand inside a <script> element. Every text
// that is not a plain integer is kept once, in "texts", with the author its function name
// names in "textAuthors" (an index into "authors", or -1); a table's column is either
// {"n": integers or null for empty} or {"t": indexes into "texts"}. A part that ranks its rows
// names how in "ranking" ("target", "blended"). "authorNames" gives beside "authors" each
// author's name, "" where the authors file names none.
std::string PageDataJson(const PageHeading& heading, const std::vector<PagePart>& parts);

}  // namespace tallyforge
