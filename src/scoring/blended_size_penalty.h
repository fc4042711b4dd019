// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

#include "core/table.h"
#include "core/text_locale.h"
#include "core/workspace.h"

namespace tallyforge {

// The blended ranking re-ranked with size times `penalty` into `table`, and its speed-up into
// `speedUpOverRtl`. Reads the blended table and the sizes table: every row's size first, then
// the penalised totals, so that a function without a size fails before any total is written.
void RankWithSizePenalty(const Workspace& workspace, int32_t penalty, const TextLocale& locale, Table& table,
                         std::string& speedUpOverRtl);

// The Blended Size Penalty page's "Calculate": ranks under the penalty field into the page's
// table and speed-up, stamped as computed from the blended ranking and that penalty.
void CalculateBlendedSizePenalty(Workspace& workspace, const TextLocale& locale);

}  // namespace tallyforge
