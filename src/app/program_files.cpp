/*
 * Builds both candidate paths of the authors file as byte strings, converted by FromQString;
 * neither function checks that the file or its folder exists.
 */
#include "app/program_files.h"

#include <QCoreApplication>
#include <QStandardPaths>

#include "app/qt_text.h"

namespace tallyforge {

std::string DefaultAuthorsFileName() {
    return FromQString(QCoreApplication::applicationDirPath() + QStringLiteral("/Authors.Ini"));
}

std::string UserAuthorsFileName() {
    return FromQString(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                       QStringLiteral("/Tallyforge/Authors.Ini"));
}

}  // namespace tallyforge
