// SPDX-License-Identifier: MIT
#include "app/override_cursor.h"

#include <QApplication>

namespace tallyforge {

// Pushes a cursor onto Qt's override stack and pops it on destruction, so uses can nest.
OverrideCursor::OverrideCursor(Qt::CursorShape shape) {
    QApplication::setOverrideCursor(shape);
}

OverrideCursor::~OverrideCursor() {
    QApplication::restoreOverrideCursor();
}

}  // namespace tallyforge
