// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/json_writer.h"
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

// The page's data, handed to `sink` in pieces in order: the cells of every table's columns in
// order, the head, then four bytes holding the length of the head (least significant first). The
// head is a JSON document safe to stand inside a <script> element. Every text that is not
// a plain integer is kept once, in "texts", with the author its function name names in
// "textAuthors" (an index into "authors", or -1); a table gives its "rows" and the number of its
// "columns". A part that ranks its rows names how in "ranking" ("target", "blended").
// "authorNames" gives beside "authors" each author's name, "" where the authors file names none.
//
// A column is one byte of kind (0 integers, 2 indexes into "texts", plus 1 when it holds
// differences), one byte W, the origin of the differences in eight bytes, then W planes of one
// byte a row: plane k holds byte k of each row's code. A code is 0 for an empty cell, else the
// value, or its difference from the last value above it (the first row's from the origin), in
// zig-zag form (0, -1, 1, -2 ... as 0, 1, 2, 3 ...) plus 1; the origin is in zig-zag form, and
// numbers of several bytes have the least significant first. Byte planes of small codes deflate
// far better than text: at 100,000 functions a figure takes 2.6 bytes against 3.3 as JSON.
void WritePageData(const PageHeading& heading, const std::vector<PagePart>& parts, const TextSink& sink);

}  // namespace tallyforge
