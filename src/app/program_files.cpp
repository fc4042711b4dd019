// SPDX-License-Identifier: MIT
#include "app/program_files.h"

#include <QCoreApplication>
#include <QStandardPaths>

#include "app/qt_text.h"
#include "core/paths.h"
#include "loading/settings.h"

namespace tallyforge {

using namespace Qt::StringLiterals;

namespace {

// Builds each path from one of two bases, the executable's folder or Qt's generic configuration
// location, and converts it to bytes with FromQString. It neither checks that a file exists nor
// creates a folder.
std::string XdgConfigHome() {
    return FromQString(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

}  // namespace

std::string DefaultAuthorsFileName() {
    return FromQString(QCoreApplication::applicationDirPath() + u"/Authors.Ini"_s);
}

std::string UserConfigFolder() {
    // GenericConfigLocation carries no application name, so the program's folder is added here.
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
