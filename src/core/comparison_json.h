// SPDX-License-Identifier: MIT
#pragma once

#include "core/json_writer.h"
#include "core/round_comparison.h"

namespace tallyforge {

// The comparison of two rounds as one JSON object: its folders, versions and noise band, each
// ranking's changes (figures and ranks as numbers, a missing one as null), the winners and the
// points.
void WriteComparison(JsonWriter& json, const RoundComparison& comparison);

// What the JSON and the table call a kind of change.
const char* ChangeKindName(ChangeKind kind);

}  // namespace tallyforge
