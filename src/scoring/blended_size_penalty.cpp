#include "scoring/blended_size_penalty.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/numbers.h"
#include "scoring/function_names.h"
#include "scoring/ranking.h"

namespace tallyforge {

namespace {

constexpr int kSizeCol = 8;
constexpr int kPenalisedCol = 9;

// Finds sizes by name as GetFunctionSize does (the first row holding exactly the name),
// without scanning the whole sizes table for every function.
class SizeLookup {
public:
    explicit SizeLookup(const Table& functionSizes) : m_functionSizes(functionSizes) {
        for (int row = 0; row < functionSizes.rowCount(); ++row) {
            m_firstRow.try_emplace(functionSizes.cell(0, row), row);
        }
    }

    // The size cell's text as it stands.
    const std::string& sizeText(const std::string& name) const {
        const auto found = m_firstRow.find(name);
        if (name.empty() || found == m_firstRow.end()) {
            // No row holds the name, so this throws the lookup's own message.
            GetFunctionSize(m_functionSizes, name);
        }
        return m_functionSizes.cell(1, found->second);
    }

private:
    const Table& m_functionSizes;
    std::unordered_map<std::string, int> m_firstRow;
};

}  // namespace

void CalculateBlendedSizePenalty(Workspace& workspace) {
    const int32_t penalty = StrToInt(workspace.penaltyForSize);
    const bool largerIsBetter = LargerIsBetter(workspace);

    Table& table = workspace.blendedSizePenalty;
    table = workspace.blended;
    SortRowsByText(table, 0, Order::Ascending);
    table.setColCount(kPenalisedCol + 1);

    const SizeLookup sizes(workspace.functionSizes);
    for (int row = 0; row < table.rowCount(); ++row) {
        const int32_t total = StrToInt(table.cell(kTotalCol, row));
        table.setCell(kSizeCol, row, sizes.sizeText(table.cell(0, row)));
        const int32_t sizePenalty = CheckedMul(StrToInt(table.cell(kSizeCol, row)), penalty);
        const int32_t penalised =
            largerIsBetter ? CheckedSub(total, sizePenalty) : CheckedAdd(total, sizePenalty);
        table.setCell(kPenalisedCol, row, std::to_string(penalised));
    }

    SortRowsByInteger(table, kPenalisedCol, largerIsBetter ? Order::Descending : Order::Ascending);
    SetColumnWidths(table, 160, 50);
    workspace.blendedSizePenaltySpeedUpOverRtl.clear();
    workspace.blendedSizePenaltySpeedUpOverRtl =
        SpeedUpOverRtl(table, largerIsBetter, workspace.locale->decimalSeparator());
    workspace.enabled.getWinners = true;
}

}  // namespace tallyforge
