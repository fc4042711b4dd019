// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>

#include <functional>

namespace tallyforge {

// The font made smaller by half points until `fits` accepts it, but not below 6 points:
// the captions have to fit the fixed window whatever the desktop's font.
QFont ShrinkUntilFits(QFont font, const std::function<bool(const QFont&)>& fits);

}  // namespace tallyforge
