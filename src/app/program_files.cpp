#include "app/program_files.h"

#include <QCoreApplication>
#include <QStandardPaths>

#include "app/qt_text.h"
#include "core/paths.h"
#include "loading/settings.h"

namespace tallyforge {

namespace {

std::string XdgConfigHome() {
    return FromQString(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

}  // namespace

std::string DefaultAuthorsFileName() {
    return FromQString(QCoreApplication::applicationDirPath() + QStringLiteral("/Authors.Ini"));
}

std::string UserConfigFolder() {
    return JoinPath(XdgConfigHome(), "Tallyforge");
}

std::string UserAuthorsFileName() {
    return JoinPath(UserConfigFolder(), "Authors.Ini");
}

std::string UserSettingsFileName() {
    return JoinPath(UserConfigFolder(), kSettingsFileName);
}

std::string FormerUserSettingsFileName() {
    return JoinPath(XdgConfigHome(), kSettingsFileName);
}

}  // namespace tallyforge
