// SPDX-License-Identifier: MIT
#include "app/run_window.h"

#include <QApplication>
#include <QDir>

#include "app/main_form.h"
#include "app/program_files.h"
#include "app/qt_text.h"
#include "core/error.h"
#include "loading/settings.h"

namespace tallyforge {

namespace {

// The settings file in the program's configuration folder, which is created when it is
// missing. A settings file where earlier versions kept it is taken over.
QString DefaultSettingsPath() {
    QDir().mkpath(ToQString(UserConfigFolder()));
    const std::string path = UserSettingsFileName();
    try {
        TakeOverFormerSettings(path, FormerUserSettingsFileName());
    } catch (const Error&) {
        // The program's folder cannot take it: the settings stay where they were.
        return ToQString(FormerUserSettingsFileName());
    }
    return ToQString(path);
}

}  // namespace

int RunWindow(QApplication& application, const QString& folder) {
    TMainForm mainForm(MainFormSetup{DefaultSettingsPath()});
    // Before the first showing, so that the challenge fields come from this folder.
    if (!folder.isEmpty()) {
        mainForm.enterFolder(folder);
    }
    mainForm.show();
    return application.exec();
}

}  // namespace tallyforge
