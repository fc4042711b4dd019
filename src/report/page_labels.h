// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>
#include <vector>

#include "report/page_tables.h"

namespace tallyforge {

// The words the page shows for a name of the workbook ("BlendedSizePenalty" is "Blended ranking
// with size penalty"); a name without other words is shown as it is.
std::string_view ReaderLabel(std::string_view workbookName);

// The one name the page gives a target, its caption ("AMD 64 X2"), for any name the program has
// for it (its sheet "AMD64X2", its blended column "Phenom X2", its weights row); other texts are
// given back as they are.
std::string_view TargetDisplayName(std::string_view name);

// Gives the parts the page's words: their labels, titles, headings and facts read as
// ReaderLabel says, and every target, in a tab, a heading or a row of the winners or weights,
// its display name. The parts' ids stay.
void UseReaderLabels(std::vector<PagePart>& parts);

}  // namespace tallyforge
