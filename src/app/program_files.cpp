#include "app/program_files.h"

#include <QCoreApplication>

#include "app/qt_text.h"

namespace tallyforge {

std::string DefaultAuthorsFileName() {
    return FromQString(QCoreApplication::applicationDirPath() + QStringLiteral("/Authors.Ini"));
}

}  // namespace tallyforge
