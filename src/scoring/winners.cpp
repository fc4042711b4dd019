// SPDX-License-Identifier: MIT
#include "scoring/winners.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "core/error.h"
#include "core/numbers.h"
#include "names/function_names.h"
#include "names/size_lookup.h"

namespace tallyforge {

namespace {

// Where a category draws its winner from.
enum class Source { Target, Blended, BlendedSizePenalty };

struct Category {
    std::string_view text;
    Source source;
    int index;  // the target for Source::Target, else the instruction-set level
};

// The six targets in page order under their captions, then the instruction-set categories.
constexpr std::array<Category, 16> kCategories{{
    {kTargets[kPenryn].caption, Source::Target, kPenryn},
    {kTargets[kNorthwood].caption, Source::Target, kNorthwood},
    {kTargets[kYonah].caption, Source::Target, kYonah},
    {kTargets[kConroe].caption, Source::Target, kConroe},
    {kTargets[kPhenom].caption, Source::Target, kPhenom},
    {kTargets[kAmd64X2].caption, Source::Target, kAmd64X2},
    {"IA32 Size Penalty", Source::BlendedSizePenalty, 2},
    {"IA32", Source::Blended, 2},
    {"MMX Size Penalty", Source::BlendedSizePenalty, 4},
    {"MMX", Source::Blended, 4},
    {"SSE", Source::Blended, 5},
    {"SSE2", Source::Blended, 6},
    {"SSE3", Source::Blended, 7},
    {"SSSE3", Source::Blended, 8},
    {"Pascal Size Penalty", Source::BlendedSizePenalty, 1},
    {"Pascal", Source::Blended, 1},
}};

// The rows that take part: all of them, or while Exclude RTL Function is ticked those that
// are not RTL functions.
class Candidates {
public:
    Candidates(const Table& table, ExcludeRtl excludeRtl) : m_table(table), m_excludeRtl(excludeRtl) {}

    // The first candidate row from `row` down, if any.
    std::optional<int> from(int row) const {
        // A start row at or past the end gives no candidate, so callers may pass the last row plus
        // one.
        for (; row < m_table.rowCount(); ++row) {
            if (!(m_excludeRtl == ExcludeRtl::Yes && IsRtlFunction(m_table.name(row)))) {
                return row;
            }
        }
        return std::nullopt;
    }

private:
    // Held by reference, so the table must outlive this object.
    const Table& m_table;
    ExcludeRtl m_excludeRtl;
};

// Reads the score from the last column of the row, whatever number of columns the table has; the
// function's name goes along as the place for errors.
int32_t Score(const Table& target, int row) {
    return NamingPlace(FunctionAt(target, row),
                       [&] { return StrToInt(target.cell(target.colCount() - 1, row)); });
}

// The difference in percent between two scores, measured against their mean.
long double PercentDifference(int32_t top, int32_t next) {
    // For 200 and 198 this is 100 * 2 = 200 over the mean 199, about 1.005 percent. The factor 100
    // is applied in 32 bits, so the difference has to stay within about 21 million.
    const int32_t difference = CheckedMul(100, CheckedSub(top, next));
    const int32_t sum = CheckedAdd(top, next);
    // Halving as a long double keeps an odd sum exact: 399 gives 199.5.
    return std::fabs(Divide(difference, sum * 0.5L));
}

// Takes the first candidate from the top that the level admits, so the ranking must already be
// sorted with the best function first. The result is empty when no candidate is admitted.
std::string InstructionSetWinner(const Table& ranking, int level, ExcludeRtl excludeRtl) {
    const Candidates candidates(ranking, excludeRtl);
    for (std::optional<int> row = candidates.from(0); row; row = candidates.from(*row + 1)) {
        const std::string_view name = ranking.name(*row);
        if (IsAdmittedAtLevel(GetInstructionSetPart(name), level)) {
            return RemoveVariantSuffix(name);
        }
    }
    return {};
}

ExcludeRtl ExcludeRtlOf(const Settings& settings) {
    return settings.excludeRtlFunction ? ExcludeRtl::Yes : ExcludeRtl::No;
}

// Target categories go through the tie band on that target's own table, while the others take the
// first admitted function of one of the two blended rankings. The index is therefore read as a
// target or as a level, depending on the source.
std::string CategoryWinner(const Workspace& workspace, const Category& category, const SizeLookup& sizes) {
    const ExcludeRtl excludeRtl = ExcludeRtlOf(workspace.settings);
    switch (category.source) {
        case Source::Target:
            return NamingTable(kTargets[category.index].caption, [&] {
                return GetTargetWinner(workspace.targets[category.index].table, sizes, excludeRtl);
            });
        case Source::Blended:
            return InstructionSetWinner(workspace.rankings.blended, category.index, excludeRtl);
        case Source::BlendedSizePenalty:
            return InstructionSetWinner(workspace.rankings.blendedSizePenalty, category.index, excludeRtl);
    }
    return {};
}

}  // namespace

// Relies on rows sorted with the best score first: the first candidate sets the score to compare
// with, and the search ends at the first candidate outside the band.
std::string GetTargetWinner(const Table& targetTable, const SizeLookup& sizes, ExcludeRtl excludeRtl) {
    if (targetTable.rowCount() < 2) {
        return std::string(targetTable.name(0));
    }
    const Candidates candidates(targetTable, excludeRtl);
    const std::optional<int> top = candidates.from(0);
    if (!top) {
        return {};
    }
    const int32_t topScore = Score(targetTable, *top);

    // The tie band: the top row and the rows below it within one percent of its score, up
    // to the first row outside or the last candidate.
    int32_t smallestSize = std::numeric_limits<int32_t>::max();
    int best = *top;
    for (std::optional<int> row = top; row;) {
        const int32_t size = NamingPlace(FunctionAt(targetTable, *row),
                                         [&] { return sizes.GetFunctionSize(targetTable.name(*row)); });
        // The strict comparison lets the higher-ranked row win among equal sizes.
        if (size < smallestSize) {
            smallestSize = size;
            best = *row;
        }
        row = candidates.from(*row + 1);
        // Each row is measured against the top score and not against the row before it, so a chain
        // of small steps cannot stretch the band. With scores 1000, 992 and 985, the second is
        // 0.80 percent off and stays in, and the third is 1.51 percent off and ends the search
        // although it is close to the second. A difference of exactly one percent still counts as
        // a tie.
        if (row && NamingPlace(FunctionAt(targetTable, *row), [&] {
                       return PercentDifference(topScore, Score(targetTable, *row));
                   }) > 1.0L) {
            break;
        }
    }
    return RemoveVariantSuffix(targetTable.name(best));
}

void GetWinners(Workspace& workspace) {
    MarkStarted(workspace, Result::Winners);
    Table& winners = workspace.rankings.winners;
    // Built once and shared by the target categories, which are the ones that compare sizes.
    const SizeLookup sizes(workspace.functionSizes);
    // Drops the rows of an earlier run; the loop then adds one row per category, so a failure
    // partway leaves no old winners below the row it reached.
    winners.setRowCount(1);
    for (int r = 0; r < static_cast<int>(kCategories.size()); ++r) {
        winners.setRowCount(r + 1);
        winners.setCell(0, r, std::string(kCategories[r].text));
        winners.setCell(1, r, CategoryWinner(workspace, kCategories[r], sizes));
    }
    winners.setColWidth(0, 125);
    winners.setColWidth(1, 150);
    // Comes last so that the stamp is set only after all categories have their winner.
    MarkComputed(workspace, Result::Winners);
}

}  // namespace tallyforge
