#pragma once

#include <QString>

class QApplication;

namespace tallyforge {

// The settings file in the platform's folder for configuration files, which is created
// when it is missing.
QString DefaultSettingsPath();

// Starts the windows and runs the event loop; a non-empty `folder` is taken as if the user
// had opened it in the options dialog. Returns the program's exit code.
int RunWindow(QApplication& application, const QString& folder);

}  // namespace tallyforge
