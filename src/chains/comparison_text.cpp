// SPDX-License-Identifier: MIT
#include "chains/comparison_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>
#include <vector>

#include "core/parallel.h"
#include "core/text.h"

namespace tallyforge {

namespace {

using Line = std::vector<std::string>;

// The widest cell of each column of `line` and those before.
void Widen(std::vector<size_t>& widths, const Line& line) {
    // Grows the list for a line with more columns and never shrinks it, as the larger count wins;
    // new columns start at width 0.
    widths.resize(std::max(widths.size(), line.size()));
    for (size_t c = 0; c < line.size(); ++c) {
        widths[c] = std::max(widths[c], line[c].size());
    }
}

// The line with its columns padded to `widths`: the first to the left, the others to the right.
void AppendAligned(std::string& text, const Line& line, const std::vector<size_t>& widths) {
    // Kept so that the trimming at the end stops at this line and leaves the lines already in
    // `text` alone.
    const size_t start = text.size();
    for (size_t c = 0; c < line.size(); ++c) {
        // `widths` must already have been widened to this line: the sizes are unsigned, so a cell
        // wider than its column would wrap to a huge padding.
        const size_t padding = widths[c] - line[c].size();
        if (c == 0) {
            text += line[c];
            text.append(padding, ' ');
        } else {
            // Two blanks part the columns and the padding comes on top: in a column 5 wide, "12"
            // gets 2 + 3 = 5 blanks before it.
            text.append(2 + padding, ' ');
            text += line[c];
        }
    }
    // Trailing blanks come from a padded first cell with nothing after it or from empty last
    // cells. For a line of blanks the search ends before `start`, or finds nothing, and the line
    // becomes a bare line feed.
    const size_t end = text.find_last_not_of(' ');
    text.resize(end == std::string::npos || end < start ? start : end + 1);
    text += '\n';
}

// Goes over the lines twice, since the first line can't be padded before the last has been
// measured. It suits the short winners and points tables, which are held whole; the rankings are
// measured and written in pieces instead.
std::string Aligned(const std::vector<Line>& lines) {
    std::vector<size_t> widths;
    for (const Line& line : lines) {
        Widen(widths, line);
    }
    std::string text;
    for (const Line& line : lines) {
        AppendAligned(text, line, widths);
    }
    return text;
}

// Appends the value with `decimals` decimals, with its sign also when positive when `withSign`.
void AppendFixed(std::string& text, double value, int decimals, bool withSign = false) {
    std::array<char, 400> digits;  // the widest double in fixed notation with a few decimals
    char* first = digits.data();
    // Asks for the sign bit rather than comparing with 0, because to_chars writes a minus for
    // negative zero too, and "+-0.00" would result. Plain zero becomes "+0.00".
    if (withSign && !std::signbit(value)) {
        *first++ = '+';
    }
    const auto [end, error] =
        std::to_chars(first, digits.data() + digits.size(), value, std::chars_format::fixed, decimals);
    // The text is taken from the start of `digits`, not from `first`, so that the plus sign comes
    // along; on an error the sign is dropped with the rest and a lone "?" stands for the value.
    if (error == std::errc{}) {
        text.append(digits.data(), end);
    } else {
        text += '?';
    }
}

std::string Fixed(double value, int decimals, bool withSign = false) {
    std::string text;
    AppendFixed(text, value, decimals, withSign);
    return text;
}

// A change of 3.456 becomes "+3.46%" and a missing one "?", without the percent sign.
void AppendPercent(std::string& text, const std::optional<double>& value) {
    if (value) {
        AppendFixed(text, *value, 2, true);
        text += '%';
    } else {
        text += '?';
    }
}

std::string Percent(const std::optional<double>& value) {
    std::string text;
    AppendPercent(text, value);
    return text;
}

// The result of to_chars needs no check: the longest long long has 19 digits and a sign, 20
// characters, and 24 are there.
void AppendInteger(std::string& text, long long value) {
    std::array<char, 24> digits;
    text.append(digits.data(), std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr);
}

// The line's cells are filled in place, so that a line of the many takes no allocation.
void FillChangeLine(Line& line, const ChangeDetails& change) {
    // The order of the eight cells must match the heading in WriteRankingBlock: name, old and new
    // figure, change, old and new rank, old and new speed-up. A line used again keeps its strings,
    // and clearing them keeps their memory.
    line.resize(8);
    for (std::string& cell : line) {
        cell.clear();
    }
    // Takes the cells' positions because the old and new values alternate: the old standing fills
    // cells 1, 4 and 6, the new one 2, 5 and 7. A function missing from a round gets "-" in all
    // three of that round's cells.
    const auto standingCells = [&](size_t figure, size_t rank, size_t speedUp,
                                   const std::optional<Standing>& standing) {
        // The cells are empty: a '-' is appended, as GCC 12 warns falsely of assigning "-".
        if (!standing) {
            for (const size_t cell : {figure, rank, speedUp}) {
                line[cell] += '-';
            }
            return;
        }
        AppendInteger(line[figure], standing->figure);
        AppendInteger(line[rank], standing->rank);
        // A standing can lack a speed-up while it has a figure and a rank; then just this cell
        // shows "-".
        if (standing->speedUp) {
            AppendFixed(line[speedUp], *standing->speedUp, 2);
        } else {
            line[speedUp] += '-';
        }
    };
    AppendForTerminal(line[0], change.name);
    standingCells(1, 4, 6, change.before);
    standingCells(2, 5, 7, change.after);
    // The change in percent for a function better or worse beyond the band, else its kind.
    if (change.kind == ChangeKind::Improved || change.kind == ChangeKind::Worse) {
        AppendPercent(line[3], change.changePercent);
    } else {
        AppendForTerminal(line[3], KindText(change));
    }
}

// A ranking's lines are made on several threads, this many on each at a time, and go to the
// sink as they are made: a ranking of a million functions would otherwise be held twice over,
// as its lines and as their text.
constexpr size_t kLinesPerPiece = size_t{1} << 15;

// `widths` widened to the lines of the changes.
std::vector<size_t> WidenedToChanges(const RoundComparison& comparison, const RankingComparison& ranking,
                                     const std::vector<size_t>& widths) {
    const std::vector<FunctionChange>& changes = ranking.changes;
    // One range for each full piece, at least one and at most one per thread: 100,000 changes make
    // 100,000 / 32,768 = 3 ranges, given three threads or more.
    const size_t ranges = std::clamp<size_t>(changes.size() / kLinesPerPiece, 1, WorkerThreadCount());
    // Each range widens a list of its own, starting from the heading's widths, so the threads need
    // no lock.
    std::vector<std::vector<size_t>> rangeWidths(ranges, widths);
    ParallelForRanges(changes.size(), ranges, [&](size_t range, size_t begin, size_t end) {
        Line line;
        for (size_t i = begin; i < end; ++i) {
            // The line is made here just to be measured, and WriteChangeLines makes it again. That
            // costs time but spares holding the lines of the whole ranking.
            FillChangeLine(line, DetailsOf(comparison, ranking, changes[i]));
            Widen(rangeWidths[range], line);
        }
    });
    std::vector<size_t> widest = widths;
    // The loop runs over the columns of `widths`, so the caller must pass a width for every
    // column, as the heading's eight are; a further column would be left out.
    for (const std::vector<size_t>& each : rangeWidths) {
        for (size_t c = 0; c < widest.size(); ++c) {
            widest[c] = std::max(widest[c], each[c]);
        }
    }
    return widest;
}

void WriteChangeLines(const RoundComparison& comparison, const RankingComparison& ranking,
                      const std::vector<size_t>& widths, const TextSink& sink) {
    const std::vector<FunctionChange>& changes = ranking.changes;
    // A round is as much as the threads make before the sink is called: with 8 threads, 8 * 32,768
    // = 262,144 lines. The pieces' strings are used again in the next round, so their memory is
    // too.
    const size_t perRound = WorkerThreadCount() * kLinesPerPiece;
    std::vector<std::string> pieces(WorkerThreadCount());
    for (size_t first = 0; first < changes.size(); first += perRound) {
        const size_t count = std::min(changes.size() - first, perRound);
        // Rounded up, so a last round of 40,000 lines gets two ranges. As `count` is at most
        // `perRound`, there are no more ranges than pieces.
        const size_t ranges = (count + kLinesPerPiece - 1) / kLinesPerPiece;
        ParallelForRanges(count, ranges, [&](size_t range, size_t begin, size_t end) {
            std::string& text = pieces[range];
            text.clear();
            Line line;
            // `begin` and `end` count from the start of the round, hence `first` is added to both.
            for (size_t i = first + begin; i < first + end; ++i) {
                FillChangeLine(line, DetailsOf(comparison, ranking, changes[i]));
                AppendAligned(text, line, widths);
            }
        });
        // The sink is called here, outside the parallel part and in the order of the ranges, so
        // the lines keep the order of the changes and the sink needs no lock of its own for these
        // calls.
        for (size_t range = 0; range < ranges; ++range) {
            sink(pieces[range]);
        }
    }
}

void WriteRankingBlock(const RoundComparison& comparison, const RankingComparison& ranking,
                       const TextSink& sink) {
    const double noisePercent = comparison.noisePercent;
    const Line heading{ranking.name, "old",      "new",          "change",
                       "old rank",   "new rank", "old speed-up", "new speed-up"};
    std::vector<size_t> widths;
    // The heading is measured before the changes, so that a column is at least as wide as its
    // title. The final widths must be known before the heading goes out, as it is the first line
    // written.
    Widen(widths, heading);
    widths = WidenedToChanges(comparison, ranking, widths);
    std::string text;
    AppendAligned(text, heading, widths);
    sink(text);
    WriteChangeLines(comparison, ranking, widths, sink);
    text.clear();
    // The line appears when there is a percentage or a drift. With a drift but no percentage it
    // starts with "RTL function ?".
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
    // The counts end their line and a blank one follows, which parts this block from the next.
    sink(text + "\n\n");
}

std::string WinnersBlock(const std::vector<WinnerChange>& winners) {
    std::vector<Line> lines{{"Winners", "old", "new"}};
    for (const WinnerChange& winner : winners) {
        // The mark is part of the first cell, so it counts towards that column's width and the
        // names after it stay aligned.
        lines.push_back({winner.category + (winner.changed() ? " *" : ""), EscapeForTerminal(winner.before),
                         EscapeForTerminal(winner.after)});
    }
    return Aligned(lines) + '\n';
}

std::string PointsBlock(const std::vector<PointsChange>& points) {
    std::vector<Line> lines{{"Points", "old", "new", "difference"}};
    for (const PointsChange& change : points) {
        const int difference = change.difference();
        // std::to_string gives a minus but no plus, so that is put in front by hand: 3 shows as
        // "+3", -3 as "-3" and 0 as "0".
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
        // A ranking without changes is left out whole, its heading and counts too.
        if (!ranking.changes.empty()) {
            WriteRankingBlock(comparison, ranking, sink);
        }
    }
    sink(WinnersBlock(comparison.winners));
    sink(PointsBlock(comparison.points));
}

}  // namespace tallyforge
