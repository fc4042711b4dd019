// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QCoreApplication;

namespace tallyforge {

// Shows the window in the user's language (the system locale's): the program's translation from
// `folder`, and Qt's own for its standard dialogs. A language without a translation stays in
// English.
void InstallTranslations(QCoreApplication& application, const QString& folder);

}  // namespace tallyforge
