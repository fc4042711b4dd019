// SPDX-License-Identifier: MIT
#include "app/window_module.h"

#include <QApplication>

#include "app/run_window.h"
#include "app/speed_versus_size_chart.h"
#include "app/translations.h"
#include "core/error.h"

QCoreApplication* tallyforge_make_gui_application(int& argc, char** argv) {
    // The desktop matches the windows to the desktop entry, and so to its icon, by this name.
    QGuiApplication::setDesktopFileName(QString::fromUtf8(TALLYFORGE_APP_ID));
    return new QApplication(argc, argv);
}

int tallyforge_run_window(const QString& folder) {
    // Only the window speaks the user's language: the batch mode's messages and files stay as
    // scripts read them.
    tallyforge::InstallTranslations(*qApp, QCoreApplication::applicationDirPath() +
                                               QString::fromUtf8("/" TALLYFORGE_TRANSLATIONS_FOLDER));
    return tallyforge::RunWindow(*qApp, folder);
}

// The program has a copy of the core of its own: the message crosses, not the exception.
bool tallyforge_save_chart(const std::vector<tallyforge::WinnerRun>& runs, const QString& fileName,
                           std::string& error) {
    try {
        tallyforge::SaveSpeedVersusSizeChart(runs, fileName);
        return true;
    } catch (const tallyforge::Error& failure) {
        error = failure.message();
        return false;
    }
}
