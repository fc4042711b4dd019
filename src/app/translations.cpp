// SPDX-License-Identifier: MIT
#include "app/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tallyforge {

using namespace Qt::StringLiterals;

namespace {

// Looks for a translation of the system's language, such as tallyforge_de.qm, and installs it if
// it loads; otherwise the source texts stay. Texts already fetched through tr() do not change, so
// this comes before the windows are built.
void InstallTranslation(QCoreApplication& application, const QString& name, const QString& folder) {
    auto* translator = new QTranslator(&application);
    if (translator->load(QLocale::system(), name, u"_"_s, folder)) {
        QCoreApplication::installTranslator(translator);
    } else {
        delete translator;
    }
}

}  // namespace

void InstallTranslations(QCoreApplication& application, const QString& folder) {
    InstallTranslation(application, u"tallyforge"_s, folder);
    InstallTranslation(application, u"qtbase"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

}  // namespace tallyforge
