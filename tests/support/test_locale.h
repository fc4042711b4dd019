// SPDX-License-Identifier: MIT
#pragma once

#include "core/text_locale.h"

namespace tallyforge::testing {

// The library tests' locale: names compared with ASCII letters folded, a full stop for the
// decimal separator.
inline const FixedTextLocale kLocale;

}  // namespace tallyforge::testing
