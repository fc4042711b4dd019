// SPDX-License-Identifier: MIT
#include "scoring/round_comparison.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <numeric>
#include <span>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "core/error.h"
#include "core/numbers.h"
#include "core/parallel.h"
#include "core/text.h"
#include "core/text_index.h"
#include "names/function_names.h"
#include "names/speed_up.h"
#include "scoring/ranking.h"

namespace tallyforge {

namespace {

struct RankingTable {
    std::string_view name;
    const Table* table;
    int figureCol;
};

std::array<RankingTable, kTargetCount + 2> RankingTables(const Workspace& workspace) {
    std::array<RankingTable, kTargetCount + 2> tables{};
    for (int i = 0; i < kTargetCount; ++i) {
        const Table& table = workspace.targets[i].table;
        tables[i] = {kTargets[i].caption, &table, table.colCount() - 1};
    }
    tables[kTargetCount] = {"Blended", &workspace.rankings.blended, kTotalCol};
    tables[kTargetCount + 1] = {"Blended Size Penalty", &workspace.rankings.blendedSizePenalty,
                                kPenalisedTotalCol};
    return tables;
}

// The number of a row without a name.
constexpr int kUnnamed = -2;

// A ranking's rows in rank order, each with the number of its name among the comparison's
// names; all that the comparison reads of a round's ranking. A row's rank is its index and one.
struct RankingRows {
    std::vector<int> names;              // kUnnamed for a row without a name
    std::vector<int32_t> figures;        // 0 for a row without a name
    std::optional<long long> rtlFigure;  // the first RTL function's
};

constexpr size_t kNamesPerLookup = size_t{1} << 16;

// The rows of a ranking with the numbers `index` knows their names by (-1 for a name it does
// not know); none for a target without a file.
RankingRows RowsOf(const RankingTable& ranking, const TextIndex& index) {
    const Table& table = *ranking.table;
    RankingRows rows;
    if (table.name(0).empty()) {
        return rows;
    }
    const auto rowCount = static_cast<size_t>(table.rowCount());
    rows.figures.resize(rowCount);
    NamingTable(ranking.name, [&] {
        for (int r = 0; r < table.rowCount(); ++r) {
            const std::string_view name = table.name(r);
            if (name.empty()) {
                continue;
            }
            const int32_t figure =
                NamingPlace(FunctionAt(table, r), [&] { return StrToInt(table.cell(ranking.figureCol, r)); });
            if (!rows.rtlFigure && IsRtlFunction(name)) {
                rows.rtlFigure = figure;
            }
            rows.figures[static_cast<size_t>(r)] = figure;
        }
    });
    // The names are looked up a piece at a time, so that their views are never all held.
    rows.names.reserve(rowCount);
    std::vector<std::string_view> piece;
    for (size_t first = 0; first < rowCount; first += kNamesPerLookup) {
        piece.clear();
        for (size_t r = first; r < std::min(rowCount, first + kNamesPerLookup); ++r) {
            piece.push_back(table.name(static_cast<int>(r)));
        }
        const std::vector<int> numbers = index.findAll(piece);
        for (size_t i = 0; i < piece.size(); ++i) {
            rows.names.push_back(piece[i].empty() ? kUnnamed : numbers[i]);
        }
    }
    return rows;
}

ChangeKind KindOfChange(const FunctionChange& change, double noisePercent, bool largerIsBetter) {
    if (const std::optional<double> percent =
            ChangePercent(change.figureBefore, change.figureAfter, largerIsBetter)) {
        if (std::abs(*percent) <= noisePercent) {
            return ChangeKind::WithinNoise;
        }
        return *percent > 0 ? ChangeKind::Improved : ChangeKind::Worse;
    }
    // From a figure of 0 any other is an infinite change.
    const long long moved = static_cast<long long>(change.figureAfter) - change.figureBefore;
    if (moved == 0) {
        return ChangeKind::WithinNoise;
    }
    return (moved > 0) == largerIsBetter ? ChangeKind::Improved : ChangeKind::Worse;
}

void Count(ChangeCounts& counts, ChangeKind kind) {
    switch (kind) {
        case ChangeKind::Improved:
            ++counts.improved;
            break;
        case ChangeKind::Worse:
            ++counts.worse;
            break;
        case ChangeKind::WithinNoise:
            ++counts.unchanged;
            break;
        case ChangeKind::New:
            ++counts.added;
            break;
        case ChangeKind::Gone:
            ++counts.gone;
            break;
        case ChangeKind::CaseRenamed:
            ++counts.caseRenamed;
            break;
    }
}

// Where a change goes: functions in both rounds by the size of their change (an infinite one
// first), then the case-only renames, the new and the gone functions, each by their rank; the
// place where it was found breaks a tie, as in a stable sort.
struct SortKey {
    double place;  // minus the size of the change, in both rounds; 1, 2 and 3 for the groups after
    int rank;
    uint32_t index;  // in the changes as they were found

    auto order() const { return std::tie(place, rank, index); }
};

SortKey KeyOf(const FunctionChange& change, uint32_t index, bool largerIsBetter) {
    const double place = [&] {
        switch (change.kind) {
            case ChangeKind::CaseRenamed:
                return 1.0;
            case ChangeKind::New:
                return 2.0;
            case ChangeKind::Gone:
                return 3.0;
            default: {
                const std::optional<double> percent =
                    ChangePercent(change.figureBefore, change.figureAfter, largerIsBetter);
                return percent ? -std::abs(*percent) : -HUGE_VAL;
            }
        }
    }();
    return {place, change.rankAfter != 0 ? change.rankAfter : change.rankBefore, index};
}

// Sorts the changes by their keys and then moves each change once to its place, following the
// cycles of the order, so that the changes are never held twice.
void SortChanges(std::vector<FunctionChange>& changes, bool largerIsBetter) {
    std::vector<SortKey> keys;
    keys.reserve(changes.size());
    for (size_t i = 0; i < changes.size(); ++i) {
        keys.push_back(KeyOf(changes[i], static_cast<uint32_t>(i), largerIsBetter));
    }
    std::sort(keys.begin(), keys.end(),
              [](const SortKey& a, const SortKey& b) { return a.order() < b.order(); });
    std::vector<bool> placed(changes.size(), false);
    for (size_t start = 0; start < changes.size(); ++start) {
        if (placed[start]) {
            continue;
        }
        const FunctionChange held = changes[start];
        size_t place = start;
        for (;;) {
            placed[place] = true;
            const size_t from = keys[place].index;
            if (from == start) {
                changes[place] = held;
                break;
            }
            changes[place] = changes[from];
            place = from;
        }
    }
}

// Pairs each new function with a gone one whose name differs only in letter case.
void PairCaseRenames(std::vector<FunctionChange>& changes, const NameTable& names) {
    std::unordered_map<std::string, size_t> goneByName;
    for (size_t i = 0; i < changes.size(); ++i) {
        if (changes[i].kind == ChangeKind::Gone) {
            goneByName.emplace(AsciiLower(names[changes[i].name]), i);
        }
    }
    if (goneByName.empty()) {
        return;
    }
    std::vector<bool> paired(changes.size(), false);
    for (FunctionChange& change : changes) {
        if (change.kind != ChangeKind::New) {
            continue;
        }
        const auto found = goneByName.find(AsciiLower(names[change.name]));
        if (found == goneByName.end() || paired[found->second]) {
            continue;
        }
        paired[found->second] = true;
        const FunctionChange& gone = changes[found->second];
        change.kind = ChangeKind::CaseRenamed;
        change.oldName = gone.name;
        change.rankBefore = gone.rankBefore;
        change.figureBefore = gone.figureBefore;
    }
    // Each element is tested at its own place, before anything is moved there.
    std::erase_if(changes, [&](const FunctionChange& change) { return paired[&change - changes.data()]; });
}

std::optional<double> GeometricMeanRatio(const std::vector<FunctionChange>& changes, bool largerIsBetter) {
    double logSum = 0;
    int count = 0;
    for (const FunctionChange& change : changes) {
        if (change.rankBefore == 0 || change.rankAfter == 0 || change.kind == ChangeKind::CaseRenamed) {
            continue;
        }
        const long long before = change.figureBefore;
        const long long after = change.figureAfter;
        if (before > 0 && after > 0) {
            logSum += std::log(largerIsBetter ? static_cast<double>(after) / static_cast<double>(before)
                                              : static_cast<double>(before) / static_cast<double>(after));
            ++count;
        }
    }
    return count == 0 ? std::nullopt : std::optional(std::exp(logSum / count));
}

void CompareRtlFunctions(RankingComparison& ranking, const RankingRows& before, const RankingRows& after,
                         double noisePercent, bool largerIsBetter) {
    ranking.rtlFigureBefore = before.rtlFigure;
    ranking.rtlFigureAfter = after.rtlFigure;
    if (!ranking.rtlFigureBefore || !ranking.rtlFigureAfter) {
        return;
    }
    const long long figureBefore = *ranking.rtlFigureBefore;
    const long long figureAfter = *ranking.rtlFigureAfter;
    ranking.rtlChangePercent = ChangePercent(figureBefore, figureAfter, largerIsBetter);
    ranking.rtlDrift = ranking.rtlChangePercent ? std::abs(*ranking.rtlChangePercent) > noisePercent
                                                : figureBefore != figureAfter;
}

// Each function of `after` with its standing in `before`, when it has one there, then the
// functions gone from `before`.
std::vector<FunctionChange> MatchedChanges(const RankingRows& before, const RankingRows& after,
                                           uint32_t nameCount, double noisePercent, bool largerIsBetter) {
    // A name that a round lists twice is matched once; its other rows count as new or gone.
    std::vector<int> firstRowOf(nameCount, -1);
    for (size_t i = before.names.size(); i-- > 0;) {
        if (before.names[i] != kUnnamed) {
            firstRowOf[static_cast<size_t>(before.names[i])] = static_cast<int>(i);
        }
    }
    std::vector<bool> matched(before.names.size(), false);
    std::vector<FunctionChange> changes;
    changes.reserve(after.names.size() + before.names.size() / 8);
    for (size_t r = 0; r < after.names.size(); ++r) {
        if (after.names[r] == kUnnamed) {
            continue;
        }
        FunctionChange change{static_cast<uint32_t>(after.names[r]),
                              FunctionChange::kNoName,
                              0,
                              static_cast<int>(r) + 1,
                              0,
                              after.figures[r],
                              ChangeKind::New};
        if (const int row = firstRowOf[change.name]; row >= 0 && !matched[static_cast<size_t>(row)]) {
            matched[static_cast<size_t>(row)] = true;
            change.rankBefore = row + 1;
            change.figureBefore = before.figures[static_cast<size_t>(row)];
            change.kind = KindOfChange(change, noisePercent, largerIsBetter);
        }
        changes.push_back(change);
    }
    for (size_t i = 0; i < before.names.size(); ++i) {
        if (!matched[i] && before.names[i] != kUnnamed) {
            changes.push_back({static_cast<uint32_t>(before.names[i]), FunctionChange::kNoName,
                               static_cast<int>(i) + 1, 0, before.figures[i], 0, ChangeKind::Gone});
        }
    }
    return changes;
}

// The rows are taken, and let go once matched: the rankings are compared at the same time, and
// what each holds beside its changes adds up.
RankingComparison CompareRanking(std::string_view name, RankingRows before, RankingRows after,
                                 const NameTable& names, double noisePercent, bool largerIsBetter) {
    RankingComparison ranking;
    ranking.name = std::string(name);
    CompareRtlFunctions(ranking, before, after, noisePercent, largerIsBetter);
    ranking.changes = MatchedChanges(before, after, names.size(), noisePercent, largerIsBetter);
    before = {};
    after = {};
    std::vector<FunctionChange>& changes = ranking.changes;
    PairCaseRenames(changes, names);
    SortChanges(changes, largerIsBetter);
    for (const FunctionChange& change : changes) {
        Count(ranking.counts, change.kind);
    }
    ranking.geometricMeanRatio = GeometricMeanRatio(changes, largerIsBetter);
    return ranking;
}

// The names of both rounds' rankings, each numbered once. Most are those of NEW's largest
// ranking, which is numbered first; each ranking then looks its names up on a thread of its
// own, and the few that it alone has (the gone functions, mostly) are numbered after, in
// ranking order.
class NameNumbering {
public:
    // The index has room for an eighth more, as growing it then would hold it twice over.
    explicit NameNumbering(const Table& first)
        : m_index(static_cast<size_t>(first.rowCount()) + static_cast<size_t>(first.rowCount()) / 8) {
        std::vector<std::string_view> names;
        names.reserve(static_cast<size_t>(first.rowCount()));
        for (int r = 0; r < first.rowCount(); ++r) {
            if (!first.name(r).empty()) {
                names.push_back(first.name(r));
            }
        }
        const std::vector<int> numbers = m_index.insertAll(names);
        m_byNumber.resize(names.size());
        for (size_t i = 0; i < names.size(); ++i) {
            m_byNumber[static_cast<size_t>(numbers[i])] = names[i];
        }
    }

    const TextIndex& index() const { return m_index; }

    // Numbers the names of `rows` that the index did not know.
    void numberUnknown(RankingRows& rows, const Table& table) {
        for (size_t i = 0; i < rows.names.size(); ++i) {
            if (rows.names[i] == -1) {
                const std::string_view name = table.name(static_cast<int>(i));
                const auto [number, added] = m_index.insert(name, static_cast<int>(m_byNumber.size()));
                if (added) {
                    m_byNumber.push_back(name);
                }
                rows.names[i] = number;
            }
        }
    }

    NameTable names() const {
        NameTable names;
        names.reserve(m_byNumber.size(),
                      std::accumulate(m_byNumber.begin(), m_byNumber.end(), size_t{0},
                                      [](size_t sum, std::string_view name) { return sum + name.size(); }));
        for (const std::string_view name : m_byNumber) {
            names.add(name);
        }
        return names;
    }

private:
    TextIndex m_index;
    std::vector<std::string_view> m_byNumber;  // empty where a repeated name left a number unused
};

std::vector<WinnerChange> CompareWinners(const Table& before, const Table& after) {
    std::vector<WinnerChange> winners;
    for (int r = 0; r < after.rowCount(); ++r) {
        const std::string_view category = after.name(r);
        if (category.empty()) {
            continue;
        }
        const CellText afterWinner = after.cell(1, r);
        WinnerChange winner{std::string(category), {}, std::string(afterWinner.view())};
        for (int o = 0; o < before.rowCount(); ++o) {
            if (before.name(o) == category) {
                const CellText beforeWinner = before.cell(1, o);
                winner.before = std::string(beforeWinner.view());
                break;
            }
        }
        winners.push_back(std::move(winner));
    }
    return winners;
}

// Column 3 of the points table holds an author's points.
constexpr int kPointsCol = 3;

std::vector<PointsChange> ComparePoints(const Table& before, const Table& after) {
    std::vector<PointsChange> points;
    const auto pointsAt = [](const Table& table, int row) {
        return NamingTable("Points", [&] { return StrToInt(table.cell(kPointsCol, row)); });
    };
    for (int r = 0; r < after.rowCount(); ++r) {
        if (!after.name(r).empty()) {
            points.push_back({std::string(after.name(r)), 0, pointsAt(after, r)});
        }
    }
    for (int r = 0; r < before.rowCount(); ++r) {
        const std::string_view author = before.name(r);
        if (author.empty()) {
            continue;
        }
        const auto found = std::find_if(points.begin(), points.end(),
                                        [&](const PointsChange& change) { return change.author == author; });
        if (found != points.end()) {
            found->before = pointsAt(before, r);
        } else {
            points.push_back({std::string(author), pointsAt(before, r), 0});
        }
    }
    return points;
}

// The rows of OLD's rankings, then of NEW's, their names numbered in `names`.
std::vector<RankingRows> NumberedRows(std::span<const RankingTable> before,
                                      std::span<const RankingTable> after, NameTable& names) {
    const auto largest = std::max_element(after.begin(), after.end(), [](const auto& a, const auto& b) {
        return a.table->rowCount() < b.table->rowCount();
    });
    NameNumbering numbering(*largest->table);
    std::vector<RankingRows> rows(before.size() + after.size());
    const auto tableOf = [&](size_t i) -> const RankingTable& {
        return i < before.size() ? before[i] : after[i - before.size()];
    };
    ParallelFor(rows.size(), [&](size_t i) { rows[i] = RowsOf(tableOf(i), numbering.index()); });
    for (size_t i = 0; i < rows.size(); ++i) {
        numbering.numberUnknown(rows[i], *tableOf(i).table);
    }
    names = numbering.names();
    return rows;
}

}  // namespace

RoundComparison CompareRounds(Workspace before, const Workspace& after, double noisePercent) {
    const std::string& oldFolder = before.settings.resultFolder;
    const std::string& newFolder = after.settings.resultFolder;
    if (before.challenge.name != after.challenge.name) {
        throw Error("Cannot compare rounds of different challenges: " + Excerpt(oldFolder) + " holds \"" +
                    Excerpt(before.challenge.name) + "\", " + Excerpt(newFolder) + " holds \"" +
                    Excerpt(after.challenge.name) + "\"");
    }
    RoundComparison comparison{oldFolder,
                               newFolder,
                               after.challenge.name,
                               before.challenge.version,
                               after.challenge.version,
                               noisePercent,
                               false,
                               {},
                               {},
                               {},
                               {}};
    const bool largerIsBetter = LargerIsBetter(after.challenge);
    comparison.largerIsBetter = largerIsBetter;
    comparison.winners = CompareWinners(before.rankings.winners, after.rankings.winners);
    comparison.points = ComparePoints(before.rankings.points, after.rankings.points);
    const auto beforeTables = RankingTables(before);
    const auto afterTables = RankingTables(after);
    constexpr size_t kRankings = afterTables.size();
    std::vector<RankingRows> rows = NumberedRows(beforeTables, afterTables, comparison.names);
    // Nothing more is read of OLD: its tables go before the changes take their room.
    before = {};
#if defined(__GLIBC__)
    // The allocator keeps what OLD's tables held; handing it back keeps the peak near the
    // comparison's own size.
    malloc_trim(0);
#endif
    // The rankings are independent of one another: each is compared on a thread of its own.
    comparison.rankings.resize(kRankings);
    ParallelFor(kRankings, [&](size_t i) {
        comparison.rankings[i] =
            CompareRanking(afterTables[i].name, std::move(rows[i]), std::move(rows[kRankings + i]),
                           comparison.names, noisePercent, largerIsBetter);
    });
    return comparison;
}

}  // namespace tallyforge
