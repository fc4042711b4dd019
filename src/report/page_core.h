// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "report/page_data.h"
#include "report/page_tables.h"

namespace tallyforge {

// What the summary tells beyond the parts' tables.
struct PageStory {
    std::vector<std::pair<std::string, std::string>> authorNames;  // initials and name
};

// Gives the winners' table, the first of the first part, beside each category and its winner
// the author's name, the winner's speed-up over the RTL function and its margins over the
// runner-up (the best function of another name that takes part in the category) and over the
// RTL function; a category without a winner says "no winner".
void AddWinnerStories(std::vector<PagePart>& parts, const PageStory& story, bool largerIsBetter);

// The page's title: the challenge, its version and "results".
std::string PageTitle(const PageHeading& heading);

// The page as plain HTML, which shows without a script: the heading, a link to every part, and
// the summary of the results (the winners' table, the points ranked with their rule, the first
// rows of each ranking). The page's script makes the summary its
// first part. `parts` begins with the winners.
std::string PageCoreHtml(const PageHeading& heading, const PageStory& story,
                         const std::vector<PagePart>& parts);

// The text as HTML, fit for an element's text and a quoted attribute value.
std::string EscapeHtml(std::string_view text);

// The part of `parts` with the id, or null.
const PagePart* FindPart(const std::vector<PagePart>& parts, std::string_view id);

// The element `tag` holding the text, with `attributes` as HTML.
std::string Element(std::string_view tag, std::string_view text, std::string_view attributes = {});

// A table of texts under `headings` in a box named `label`, which scrolls and so takes the
// focus; the columns `numbers` names are right-aligned, and a long text may break anywhere.
std::string TableHtml(std::string_view label, const std::vector<std::string_view>& headings,
                      const std::vector<std::vector<std::string>>& rows, const std::vector<bool>& numbers);

}  // namespace tallyforge
