// SPDX-License-Identifier: MIT
#include "scoring/blended_size_penalty.h"

#include <algorithm>
#include <numeric>
#include <string_view>
#include <vector>

#include "core/error.h"
#include "core/numbers.h"
#include "core/parallel.h"
#include "core/row_order.h"
#include "names/size_lookup.h"
#include "scoring/ranking.h"

namespace tallyforge {

namespace {

constexpr int kSizeCol = 8;

// The blended rows in ascending name order, with the sizes and then the penalised totals of
// as many of them as were worked out.
struct Penalised {
    std::vector<int> byName;
    std::vector<CellText> sizes;  // cells of the sizes table
    std::vector<int32_t> totals;
};

// Ranges of rows on threads; a failure keeps the sizes, or totals, before the first row that
// failed, as working them out in order would.
void FindSizes(const Table& blended, const Table& functionSizes, Penalised& penalised) {
    const std::vector<SizeLookup> sizes = LookupsForRanges(functionSizes, penalised.byName.size());
    ParallelFillInOrder(penalised.sizes, penalised.byName.size(), sizes.size(), [&](size_t range, size_t i) {
        const int row = penalised.byName[i];
        return NamingPlace(FunctionAt(blended, row),
                           [&] { return sizes[range].sizeText(blended.name(row)); });
    });
}

void PenaliseTotals(const Table& blended, int32_t penalty, bool largerIsBetter, Penalised& penalised) {
    const size_t rows = penalised.byName.size();
    ParallelFillInOrder(penalised.totals, rows, FillRanges(rows), [&](size_t, size_t i) {
        const int row = penalised.byName[i];
        return NamingPlace(FunctionAt(blended, row), [&] {
            const int32_t total = StrToInt(blended.cell(kTotalCol, row));
            const int32_t sizePenalty = CheckedMul(StrToInt(penalised.sizes[i]), penalty);
            return largerIsBetter ? CheckedSub(total, sizePenalty) : CheckedAdd(total, sizePenalty);
        });
    });
}

// The blended rows in the order of `ranked` (places in the name order), each with its size and
// penalised total where there is one.
Table PenalisedTable(const Table& blended, const Penalised& penalised, const std::vector<int>& ranked) {
    std::vector<int> rows(ranked.size());
    std::transform(ranked.begin(), ranked.end(), rows.begin(), [&](int i) { return penalised.byName[i]; });
    Table table = blended.withRowsInOrder(rows, kPenalisedTotalCol + 1);
    table.setColCount(kPenalisedTotalCol + 1);
    for (size_t row = 0; row < ranked.size(); ++row) {
        const size_t i = static_cast<size_t>(ranked[row]);
        if (i < penalised.sizes.size()) {
            table.setCell(kSizeCol, static_cast<int>(row), penalised.sizes[i]);
        }
        if (i < penalised.totals.size()) {
            table.setCell(kPenalisedTotalCol, static_cast<int>(row), std::to_string(penalised.totals[i]));
        }
    }
    return table;
}

// The size penalty constant; an empty one most often means that no sizes file was loaded.
std::string PenaltyPlace(const Workspace& workspace) {
    if (workspace.rankings.penaltyForSize.empty() && workspace.functionSizes.name(0).empty()) {
        return "size penalty constant (no function sizes file was loaded)";
    }
    return "size penalty constant";
}

}  // namespace

void RankWithSizePenalty(const Workspace& workspace, int32_t penalty, const TextLocale& locale, Table& table,
                         std::string& speedUpOverRtl) {
    const bool largerIsBetter = LargerIsBetter(workspace.challenge);
    const Table& blended = workspace.rankings.blended;
    // Every size comes first, then the penalised totals, in name order; a failure leaves the rows
    // in that order with what was worked out.
    Penalised penalised{RowOrderByText(blended, 0, Order::Ascending), {}, {}};
    try {
        FindSizes(blended, workspace.functionSizes, penalised);
        PenaliseTotals(blended, penalty, largerIsBetter, penalised);
    } catch (...) {
        std::vector<int> nameOrder(penalised.byName.size());
        std::iota(nameOrder.begin(), nameOrder.end(), 0);
        table = PenalisedTable(blended, penalised, nameOrder);
        throw;
    }
    table = PenalisedTable(
        blended, penalised,
        RowOrderByInteger(penalised.totals, largerIsBetter ? Order::Descending : Order::Ascending));
    SetColumnWidths(table, 160, 50);
    // Emptied first, so that a speed-up that fails leaves none of an earlier ranking.
    speedUpOverRtl.clear();
    speedUpOverRtl = SpeedUpOverRtl(table, kTotalCol, largerIsBetter, locale.decimalSeparator());
}

void CalculateBlendedSizePenalty(Workspace& workspace, const TextLocale& locale) {
    MarkStarted(workspace, Result::BlendedSizePenalty);
    const int32_t penalty = NamingPlace([&workspace] { return PenaltyPlace(workspace); },
                                        [&workspace] { return StrToInt(workspace.rankings.penaltyForSize); });
    NamingTable("BlendedSizePenalty", [&] {
        RankWithSizePenalty(workspace, penalty, locale, workspace.rankings.blendedSizePenalty,
                            workspace.rankings.blendedSizePenaltySpeedUpOverRtl);
    });
    MarkComputed(workspace, Result::BlendedSizePenalty);
}

}  // namespace tallyforge
