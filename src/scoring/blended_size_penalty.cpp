#include "scoring/blended_size_penalty.h"

#include <cstdint>
#include <string>
#include <vector>

#include "core/error.h"
#include "core/numbers.h"
#include "names/size_lookup.h"
#include "scoring/ranking.h"

namespace tallyforge {

namespace {

constexpr int kSizeCol = 8;
constexpr int kPenalisedCol = 9;

// The size penalty constant; an empty one most often means that no sizes file was loaded.
std::string PenaltyPlace(const Workspace& workspace) {
    if (workspace.rankings.penaltyForSize.empty() && workspace.functionSizes.cell(0, 0).empty()) {
        return "size penalty constant (no function sizes file was loaded)";
    }
    return "size penalty constant";
}

}  // namespace

void CalculateBlendedSizePenalty(Workspace& workspace, const TextLocale& locale) {
    const int32_t penalty = NamingPlace([&workspace] { return PenaltyPlace(workspace); },
                                        [&workspace] { return StrToInt(workspace.rankings.penaltyForSize); });
    const bool largerIsBetter = LargerIsBetter(workspace.challenge);

    Table& table = workspace.rankings.blendedSizePenalty;
    table = workspace.rankings.blended;
    SortRowsByText(table, 0, Order::Ascending);
    table.setColCount(kPenalisedCol + 1);

    const SizeLookup sizes(workspace.functionSizes);
    std::vector<int32_t> penalisedTotals;
    NamingTable("BlendedSizePenalty", [&] {
        for (int row = 0; row < table.rowCount(); ++row) {
            NamingPlace(FunctionAt(table, row), [&] {
                const int32_t total = StrToInt(table.cell(kTotalCol, row));
                table.setCell(kSizeCol, row, sizes.sizeText(table.cell(0, row)));
                const int32_t sizePenalty = CheckedMul(StrToInt(table.cell(kSizeCol, row)), penalty);
                const int32_t penalised =
                    largerIsBetter ? CheckedSub(total, sizePenalty) : CheckedAdd(total, sizePenalty);
                table.setCell(kPenalisedCol, row, std::to_string(penalised));
                penalisedTotals.push_back(penalised);
            });
        }
    });

    SortRowsByInteger(table, penalisedTotals, largerIsBetter ? Order::Descending : Order::Ascending);
    SetColumnWidths(table, 160, 50);
    workspace.rankings.blendedSizePenaltySpeedUpOverRtl.clear();
    workspace.rankings.blendedSizePenaltySpeedUpOverRtl =
        SpeedUpOverRtl(table, kTotalCol, largerIsBetter, locale.decimalSeparator());
    workspace.view.enabled.getWinners = true;
}

}  // namespace tallyforge
