// SPDX-License-Identifier: MIT
#include "core/text_locale.h"

#include "core/text.h"

namespace tallyforge {

void FixedTextLocale::stableSortIgnoringCase(std::vector<std::string>& names) const {
    const std::vector<std::string> keys =
        KeysOf<std::string>(names, [](const std::string& name) { return AsciiLower(name); });
    // std::string compares as unsigned bytes, a prefix first.
    StableSortByKeys(names, keys);
}

}  // namespace tallyforge
