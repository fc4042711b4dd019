// SPDX-License-Identifier: MIT
#include "core/round_comparison.h"

namespace tallyforge {

std::string KindText(const FunctionChange& change) {
    switch (change.kind) {
        case ChangeKind::Improved:
            return "improved";
        case ChangeKind::Worse:
            return "worse";
        case ChangeKind::WithinNoise:
            return "~";
        case ChangeKind::New:
            return "new";
        case ChangeKind::Gone:
            return "gone";
        case ChangeKind::CaseRenamed:
            return "renamed from " + change.oldName;
    }
    return {};
}

}  // namespace tallyforge
