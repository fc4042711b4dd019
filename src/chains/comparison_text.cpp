// SPDX-License-Identifier: MIT
#include "chains/comparison_text.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/text.h"

namespace tallyforge {

namespace {

using Line = std::vector<std::string>;

// The lines with their columns padded to the widest cell: the first to the left, the others
// to the right.
std::string Aligned(const std::vector<Line>& lines) {
    std::vector<size_t> widths;
    for (const Line& line : lines) {
        widths.resize(std::max(widths.size(), line.size()));
        for (size_t c = 0; c < line.size(); ++c) {
            widths[c] = std::max(widths[c], line[c].size());
        }
    }
    std::string text;
    for (const Line& line : lines) {
        std::string row;
        for (size_t c = 0; c < line.size(); ++c) {
            const std::string padding(widths[c] - line[c].size(), ' ');
            row += c == 0 ? line[c] + padding : "  " + padding + line[c];
        }
        row.erase(row.find_last_not_of(' ') + 1);
        text += row + '\n';
    }
    return text;
}

// The value with `decimals` decimals, with its sign also when positive when `withSign`.
std::string Fixed(double value, int decimals, bool withSign = false) {
    char text[64];
    if (withSign) {
        std::snprintf(text, sizeof text, "%+.*f", decimals, value);
    } else {
        std::snprintf(text, sizeof text, "%.*f", decimals, value);
    }
    return text;
}

std::string Percent(const std::optional<double>& value) {
    return value ? Fixed(*value, 2, true) + '%' : std::string("?");
}

std::string Figure(const std::optional<Standing>& standing) {
    return standing ? std::to_string(standing->figure) : std::string("-");
}

std::string Rank(const std::optional<Standing>& standing) {
    return standing ? std::to_string(standing->rank) : std::string("-");
}

std::string SpeedUp(const std::optional<Standing>& standing) {
    return standing && standing->speedUp ? Fixed(*standing->speedUp, 2) : std::string("-");
}

// The change in percent for a function better or worse beyond the band, else its kind.
std::string ChangeText(const FunctionChange& change) {
    const bool measured = change.kind == ChangeKind::Improved || change.kind == ChangeKind::Worse;
    return measured ? Percent(change.changePercent) : EscapeForTerminal(KindText(change));
}

std::string RankingBlock(const RankingComparison& ranking, double noisePercent) {
    std::vector<Line> lines{
        {ranking.name, "old", "new", "change", "old rank", "new rank", "old speed-up", "new speed-up"}};
    for (const FunctionChange& change : ranking.changes) {
        lines.push_back({EscapeForTerminal(change.name), Figure(change.before), Figure(change.after),
                         ChangeText(change), Rank(change.before), Rank(change.after), SpeedUp(change.before),
                         SpeedUp(change.after)});
    }
    std::string text = Aligned(lines);
    if (ranking.rtlChangePercent || ranking.rtlDrift) {
        text += "RTL function " + Percent(ranking.rtlChangePercent) +
                (ranking.rtlDrift ? ": beyond the noise band of " + Fixed(noisePercent, 2) + '%' +
                                        ", so the machine or the benchmark changed"
                                  : ": within the noise band") +
                '\n';
    }
    const ChangeCounts& counts = ranking.counts;
    text += "improved " + std::to_string(counts.improved) + ", worse " + std::to_string(counts.worse) +
            ", unchanged " + std::to_string(counts.unchanged) + ", new " + std::to_string(counts.added) +
            ", gone " + std::to_string(counts.gone) + ", renamed " + std::to_string(counts.caseRenamed);
    if (ranking.geometricMeanRatio) {
        text += "; geometric mean of the ratios " + Fixed(*ranking.geometricMeanRatio, 4);
    }
    return text + "\n\n";
}

std::string WinnersBlock(const std::vector<WinnerChange>& winners) {
    std::vector<Line> lines{{"Winners", "old", "new"}};
    for (const WinnerChange& winner : winners) {
        lines.push_back({winner.category + (winner.changed() ? " *" : ""), EscapeForTerminal(winner.before),
                         EscapeForTerminal(winner.after)});
    }
    return Aligned(lines) + '\n';
}

std::string PointsBlock(const std::vector<PointsChange>& points) {
    std::vector<Line> lines{{"Points", "old", "new", "difference"}};
    for (const PointsChange& change : points) {
        const int difference = change.difference();
        std::string signedDifference = std::to_string(difference);
        if (difference > 0) {
            signedDifference.insert(signedDifference.begin(), '+');
        }
        lines.push_back({EscapeForTerminal(change.author), std::to_string(change.before),
                         std::to_string(change.after), signedDifference});
    }
    return Aligned(lines);
}

}  // namespace

void WriteComparisonText(const RoundComparison& comparison, const TextSink& sink) {
    sink(EscapeForTerminal(comparison.challengeName) + " " + EscapeForTerminal(comparison.oldVersion) + " (" +
         EscapeForTerminal(comparison.oldFolder) + ") -> " + EscapeForTerminal(comparison.newVersion) + " (" +
         EscapeForTerminal(comparison.newFolder) + "), noise band " + Fixed(comparison.noisePercent, 2) +
         "%\n\n");
    for (const RankingComparison& ranking : comparison.rankings) {
        if (!ranking.changes.empty()) {
            sink(RankingBlock(ranking, comparison.noisePercent));
        }
    }
    sink(WinnersBlock(comparison.winners));
    sink(PointsBlock(comparison.points));
}

}  // namespace tallyforge
