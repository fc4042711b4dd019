// SPDX-License-Identifier: MIT
#pragma once

#include <QSize>

class QWidget;

namespace tallyforge {

// `designed`, or less where the window's screen (less a frame's room) is smaller: a high scale
// on a small screen.
QSize SizeWithinScreen(const QWidget& window, QSize designed);

// Moves a window to the middle of the screen it is on.
void CentreOnScreen(QWidget& window);

}  // namespace tallyforge
