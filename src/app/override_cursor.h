// SPDX-License-Identifier: MIT
#pragma once

#include <Qt>

namespace tallyforge {

// Shows `shape` over every window of the program while it lives, also where a window sets
// its own cursor.
class OverrideCursor {
public:
    explicit OverrideCursor(Qt::CursorShape shape);
    ~OverrideCursor();
    OverrideCursor(const OverrideCursor&) = delete;
    OverrideCursor& operator=(const OverrideCursor&) = delete;
};

}  // namespace tallyforge
