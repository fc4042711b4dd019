// SPDX-License-Identifier: MIT
#pragma once

#include "core/provenance.h"
#include "core/workspace.h"

namespace tallyforge::testing {

// Stamps the loaded tables, both rankings, the winners and the points as computed, in the
// order of the chain, from the settings as they stand: as a scored folder leaves them.
inline void MarkScored(Workspace& workspace) {
    for (Result result : kWorkbookResults) {
        MarkComputed(workspace, result);
    }
}

}  // namespace tallyforge::testing
