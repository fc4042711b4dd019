// SPDX-License-Identifier: MIT
#include "app/fitted_font.h"

#include <algorithm>

namespace tallyforge {

namespace {
// Shrinks a font in half-point steps until the caller's test accepts it; at the lower bound it is
// returned even if it does not fit.
constexpr qreal kSmallestPointSize = 6;
}

QFont ShrinkUntilFits(QFont font, const std::function<bool(const QFont&)>& fits) {
    // From 7.2 points the sizes tried are 7.2, 6.7, 6.2 and 6.
    while (!fits(font) && font.pointSizeF() > kSmallestPointSize) {
        font.setPointSizeF(std::max(kSmallestPointSize, font.pointSizeF() - 0.5));
    }
    return font;
}

}  // namespace tallyforge
