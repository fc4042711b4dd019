#include "scoring/blended_size_penalty.h"

#include <vector>

#include "core/error.h"
#include "core/numbers.h"
#include "names/size_lookup.h"
#include "scoring/ranking.h"

namespace tallyforge {

namespace {

constexpr int kSizeCol = 8;
constexpr int kPenalisedCol = 9;

void FillSizes(Table& table, const Table& functionSizes) {
    const SizeLookup sizes(functionSizes);
    for (int row = 0; row < table.rowCount(); ++row) {
        NamingPlace(FunctionAt(table, row),
                    [&] { table.setCell(kSizeCol, row, sizes.sizeText(table.cell(0, row))); });
    }
}

// Column 9 of every row, returned as integers too.
std::vector<int32_t> FillPenalisedTotals(Table& table, int32_t penalty, bool largerIsBetter) {
    std::vector<int32_t> penalisedTotals;
    penalisedTotals.reserve(static_cast<size_t>(table.rowCount()));
    for (int row = 0; row < table.rowCount(); ++row) {
        NamingPlace(FunctionAt(table, row), [&] {
            const int32_t total = StrToInt(table.cell(kTotalCol, row));
            const int32_t sizePenalty = CheckedMul(StrToInt(table.cell(kSizeCol, row)), penalty);
            const int32_t penalised =
                largerIsBetter ? CheckedSub(total, sizePenalty) : CheckedAdd(total, sizePenalty);
            table.setCell(kPenalisedCol, row, std::to_string(penalised));
            penalisedTotals.push_back(penalised);
        });
    }
    return penalisedTotals;
}

// The size penalty constant; an empty one most often means that no sizes file was loaded.
std::string PenaltyPlace(const Workspace& workspace) {
    if (workspace.rankings.penaltyForSize.empty() && workspace.functionSizes.cell(0, 0).empty()) {
        return "size penalty constant (no function sizes file was loaded)";
    }
    return "size penalty constant";
}

}  // namespace

void RankWithSizePenalty(const Workspace& workspace, int32_t penalty, const TextLocale& locale, Table& table,
                         std::string& speedUpOverRtl) {
    const bool largerIsBetter = LargerIsBetter(workspace.challenge);
    table = workspace.rankings.blended;
    SortRowsByText(table, 0, Order::Ascending);
    table.setColCount(kPenalisedCol + 1);
    FillSizes(table, workspace.functionSizes);
    const std::vector<int32_t> penalisedTotals = FillPenalisedTotals(table, penalty, largerIsBetter);
    SortRowsByInteger(table, penalisedTotals, largerIsBetter ? Order::Descending : Order::Ascending);
    SetColumnWidths(table, 160, 50);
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
