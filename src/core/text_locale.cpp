#include "core/text_locale.h"

#include "core/text.h"

namespace tallyforge {

void FixedTextLocale::stableSortIgnoringCase(std::vector<std::string>& names) const {
    std::vector<std::string> keys;
    keys.reserve(names.size());
    for (const std::string& name : names) {
        keys.push_back(AsciiLower(name));
    }
    // std::string compares as unsigned bytes, a prefix first.
    StableSortByKeys(names, keys);
}

}  // namespace tallyforge
