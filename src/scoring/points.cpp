// SPDX-License-Identifier: MIT
#include "scoring/points.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "core/numbers.h"
#include "core/text.h"
#include "names/function_names.h"
#include "scoring/ranking.h"

namespace tallyforge {

namespace {

// Turns the blended table and the winners into a points table. One pass over the blended rows
// marks which authors are present and keeps the best value their function names earn; a pass over
// the winners counts wins. Both passes write into the same author list through an index by
// initials, and the table is written only after both are done.
struct TargetsValue {
    std::array<std::string_view, 2> texts;
    int32_t value;
};

// Searched in this order; the first text found anywhere in the name gives the value.
constexpr std::array<TargetsValue, 7> kTargetsValues{{
    {{"Pas", "PAS"}, 16},
    {{"IA32Ext", "IA32ext"}, 12},
    {{"IA32", "IA32"}, 14},
    {{"MMX", "MMX"}, 12},
    {{"SSE3", "SSE3"}, 6},
    {{"SSE2", "SSE2"}, 9},
    {{"SSE", "SSE"}, 10},
}};

std::optional<int32_t> TargetsValueOf(std::string_view name) {
    // Order matters because some texts contain others: a name with "IA32Ext" also contains "IA32",
    // so it must meet the earlier entry and get 12, not 14. Likewise SSE3 and SSE2 come before
    // SSE.
    for (const TargetsValue& entry : kTargetsValues) {
        if (Contains(name, entry.texts[0]) || Contains(name, entry.texts[1])) {
            return entry.value;
        }
    }
    return std::nullopt;
}

// A function belongs to the first listed author whose initials equal its author part.
class AuthorIndex {
public:
    // Holds a reference to the list and positions in it, so the list must outlive the index and
    // keep its order. For repeated initials, try_emplace keeps the first author.
    explicit AuthorIndex(std::vector<TAuthor>& authors) : m_authors(authors) {
        for (size_t i = 0; i < authors.size(); ++i) {
            m_first.try_emplace(authors[i].initials, i);
        }
    }

    TAuthor* authorOf(std::string_view functionName) const {
        const auto found = m_first.find(GetAuthorPart(functionName));
        return found == m_first.end() ? nullptr : &m_authors[found->second];
    }

private:
    std::vector<TAuthor>& m_authors;
    std::unordered_map<std::string, size_t> m_first;
};

// A targets value of 16 with 2 winners gives 16 + 10 * 2 = 36.
int32_t PointsOf(const TAuthor& author) {
    return CheckedAdd(author.targets, CheckedMul(10, author.winners));
}

void WritePointsTable(Table& points, const std::vector<TAuthor>& authors) {
    std::vector<const TAuthor*> present;
    for (const TAuthor& author : authors) {
        if (author.inBlended) {
            present.push_back(&author);
        }
    }
    // Stable, so authors with equal points stay in list order.
    std::stable_sort(present.begin(), present.end(),
                     [](const TAuthor* a, const TAuthor* b) { return PointsOf(*a) > PointsOf(*b); });

    points.clearAll();
    points.setColCount(4);
    points.setRowCount(static_cast<int>(present.size()));
    for (int row = 0; row < static_cast<int>(present.size()); ++row) {
        const TAuthor& author = *present[row];
        points.setCell(0, row, author.name);
        points.setCell(1, row, std::to_string(author.targets));
        points.setCell(2, row, std::to_string(author.winners));
        points.setCell(3, row, std::to_string(PointsOf(author)));
    }
}

}  // namespace

void GivePoints(Workspace& workspace, std::vector<TAuthor> authors) {
    MarkStarted(workspace, Result::Points);
    const AuthorIndex index(authors);
    for (int row = 0; row < workspace.rankings.blended.rowCount(); ++row) {
        const std::string_view name = workspace.rankings.blended.name(row);
        if (TAuthor* author = index.authorOf(name)) {
            author->inBlended = true;
            if (const std::optional<int32_t> value = TargetsValueOf(name)) {
                // The highest value counts, not the sum: functions worth 9 and 12 leave 12.
                author->targets = std::max(author->targets, *value);
            }
        }
    }
    for (int row = 0; row < workspace.rankings.winners.rowCount(); ++row) {
        const CellText winner = workspace.rankings.winners.cell(1, row);
        if (TAuthor* author = index.authorOf(winner)) {
            // Wins are counted even for an author without a blended function, who still gets no
            // row.
            author->winners = CheckedAdd(author->winners, 1);
        }
    }

    WritePointsTable(workspace.rankings.points, authors);
    workspace.rankings.authorNames.clear();
    // Takes every author, including those left out of the points table.
    for (const TAuthor& author : authors) {
        workspace.rankings.authorNames.emplace_back(author.initials, author.name);
    }
    SetColumnWidths(workspace.rankings.points, 125, 50);
    MarkComputed(workspace, Result::Points);
}

}  // namespace tallyforge
