// SPDX-License-Identifier: MIT
#include "scoring/speed_versus_size.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/error.h"
#include "core/numbers.h"
#include "core/parallel.h"
#include "names/function_names.h"
#include "names/size_lookup.h"
#include "scoring/blended_size_penalty.h"
#include "scoring/ranking.h"

namespace tallyforge {

namespace {

constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();
constexpr int32_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kMostPenaltySteps = 1'000'000;

// Which functions can be a step's winner.
struct Contenders {
    int level;
    std::string_view author;
    bool passOverRtl;
};

Contenders ContendersOf(const SpeedVersusSizeChoices& choices, const Settings& settings) {
    return {choices.instructionSet + 1, kAuthorItems[static_cast<size_t>(choices.author)],
            settings.excludeRtlFunction && HeedsExcludeRtlFunction(choices.instructionSet)};
}

bool CanWin(std::string_view name, const Contenders& choices) {
    return (choices.author == kAuthorItems[0] || GetAuthorPart(name) == choices.author) &&
           IsAdmittedAtLevel(GetInstructionSetPart(name), choices.level) &&
           !(choices.passOverRtl && IsRtlFunction(name));
}

// A row of the size-penalised ranking, which holds the same rows under every penalty. Under
// penalty p the rows rank by key + size * p, smaller first, and rows of equal value keep their
// name order: the order that the ranking's two stable sorts leave.
struct RankedRow {
    std::string_view name;
    CellText totalText;  // the speed
    CellText sizeText;
    int32_t total;
    int32_t size;
    int64_t key;    // the Total, negated for "Move", whose larger penalised totals rank first
    int nameOrder;  // place in ascending byte-wise name order, equal names in blended order
    bool canWin;
    bool isRtl;
};

// The rows in name order, ranges of them on threads. The blended and sizes tables must stay
// unchanged while the rows live. Of rows that cannot be read the first throws.
std::vector<RankedRow> RankedRows(const Workspace& workspace, const std::vector<int>& nameOrder,
                                  const Contenders& choices) {
    const Table& blended = workspace.rankings.blended;
    const bool largerIsBetter = LargerIsBetter(workspace.challenge);
    const std::vector<SizeLookup> sizes = LookupsForRanges(workspace.functionSizes, nameOrder.size());
    std::vector<RankedRow> rows;
    ParallelFillInOrder(rows, nameOrder.size(), sizes.size(), [&](size_t range, size_t i) {
        const int row = nameOrder[i];
        const std::string_view name = blended.name(row);
        const CellText totalText = blended.cell(kTotalCol, row);
        const CellText sizeText = sizes[range].sizeText(name);
        const int32_t total = StrToInt(totalText);
        return RankedRow{name,
                         totalText,
                         sizeText,
                         total,
                         StrToInt(sizeText),
                         largerIsBetter ? -int64_t{total} : int64_t{total},
                         static_cast<int>(i),
                         CanWin(name, choices),
                         IsRtlFunction(name)};
    });
    return rows;
}

int64_t FloorDivide(int64_t dividend, int64_t divisor) {
    const int64_t quotient = dividend / divisor;
    return (dividend % divisor != 0 && (dividend < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

// The first penalty from which `smaller`, of the smaller size, ranks before `larger`.
int64_t FirstPenaltyRankingBefore(const RankedRow& larger, const RankedRow& smaller) {
    const int64_t sizeDifference = int64_t{larger.size} - smaller.size;
    const int64_t keyDifference = smaller.key - larger.key;
    if (smaller.nameOrder < larger.nameOrder) {
        return -FloorDivide(-keyDifference, sizeDifference);  // equal values suffice
    }
    return FloorDivide(keyDifference, sizeDifference) + 1;
}

// The rows by falling size, then rising key, then name order: the order in which each
// FirstRowByPenalty takes the rows it is for.
std::vector<const RankedRow*> RowsBySize(const std::vector<RankedRow>& rows) {
    std::vector<const RankedRow*> bySize(rows.size());
    std::transform(rows.begin(), rows.end(), bySize.begin(), [](const RankedRow& row) { return &row; });
    // The order is total: a stable sort gives it on any number of threads.
    ParallelStableSort(bySize.begin(), bySize.end(), [](const RankedRow* a, const RankedRow* b) {
        return a->size != b->size ? a->size > b->size
                                  : (a->key != b->key ? a->key < b->key : a->nameOrder < b->nameOrder);
    });
    return bySize;
}

// The first of some rows as the penalty grows from 0. The first row's size can only fall as
// the penalty grows, so each row comes first over one range of penalties, if any: the rows
// that ever do, by falling size, each with the penalty from which it does.
class FirstRowByPenalty {
public:
    // `bySize` holds every row in the order of RowsBySize; `takes` picks the rows.
    template <typename Takes>
    FirstRowByPenalty(const std::vector<const RankedRow*>& bySize, Takes takes) {
        for (const RankedRow* row : bySize) {
            if (takes(*row)) {
                add(*row);
            }
        }
    }

    bool empty() const { return m_pieces.empty(); }
    // The penalty from which the last of the rows comes first and stays first.
    int64_t lastFrom() const { return m_pieces.back().from; }

    // The first row under `penalty`; the penalty must not fall from one call to the next.
    const RankedRow& at(int64_t penalty) {
        while (m_current + 1 < m_pieces.size() && m_pieces[m_current + 1].from <= penalty) {
            ++m_current;
        }
        return *m_pieces[m_current].row;
    }

private:
    struct Piece {
        const RankedRow* row;
        int64_t from;
    };

    // Rows come by falling size; of equal sizes only the first ever comes first.
    void add(const RankedRow& row) {
        if (!m_pieces.empty() && m_pieces.back().row->size == row.size) {
            return;
        }
        while (!m_pieces.empty() &&
               FirstPenaltyRankingBefore(*m_pieces.back().row, row) <= m_pieces.back().from) {
            m_pieces.pop_back();
        }
        m_pieces.push_back(
            {&row, m_pieces.empty() ? 0 : FirstPenaltyRankingBefore(*m_pieces.back().row, row)});
    }

    std::vector<Piece> m_pieces;
    size_t m_current = 0;
};

// The last penalty p at which base + slope * p stays within 32 bits, for a base within them.
int64_t LastPenaltyInRange(int64_t base, int64_t slope) {
    if (slope > 0) {
        return (kInt32Max - base) / slope;
    }
    if (slope < 0) {
        return (base - kInt32Min) / -slope;
    }
    return std::numeric_limits<int64_t>::max();
}

// The ranking works out size * P, then Total + size * P ("Move": Total - size * P), for every
// row, winner or not.
int64_t LastPenaltyWithoutOverflow(const std::vector<RankedRow>& rows, bool largerIsBetter) {
    int64_t last = std::numeric_limits<int64_t>::max();
    for (const RankedRow& row : rows) {
        const int64_t slope = largerIsBetter ? -int64_t{row.size} : int64_t{row.size};
        last = std::min({last, LastPenaltyInRange(0, row.size), LastPenaltyInRange(row.total, slope)});
    }
    return last;
}

// What the size-penalised ranking gives at every penalty, worked out from its rows once.
class PenaltySteps {
public:
    PenaltySteps(std::vector<RankedRow> rows, bool largerIsBetter)
        : m_rows(std::move(rows)),
          m_largerIsBetter(largerIsBetter),
          m_bySize(RowsBySize(m_rows)),
          m_winner(m_bySize, [](const RankedRow& row) { return row.canWin; }),
          m_first(m_bySize, [](const RankedRow&) { return true; }),
          m_firstRtl(m_bySize, [](const RankedRow& row) { return row.isRtl; }),
          m_lastWithoutOverflow(LastPenaltyWithoutOverflow(m_rows, largerIsBetter)) {
        for (const RankedRow& row : m_rows) {
            if (row.canWin) {
                m_smallestSize = std::min(m_smallestSize, row.size);
            }
        }
        m_bySize = {};
    }

    // The first row that can win; penalties must not fall from one call to the next.
    const RankedRow& winnerAt(int32_t penalty) { return m_winner.at(penalty); }
    int32_t smallestSize() const { return m_smallestSize; }
    // The penalty of the last step: where the winner of the smallest size takes over, unless
    // the ranking fails on an overflow before.
    int64_t lastPenalty() const { return std::min(m_winner.lastFrom() - 1, m_lastWithoutOverflow) + 1; }

    // Whether ranking under `penalty` throws: an overflow in any row, or a zero divisor of the
    // speed-up (the best Total, for "Move" the first RTL function's). Penalties must not fall.
    bool rankingFailsAt(int32_t penalty) {
        if (penalty > m_lastWithoutOverflow) {
            return true;
        }
        if (m_firstRtl.empty()) {
            return false;
        }
        return (m_largerIsBetter ? m_firstRtl.at(penalty) : m_first.at(penalty)).total == 0;
    }

private:
    std::vector<RankedRow> m_rows;
    bool m_largerIsBetter;
    std::vector<const RankedRow*> m_bySize;  // only while the rows are taken
    FirstRowByPenalty m_winner;
    FirstRowByPenalty m_first;
    FirstRowByPenalty m_firstRtl;
    int64_t m_lastWithoutOverflow;
    int32_t m_smallestSize = kInt32Max;
};

// The analysis' own size-penalised ranking, which it ranks only to raise what ranking under a
// penalty raises. The workspace's ranking stays as it is.
class OwnRanking {
public:
    OwnRanking(const Workspace& workspace, const TextLocale& locale)
        : m_workspace(workspace), m_locale(locale) {}

    void rank(int32_t penalty) { RankWithSizePenalty(m_workspace, penalty, m_locale, m_table, m_speedUp); }

private:
    const Workspace& m_workspace;
    const TextLocale& m_locale;
    Table m_table;
    std::string m_speedUp;
};

// The rows, read as ranking under penalty 0 reads them. When a Total or a size cannot be read,
// the ranking is run to fail as it fails: it reads every size before any Total.
std::vector<RankedRow> RankedRowsOrRankingFailure(const Workspace& workspace,
                                                  const std::vector<int>& nameOrder,
                                                  const Contenders& choices, OwnRanking& ranking) {
    try {
        return RankedRows(workspace, nameOrder, choices);
    } catch (const Error&) {
        ranking.rank(0);
        throw;
    }
}

// A step's speed in percent of the best speed so far.
class RelativeSpeed {
public:
    explicit RelativeSpeed(bool largerIsBetter)
        : m_largerIsBetter(largerIsBetter), m_best(largerIsBetter ? 0 : kInt32Max) {}

    int32_t next(int32_t speed) {
        if (m_largerIsBetter) {
            m_best = std::max(m_best, speed);
            return RoundToInt32(Divide(CheckedMul(speed, 100), m_best));
        }
        m_best = std::min(m_best, speed);
        return RoundToInt32(Divide(CheckedMul(m_best, 100), speed));
    }

private:
    bool m_largerIsBetter;
    int32_t m_best;
};

struct Step {
    std::string_view winner;
    int32_t size;
    int32_t speed;
    int32_t relativeSpeed;
};

// One run per run of consecutive steps with the same winner name, with the numbers of the
// run's last step; a run is added once it has ended.
class WinnerRuns {
public:
    explicit WinnerRuns(std::vector<WinnerRun>& runs) : m_runs(runs) {}

    void add(int32_t penalty, const Step& step) {
        if (m_last && m_last->winner != step.winner) {
            finish();
        }
        if (!m_last) {
            m_first = penalty;
        }
        m_lastPenalty = penalty;
        m_last = step;
    }

    void finish() {
        m_runs.push_back({m_first, m_lastPenalty, std::string(m_last->winner), m_last->size, m_last->speed,
                          m_last->relativeSpeed});
        m_last.reset();
    }

private:
    std::vector<WinnerRun>& m_runs;
    int32_t m_first = 0;
    int32_t m_lastPenalty = 0;
    std::optional<Step> m_last;
};

void StartStep(Workspace& workspace, int32_t penalty) {
    workspace.analyses.speedVersusSizePenalty = std::to_string(penalty);
    workspace.analyses.speedVersusSize.setRowCount(penalty + 1);
}

// The steps from penalty 0, which the ranking has just ranked, to the first winner of the
// smallest size.
void RunSteps(Workspace& workspace, PenaltySteps& steps, OwnRanking& ranking) {
    Table& table = workspace.analyses.speedVersusSize;
    RelativeSpeed relativeSpeed(LargerIsBetter(workspace.challenge));
    WinnerRuns runs(*workspace.analyses.speedVersusSizeRuns);
    for (int32_t penalty = 0;;) {
        const RankedRow& winner = steps.winnerAt(penalty);
        table.setCell(0, penalty, std::to_string(penalty));
        table.setCell(1, penalty, std::string(winner.name));
        table.setCell(2, penalty, winner.sizeText);
        table.setCell(3, penalty, winner.totalText);
        const int32_t relative = relativeSpeed.next(winner.total);
        table.setCell(4, penalty, std::to_string(relative));
        runs.add(penalty, {winner.name, winner.size, winner.total, relative});
        if (winner.size == steps.smallestSize()) {
            runs.finish();
            return;
        }

        penalty = CheckedAdd(penalty, 1);
        StartStep(workspace, penalty);
        if (steps.rankingFailsAt(penalty)) {
            ranking.rank(penalty);
        }
    }
}

}  // namespace

bool HeedsExcludeRtlFunction(int instructionSetItem) {
    return instructionSetItem <= 1;
}

void CalculateSpeedVersusSizeTable(Workspace& workspace, const SpeedVersusSizeChoices& choices,
                                   const TextLocale& locale) {
    MarkStarted(workspace, Result::SpeedVersusSize);
    workspace.analyses.speedVersusSizeChoices = choices;
    workspace.analyses.speedVersusSizeRuns.emplace();
    workspace.view.captions.calculateSpeedVersusSize = "Running";
    Table& table = workspace.analyses.speedVersusSize;
    table.setColCount(5);
    table.setColWidth(0, 70);
    table.setColWidth(1, 150);
    table.setColWidth(2, 60);
    table.setColWidth(3, 60);

    const Table& blended = workspace.rankings.blended;
    const std::vector<int> nameOrder = RowOrderByText(blended, 0, Order::Ascending);
    const Contenders contenders = ContendersOf(choices, workspace.settings);
    if (std::none_of(nameOrder.begin(), nameOrder.end(),
                     [&](int row) { return CanWin(blended.name(row), contenders); })) {
        throw Error(std::string(kNoFunctionMatches));
    }

    OwnRanking ranking(workspace, locale);
    StartStep(workspace, 0);
    PenaltySteps steps(RankedRowsOrRankingFailure(workspace, nameOrder, contenders, ranking),
                       LargerIsBetter(workspace.challenge));
    if (steps.rankingFailsAt(0)) {
        ranking.rank(0);
    }
    // Totals in the millions against sizes a byte apart would take a step, and a table row,
    // for every penalty up to the millions.
    if (steps.lastPenalty() >= kMostPenaltySteps) {
        throw Error("The speed-versus-size table would take more than " + std::to_string(kMostPenaltySteps) +
                    " penalty steps");
    }
    RunSteps(workspace, steps, ranking);
    workspace.view.captions.calculateSpeedVersusSize = "Done";
    MarkComputed(workspace, Result::SpeedVersusSize);
}

}  // namespace tallyforge
