// SPDX-License-Identifier: MIT
#include "core/round_comparison.h"

#include <cstdlib>

namespace tallyforge {

namespace {

// Turns the compact changes that a comparison stores into the standings, percentages and words
// that are shown. DetailsOf looks the names up by index, has StandingOf build a standing for each
// round, and adds the percentage where both rounds have one. A rank of 0 means that the function
// is absent from that round.
std::optional<Standing> StandingOf(int rank, long long figure, const std::optional<long long>& rtl,
                                   bool largerIsBetter) {
    if (rank == 0) {
        return std::nullopt;
    }
    return Standing{rank, figure, rtl ? SpeedUpOverRtl(figure, *rtl, largerIsBetter) : std::nullopt};
}

}  // namespace

uint32_t NameTable::add(std::string_view name) {
    m_text += name;
    // Each entry is the end of one name and the start of the next. Adding "abc" to an empty table
    // makes the starts 0 and 3, and returns index 0.
    m_starts.push_back(m_text.size());
    return size() - 1;
}

std::string KindText(const ChangeDetails& change) {
    switch (change.kind) {
        case ChangeKind::Improved:
            return "improved";
        case ChangeKind::Worse:
            return "worse";
        case ChangeKind::WithinNoise:
            return "~";
        case ChangeKind::New:
            return "new";
        case ChangeKind::Gone:
            return "gone";
        case ChangeKind::CaseRenamed:
            return "renamed from " + std::string(change.oldName);
    }
    return {};
}

std::optional<double> ChangePercent(long long before, long long after, bool largerIsBetter) {
    if (before == 0) {
        return std::nullopt;
    }
    // Dividing by the absolute value keeps the sign right for negative figures: -200 to -100 gives
    // +50. When smaller is better, 200 to 150 gives -25, returned as +25.
    const double change = static_cast<double>(after - before) / static_cast<double>(std::llabs(before)) * 100;
    return largerIsBetter ? change : -change;
}

std::optional<double> SpeedUpOverRtl(long long figure, long long rtl, bool largerIsBetter) {
    if (figure <= 0 || rtl <= 0) {
        return std::nullopt;
    }
    // Either way, above 1 beats RTL: 300 against 200 gives 1.5 when larger is better, and 200
    // against 300 gives 1.5 when smaller is.
    return largerIsBetter ? static_cast<double>(figure) / static_cast<double>(rtl)
                          : static_cast<double>(rtl) / static_cast<double>(figure);
}

ChangeDetails DetailsOf(const RoundComparison& comparison, const RankingComparison& ranking,
                        const FunctionChange& change) {
    const bool larger = comparison.largerIsBetter;
    // The names are views into the comparison's name table, so the details must not outlive it or
    // be kept while names are added.
    ChangeDetails details{
        comparison.names[change.name],
        change.oldName == FunctionChange::kNoName ? std::string_view() : comparison.names[change.oldName],
        StandingOf(change.rankBefore, change.figureBefore, ranking.rtlFigureBefore, larger),
        StandingOf(change.rankAfter, change.figureAfter, ranking.rtlFigureAfter, larger),
        std::nullopt,
        change.kind};
    // A renamed function's figures are not compared: it is matched by its name in other case.
    if (details.before && details.after && change.kind != ChangeKind::CaseRenamed) {
        details.changePercent = ChangePercent(change.figureBefore, change.figureAfter, larger);
    }
    return details;
}

}  // namespace tallyforge
