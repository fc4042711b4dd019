// SPDX-License-Identifier: MIT
#include "scoring/round_comparison.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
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

// A ranking's named rows in rank order, their names apart from their standings so that
// the names can be looked up all at once.
struct RankingRows {
    std::vector<std::string_view> names;
    std::vector<Standing> standings;
    std::optional<size_t> rtl;  // the first RTL function's row
};

std::optional<double> SpeedUp(long long figure, long long rtl, bool largerIsBetter) {
    if (figure <= 0 || rtl <= 0) {
        return std::nullopt;
    }
    return largerIsBetter ? static_cast<double>(figure) / static_cast<double>(rtl)
                          : static_cast<double>(rtl) / static_cast<double>(figure);
}

// The named rows of a ranking, each with its speed-up over the first RTL function; none for a
// target without a file.
RankingRows RowsOf(const RankingTable& ranking, bool largerIsBetter) {
    const Table& table = *ranking.table;
    RankingRows rows;
    if (table.name(0).empty()) {
        return rows;
    }
    rows.names.reserve(static_cast<size_t>(table.rowCount()));
    rows.standings.reserve(static_cast<size_t>(table.rowCount()));
    NamingTable(ranking.name, [&] {
        for (int r = 0; r < table.rowCount(); ++r) {
            const std::string_view name = table.name(r);
            if (name.empty()) {
                continue;
            }
            const long long figure =
                NamingPlace(FunctionAt(table, r), [&] { return StrToInt(table.cell(ranking.figureCol, r)); });
            if (!rows.rtl && IsRtlFunction(name)) {
                rows.rtl = rows.names.size();
            }
            rows.names.push_back(name);
            rows.standings.push_back({r + 1, figure, std::nullopt});
        }
    });
    if (rows.rtl) {
        const long long rtl = rows.standings[*rows.rtl].figure;
        for (Standing& standing : rows.standings) {
            standing.speedUp = SpeedUp(standing.figure, rtl, largerIsBetter);
        }
    }
    return rows;
}

// Positive when `after` is better than `before`.
std::optional<double> ChangePercent(long long before, long long after, bool largerIsBetter) {
    if (before == 0) {
        return std::nullopt;
    }
    const double change = static_cast<double>(after - before) / static_cast<double>(std::llabs(before)) * 100;
    return largerIsBetter ? change : -change;
}

ChangeKind KindOfChange(const FunctionChange& change, double noisePercent, bool largerIsBetter) {
    if (change.changePercent) {
        if (std::abs(*change.changePercent) <= noisePercent) {
            return ChangeKind::WithinNoise;
        }
        return *change.changePercent > 0 ? ChangeKind::Improved : ChangeKind::Worse;
    }
    // From a figure of 0 any other is an infinite change.
    const long long moved = change.after->figure - change.before->figure;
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
// first), then the case-only renames, the new and the gone functions, each by their rank.
struct SortKey {
    int group;
    double negativeSize;  // larger changes first
    int rank;
    uint32_t index;  // in the changes as they were found

    auto order() const { return std::tie(group, negativeSize, rank); }
};

SortKey KeyOf(const FunctionChange& change, uint32_t index) {
    const auto group = [&] {
        switch (change.kind) {
            case ChangeKind::CaseRenamed:
                return 1;
            case ChangeKind::New:
                return 2;
            case ChangeKind::Gone:
                return 3;
            default:
                return 0;
        }
    }();
    const double size = group != 0 ? 0 : change.changePercent ? std::abs(*change.changePercent) : HUGE_VAL;
    const Standing& standing = change.after ? *change.after : *change.before;
    return {group, -size, standing.rank, index};
}

// Sorts the changes by their keys, which are far smaller to move than the changes, and then
// moves each change once to its place, following the cycles of the order.
void SortChanges(std::vector<FunctionChange>& changes) {
    std::vector<SortKey> keys;
    keys.reserve(changes.size());
    for (size_t i = 0; i < changes.size(); ++i) {
        keys.push_back(KeyOf(changes[i], static_cast<uint32_t>(i)));
    }
    std::stable_sort(keys.begin(), keys.end(),
                     [](const SortKey& a, const SortKey& b) { return a.order() < b.order(); });
    std::vector<bool> placed(changes.size(), false);
    for (size_t start = 0; start < changes.size(); ++start) {
        if (placed[start]) {
            continue;
        }
        FunctionChange held = std::move(changes[start]);
        size_t place = start;
        for (;;) {
            placed[place] = true;
            const size_t from = keys[place].index;
            if (from == start) {
                changes[place] = std::move(held);
                break;
            }
            changes[place] = std::move(changes[from]);
            place = from;
        }
    }
}

// Pairs each new function with a gone one whose name differs only in letter case.
void PairCaseRenames(std::vector<FunctionChange>& changes) {
    std::unordered_map<std::string, size_t> goneByName;
    for (size_t i = 0; i < changes.size(); ++i) {
        if (changes[i].kind == ChangeKind::Gone) {
            goneByName.emplace(AsciiLower(changes[i].name), i);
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
        const auto found = goneByName.find(AsciiLower(change.name));
        if (found == goneByName.end() || paired[found->second]) {
            continue;
        }
        paired[found->second] = true;
        FunctionChange& gone = changes[found->second];
        change.kind = ChangeKind::CaseRenamed;
        change.oldName = gone.name;
        change.before = gone.before;
    }
    // Each element is tested at its own place, before anything is moved there.
    std::erase_if(changes, [&](const FunctionChange& change) { return paired[&change - changes.data()]; });
}

std::optional<double> GeometricMeanRatio(const std::vector<FunctionChange>& changes, bool largerIsBetter) {
    double logSum = 0;
    int count = 0;
    for (const FunctionChange& change : changes) {
        if (!change.before || !change.after || change.kind == ChangeKind::CaseRenamed) {
            continue;
        }
        const long long before = change.before->figure;
        const long long after = change.after->figure;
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
    if (!before.rtl || !after.rtl) {
        return;
    }
    const long long figureBefore = before.standings[*before.rtl].figure;
    const long long figureAfter = after.standings[*after.rtl].figure;
    ranking.rtlChangePercent = ChangePercent(figureBefore, figureAfter, largerIsBetter);
    ranking.rtlDrift = ranking.rtlChangePercent ? std::abs(*ranking.rtlChangePercent) > noisePercent
                                                : figureBefore != figureAfter;
}

// Each function of `after` with its standing in `before`, when it has one there, then the
// functions gone from `before`.
std::vector<FunctionChange> MatchedChanges(const RankingRows& before, const RankingRows& after,
                                           double noisePercent, bool largerIsBetter) {
    TextIndex beforeByName(before.names.size());
    beforeByName.insertAll(before.names);
    const std::vector<int> found = beforeByName.findAll(after.names);
    // A name that a round lists twice is matched once; its other rows count as new or gone.
    std::vector<bool> matched(before.names.size(), false);
    std::vector<FunctionChange> changes;
    changes.reserve(after.names.size() + before.names.size() / 8);
    for (size_t r = 0; r < after.names.size(); ++r) {
        const Standing& standing = after.standings[r];
        FunctionChange change{
            std::string(after.names[r]), {}, std::nullopt, standing, std::nullopt, ChangeKind::New};
        if (const int old = found[r]; old >= 0 && !matched[static_cast<size_t>(old)]) {
            matched[static_cast<size_t>(old)] = true;
            change.before = before.standings[static_cast<size_t>(old)];
            change.changePercent = ChangePercent(change.before->figure, standing.figure, largerIsBetter);
            change.kind = KindOfChange(change, noisePercent, largerIsBetter);
        }
        changes.push_back(std::move(change));
    }
    for (size_t i = 0; i < before.names.size(); ++i) {
        if (!matched[i]) {
            changes.push_back({std::string(before.names[i]),
                               {},
                               before.standings[i],
                               std::nullopt,
                               std::nullopt,
                               ChangeKind::Gone});
        }
    }
    return changes;
}

// The rows are taken, and let go once matched: the rankings are compared at the same time, and
// what each holds beside its changes adds up.
RankingComparison CompareRanking(std::string_view name, RankingRows before, RankingRows after,
                                 double noisePercent, bool largerIsBetter) {
    RankingComparison ranking;
    ranking.name = std::string(name);
    CompareRtlFunctions(ranking, before, after, noisePercent, largerIsBetter);
    ranking.changes = MatchedChanges(before, after, noisePercent, largerIsBetter);
    before = {};
    after = {};
    std::vector<FunctionChange>& changes = ranking.changes;
    PairCaseRenames(changes);
    SortChanges(changes);
    for (const FunctionChange& change : changes) {
        Count(ranking.counts, change.kind);
    }
    ranking.geometricMeanRatio = GeometricMeanRatio(changes, largerIsBetter);
    return ranking;
}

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

}  // namespace

RoundComparison CompareRounds(const Workspace& before, const Workspace& after, double noisePercent) {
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
                               {},
                               {},
                               {}};
    const bool largerIsBetter = LargerIsBetter(after.challenge);
    const auto beforeTables = RankingTables(before);
    const auto afterTables = RankingTables(after);
    // The rankings are independent of one another: each is compared on a thread of its own.
    comparison.rankings.resize(afterTables.size());
    ParallelFor(afterTables.size(), [&](size_t i) {
        comparison.rankings[i] =
            CompareRanking(afterTables[i].name, RowsOf(beforeTables[i], largerIsBetter),
                           RowsOf(afterTables[i], largerIsBetter), noisePercent, largerIsBetter);
    });
    comparison.winners = CompareWinners(before.rankings.winners, after.rankings.winners);
    comparison.points = ComparePoints(before.rankings.points, after.rankings.points);
    return comparison;
}

}  // namespace tallyforge
