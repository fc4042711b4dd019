// SPDX-License-Identifier: MIT
#include "report/page_labels.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/table_headings.h"
#include "core/targets.h"

namespace tallyforge {

namespace {

// Turns the workbook's names into the words readers see, through exact, case-sensitive lookups
// that hand an unknown name back unchanged. UseReaderLabels walks the parts and sends labels,
// titles, headings and fact names through this table, and target names through TargetDisplayName.
// Rows are rewritten only in the first column of the parts picked by id, so the ids have to be set
// before. The lookups return views and copy nothing, so an unmatched name lives only as long as
// the text passed in.
constexpr std::array<std::pair<std::string_view, std::string_view>, 11> kReaderLabels{{
    {"BlendedSizePenalty", "Blended ranking with size penalty"},
    {"Blended", "Blended ranking"},
    {"Blended With Size Penalty", "Blended ranking with size penalty"},
    {"SubBenchWeight", "Sub-benchmark weights"},
    {"Instructionset", "Instruction set"},
    {"PenaltyForSize", "Size penalty"},
    {"Winners Points", "Winners' points"},
    {"#Targets", "Targets value"},
    {"#Winners", "Categories won"},
    {"Speedup over RTL", "Speed-up over RTL"},
    {"Size Penalty Constant", "Size penalty constant"},
}};

// The parts whose first column names targets or categories, row by row.
bool NamesTargetsInRows(const PagePart& part) {
    return part.id == "winners" || part.id == "weights";
}

}  // namespace

std::string_view ReaderLabel(std::string_view workbookName) {
    const auto found = std::find_if(kReaderLabels.begin(), kReaderLabels.end(),
                                    [&](const auto& label) { return label.first == workbookName; });
    return found == kReaderLabels.end() ? workbookName : found->second;
}

std::string_view TargetDisplayName(std::string_view name) {
    for (size_t t = 0; t < kTargets.size(); ++t) {
        const TargetFacts& target = kTargets[t];
        // The blended rankings' columns after the function name stand in page order.
        if (name == target.caption || name == target.sheetName || name == target.weightsLabel ||
            name == kBlendedSizePenaltyHeadings[t + 1]) {
            return target.caption;
        }
    }
    return name;
}

void UseReaderLabels(std::vector<PagePart>& parts) {
    for (PagePart& part : parts) {
        // A part ranked by target has a target's name as its label, so only the target lookup
        // applies to it.
        const std::string_view label =
            part.ranking == PartRanking::Target ? TargetDisplayName(part.label) : ReaderLabel(part.label);
        part.label = std::string(label);
        part.title = ReaderLabel(part.title);
        for (PageTable& table : part.tables) {
            for (std::string_view& heading : table.headings) {
                // The reader's words are looked up first and their result is then tried as a
                // target name; a text neither lookup knows passes through both.
                heading = TargetDisplayName(ReaderLabel(heading));
            }
            for (auto& fact : table.facts) {
                fact.first = ReaderLabel(fact.first);
            }
            if (NamesTargetsInRows(part) && !table.columns.empty()) {
                PageColumn& names = table.columns.front();
                for (size_t row = 0; row < names.size(); ++row) {
                    const CellText text = names.cell(row);
                    // An unmatched name comes back as a view of `text`, which lasts for one pass
                    // of the loop; the comparison lets only a differing caption from kTargets
                    // reach the column.
                    if (const std::string_view shown = TargetDisplayName(text); shown != text.view()) {
                        names.replace(row, shown);
                    }
                }
            }
        }
    }
}

}  // namespace tallyforge
