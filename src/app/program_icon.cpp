// SPDX-License-Identifier: MIT
#include "app/program_icon.h"

#include <QDirIterator>
#include <QString>

namespace tallyforge {

using namespace Qt::StringLiterals;

// Gathers the PNG files under the resource folder :/icons, subfolders included, so the sizes are
// not listed in code.
QIcon ProgramIcon() {
    QIcon icon;
    QDirIterator sizes(u":/icons"_s, {u"*.png"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (sizes.hasNext()) {
        icon.addFile(sizes.next());
    }
    return icon;
}

}  // namespace tallyforge
