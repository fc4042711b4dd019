// SPDX-License-Identifier: MIT
#include "app/window_placement.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

namespace tallyforge {

// Fits a window to the part of its screen that task bars leave free, and centres it there, frame
// included.
QSize SizeWithinScreen(const QWidget& window, QSize designed) {
    // What a window frame takes beyond the client area.
    constexpr QSize kFrameAllowance(16, 48);
    // Width and height are bounded separately: 1400x700 on a free area of 1366x768 becomes
    // 1350x700.
    return designed.boundedTo(window.screen()->availableGeometry().size() - kFrameAllowance);
}

void CentreOnScreen(QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

}  // namespace tallyforge
