// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>

namespace tallyforge {

// The program's icon, at every size built into the resources.
QIcon ProgramIcon();

}  // namespace tallyforge
