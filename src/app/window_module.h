// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QtGlobal>

#include <string>
#include <vector>

#include "core/winner_runs.h"

class QCoreApplication;

// The entry points of the window module, which holds the windows and the chart drawing so
// that the batch mode starts without the GUI libraries. The program loads the module beside
// it only to open the window or to draw a chart, and looks these up by name. The module links
// its own copy of the core; only texts, the winner runs and the application object cross
// between the two.
extern "C" {

// A QApplication, the application object that the window and the chart need. The caller owns it.
Q_DECL_EXPORT QCoreApplication* tallyforge_make_gui_application(int& argc, char** argv);

// Opens the main window, on `folder` when it is not empty, and runs the event loop until it
// closes. Returns the program's exit code.
Q_DECL_EXPORT int tallyforge_run_window(const QString& folder);

// Saves the chart of the speed-versus-size winner `runs` to `fileName`. Returns false, with the
// message in `error`, when it cannot.
Q_DECL_EXPORT bool tallyforge_save_chart(const std::vector<tallyforge::WinnerRun>& runs,
                                         const QString& fileName, std::string& error);
}
