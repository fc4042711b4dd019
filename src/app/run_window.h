// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QApplication;

namespace tallyforge {

// Starts the windows and runs the event loop; a non-empty `folder` is taken as if the user
// had opened it in the options dialog. Returns the program's exit code.
int RunWindow(QApplication& application, const QString& folder);

}  // namespace tallyforge
