// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace tallyforge::fuzz {

// True when `text` is one JSON value (objects, arrays, strings, integers) in valid UTF-8,
// followed by nothing but a line end.
bool IsValidJson(std::string_view text);

}  // namespace tallyforge::fuzz
