#include "app/run_window.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>

#include "app/main_form.h"
#include "app/qt_text.h"
#include "loading/settings.h"

namespace tallyforge {

namespace {

// The settings file in the platform's folder for configuration files, which is created
// when it is missing.
QString DefaultSettingsPath() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QDir().mkpath(folder);
    return folder + u'/' + ToQString(kSettingsFileName);
}

}  // namespace

int RunWindow(QApplication& application, const QString& folder) {
    TMainForm mainForm(MainFormSetup{DefaultSettingsPath()});
    // Before the first showing, so that the challenge fields come from this folder.
    if (!folder.isEmpty()) {
        mainForm.chooseFolder(folder);
    }
    mainForm.show();
    return application.exec();
}

}  // namespace tallyforge
