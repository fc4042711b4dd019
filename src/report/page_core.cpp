// SPDX-License-Identifier: MIT
#include "report/page_core.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <memory>
#include <optional>

#include "core/numbers.h"
#include "core/parallel.h"
#include "core/targets.h"
#include "core/text.h"
#include "names/function_names.h"
#include "report/page_comparison.h"

namespace tallyforge {

namespace {

// The rows of each ranking the summary shows.
constexpr size_t kTopRows = 5;

// Texts longer than this may break across lines, so that one long name cannot widen its table
// past the screen.
constexpr size_t kLongText = 36;

// AddWinnerStories writes this heading and Summary::winners compares headings with it to find the
// column to right-align, so both must use the constant.
constexpr std::string_view kSpeedUpHeading = "Speed-up over RTL";

// Shown as plain text above the points. Nothing here calculates from it, so a change to the
// scoring has to be written into it by hand.
constexpr std::string_view kPointsRule =
    "Each author gets the largest targets value of their functions in the blended ranking (Pascal 16, "
    "IA32 14, IA32Ext and MMX 12, SSE 10, SSE2 9, SSE3 6) and 10 points for each category won.";

}  // namespace

// Gives the first part with the id, or null. The pointer leads into the vector and is no longer
// valid once the vector reallocates.
const PagePart* FindPart(const std::vector<PagePart>& parts, std::string_view id) {
    const auto found =
        std::find_if(parts.begin(), parts.end(), [&](const PagePart& part) { return part.id == id; });
    return found == parts.end() ? nullptr : &*found;
}

// Escapes the text but writes the tag and the attributes as they are. A caller that puts a
// variable value into an attribute must pass it through EscapeHtml first, as Links does with the
// part's id.
std::string Element(std::string_view tag, std::string_view text, std::string_view attributes) {
    std::string html(1, '<');
    html += tag;
    if (!attributes.empty()) {
        html += ' ';
        html += attributes;
    }
    return html + ">" + EscapeHtml(text) + "</" + std::string(tag) + ">";
}

// A table of texts under `headings` in a box named `label`, which scrolls and so takes the
// focus; the columns `numbers` names are right-aligned, and a long text may break anywhere.
std::string TableHtml(std::string_view label, const std::vector<std::string_view>& headings,
                      const std::vector<std::vector<std::string>>& rows, const std::vector<bool>& numbers) {
    std::string html = "<div class=\"table-box\" tabindex=\"0\" role=\"region\" aria-label=\"" +
                       EscapeHtml(label) + "\"><table>\n<thead><tr>";
    // The flags are read by column number without a check, here and for the cells below, so
    // numbers must be at least as long as the headings and the longest row.
    for (size_t col = 0; col < headings.size(); ++col) {
        html +=
            Element("th", headings[col], numbers[col] ? "scope=\"col\" class=\"number\"" : "scope=\"col\"");
    }
    html += "</tr></thead>\n<tbody>\n";
    for (const std::vector<std::string>& row : rows) {
        html += "<tr>";
        for (size_t col = 0; col < row.size(); ++col) {
            // A number column keeps its alignment however long the text is. The length is counted
            // in bytes: 36 is still short, 37 is long.
            html += Element("td", row[col],
                            numbers[col]                  ? "class=\"number\""
                            : row[col].size() > kLongText ? "class=\"long\""
                                                          : "");
        }
        html += "</tr>\n";
    }
    return html + "</tbody>\n</table></div>\n";
}

namespace {

// The whole text must be a number above zero: "12.5" gives 12.5, while "12.5 ms", "0" and an empty
// text give nothing. Refusing zero keeps Ratio from dividing by it, and from_chars reads a point
// as the decimal separator in any locale.
std::optional<double> FigureOf(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value <= 0) {
        return std::nullopt;
    }
    return value;
}

// The cell's text is held in a local so that it lives while FigureOf reads it; the number returned
// refers to nothing.
std::optional<double> FigureIn(const PageColumn& column, size_t row) {
    const CellText text = column.cell(row);
    return FigureOf(text);
}

// The first row whose text in `column` is `wanted`.
std::optional<size_t> FirstRow(const PageColumn& column, const auto& wanted) {
    // The argument wanted is a test called with each text in turn, and the view it gets is good
    // for that call only. The scan stops at the first match, so in a ranking ordered best first
    // this is the best matching row.
    for (size_t row = 0; row < column.size(); ++row) {
        const CellText text = column.cell(row);
        if (wanted(text.view())) {
            return row;
        }
    }
    return std::nullopt;
}

// The ratio of two benchmark figures, above 1 when `figure` is the better one.
double Ratio(double figure, double other, bool largerIsBetter) {
    // The division is turned round for figures where smaller is better: 150 against 100 gives 1.5
    // when larger is better, and so does 100 against 150 when smaller is.
    return largerIsBetter ? figure / other : other / figure;
}

// Both figures come from FigureOf and so are above zero. With smaller better, 200 against the
// library's 300 gives 300 / 200, shown as 1.50.
std::string SpeedUpText(double figure, double rtlFigure, bool largerIsBetter) {
    return FormatFixed(Ratio(figure, rtlFigure, largerIsBetter), 7, '.');
}

// The speed-ups of a target's functions over its first library function, by their benchmark
// figures in the table's last column; empty where a figure is missing.
class SpeedUps {
public:
    // Looks for the library function once, so that each call of of() reads just its own row. The
    // table must have at least one column, as the name is read from the first and the figure from
    // the last.
    SpeedUps(const PageTable& table, bool largerIsBetter) : m_table(table), m_largerIsBetter(largerIsBetter) {
        if (const std::optional<size_t> rtl = FirstRow(table.columns.front(), IsRtlFunction)) {
            m_rtlFigure = FigureIn(table.columns.back(), *rtl);
        }
    }

    // The library function's own row, when it has a figure, is measured against itself and gives
    // 1.00.
    std::string of(size_t row) const {
        const std::optional<double> figure = FigureIn(m_table.columns.back(), row);
        if (!figure || !m_rtlFigure) {
            return {};
        }
        return SpeedUpText(*figure, *m_rtlFigure, m_largerIsBetter);
    }

private:
    // Held by reference, so the table must outlive this object.
    const PageTable& m_table;
    bool m_largerIsBetter;
    std::optional<double> m_rtlFigure;
};

// The author's name for a function's initials, or the initials when the authors file has no
// name for them.
std::string AuthorOf(const PageStory& story, std::string_view functionName) {
    const std::string initials = GetAuthorPart(functionName);
    const auto& names = story.authorNames;
    const auto found = std::find_if(names.begin(), names.end(),
                                    [&](const auto& author) { return author.first == initials; });
    // An entry with an empty name counts as no name. The check for the end comes first, as the
    // entry may not be read otherwise.
    return found == names.end() || found->second.empty() ? initials : found->second;
}

// The table a category of the winners takes its winner from, and the instruction-set level of
// the functions that take part (0: all of them, as on a target).
struct CategoryRanking {
    // Stays null when the category has no ranking to read; WinnerStory::texts checks this before
    // any other method uses the table.
    const PageTable* table = nullptr;
    int level = 0;
};

// Chooses the ranking by the category's text. A target's caption leads to that target's own table,
// a category ending in " Size Penalty" to the blended ranking with the penalty, and any other to
// the plain blended ranking. The result has a null table when that part is absent or has no table
// or column.
CategoryRanking RankingOf(const std::vector<PagePart>& parts, std::string_view category) {
    const auto target = std::find_if(kTargets.begin(), kTargets.end(),
                                     [&](const TargetFacts& facts) { return facts.caption == category; });
    constexpr std::string_view kSizePenalty = " Size Penalty";
    const bool sizePenalty = category.ends_with(kSizePenalty);
    const PagePart* part = target != kTargets.end() ? FindPart(parts, PartId(target->sheetName))
                           : sizePenalty            ? FindPart(parts, "blended-size-penalty")
                                                    : FindPart(parts, "blended");
    if (part == nullptr || part->tables.empty() || part->tables.front().columns.empty()) {
        return {};
    }
    if (target != kTargets.end()) {
        return {&part->tables.front(), 0};
    }
    // Cuts the ending off to get the instruction set: "SSE2 Size Penalty" becomes "SSE2", whose
    // level then limits who takes part.
    const std::string_view set =
        sizePenalty ? category.substr(0, category.size() - kSizePenalty.size()) : category;
    // The category says "Pascal" where function names say "Pas".
    return {&part->tables.front(), InstructionSetLevel(set == "Pascal" ? "Pas" : set)};
}

// How far the winner's figure stands from another function's: "1.20% ahead of Move_B_1".
std::string MarginText(double winner, double other, std::string_view otherName, bool largerIsBetter) {
    // Equal figures are dealt with first, since a ratio of exactly 1 would otherwise be written as
    // 0.00% behind.
    if (winner == other) {
        return "tie with " + std::string(otherName);
    }
    // With smaller better, a winner at 100 against 120 has the ratio 1.2 and is 20.00% ahead; at
    // 120 against 100 the ratio is about 0.8333, which reads 16.67% behind.
    const double ratio = Ratio(winner, other, largerIsBetter);
    return FormatFixed(std::abs(ratio - 1) * 100, 7, '.') + (ratio > 1 ? "% ahead of " : "% behind ") +
           std::string(otherName);
}

// The texts of the winners' table beside a category's winner, taken from its ranking.
// `rtlRow` is the ranking's first library function's row.
class WinnerStory {
public:
    // Keeps a view of the winner's name and a pointer to the table, so both must outlive the
    // object; WinnerStories uses it within one statement.
    WinnerStory(CategoryRanking ranking, std::optional<size_t> rtlRow, std::string_view winner,
                bool largerIsBetter)
        : m_ranking(ranking), m_rtlRow(rtlRow), m_winner(winner), m_largerIsBetter(largerIsBetter) {}

    // Gives three texts in every case, in the order of the columns AddWinnerStories appends:
    // speed-up, margin over the runner-up, margin over RTL. All are empty when there is no table,
    // no winner, no row for the winner or no usable figure in that row.
    std::vector<std::string> texts() const {
        if (m_ranking.table == nullptr || m_winner.empty()) {
            return {"", "", ""};
        }
        const std::optional<size_t> winnerRow =
            firstRow([&](std::string_view name) { return isWinner(name); });
        const std::optional<double> winner = winnerRow ? figureAt(*winnerRow) : std::nullopt;
        if (!winner) {
            return {"", "", ""};
        }
        return {speedUp(*winner), overRunnerUp(*winner), overRtl(*winner)};
    }

private:
    // The winner may be given without its variant suffix while the ranking's rows carry one.
    // Matching both ways finds its row and also keeps another variant of the same function from
    // passing as the runner-up.
    bool isWinner(std::string_view name) const {
        return name == m_winner || RemoveVariantSuffix(name) == m_winner;
    }
    // Level 0 admits every function without looking at its name, as a target's ranking needs.
    bool takesPart(std::string_view name) const {
        return m_ranking.level == 0 || IsAdmittedAtLevel(GetInstructionSetPart(name), m_ranking.level);
    }
    std::string nameAt(size_t row) const { return m_ranking.table->columns.front().text(row); }
    std::optional<double> figureAt(size_t row) const {
        return FigureIn(m_ranking.table->columns.back(), row);
    }

    // Searches the ranking's name column; callers must have made sure that the table is not null.
    std::optional<size_t> firstRow(const auto& wanted) const {
        return FirstRow(m_ranking.table->columns.front(), wanted);
    }

    // Empty when the ranking has no library function or that function has no usable figure.
    std::string speedUp(double winner) const {
        const std::optional<double> figure = m_rtlRow ? figureAt(*m_rtlRow) : std::nullopt;
        return figure ? SpeedUpText(winner, *figure, m_largerIsBetter) : "";
    }

    // The runner-up is the first row that takes part and is neither the winner, a variant of it,
    // nor a library function, which has a margin of its own. This relies on the ranking being in
    // order, best first. A row without a usable figure gives an empty text, not the one for a sole
    // entrant.
    std::string overRunnerUp(double winner) const {
        const std::optional<size_t> row = firstRow([&](std::string_view name) {
            return !name.empty() && takesPart(name) && !isWinner(name) && !IsRtlFunction(name);
        });
        const std::optional<double> figure = row ? figureAt(*row) : std::nullopt;
        if (!row) {
            return "no runner-up: the only entrant";
        }
        return figure ? MarginText(winner, *figure, nameAt(*row), m_largerIsBetter) : "";
    }

    // The library function is compared whatever the category's level, as takesPart is not asked.
    // An empty text means that its row was found but holds no usable figure.
    std::string overRtl(double winner) const {
        if (IsRtlFunction(m_winner)) {
            return "the RTL function wins";
        }
        const std::optional<double> figure = m_rtlRow ? figureAt(*m_rtlRow) : std::nullopt;
        if (!m_rtlRow) {
            return "no RTL function";
        }
        return figure ? MarginText(winner, *figure, nameAt(*m_rtlRow), m_largerIsBetter) : "";
    }

    CategoryRanking m_ranking;
    std::optional<size_t> m_rtlRow;
    // A view, not a copy, of the winner's name.
    std::string_view m_winner;
    bool m_largerIsBetter;
};

// Builds the summary section from parts that are already complete. It keeps references to the
// story and the parts, so it must not outlive them; PageCoreHtml makes and uses it in one
// expression.
class Summary {
public:
    Summary(const PageStory& story, bool largerIsBetter, const std::vector<PagePart>& parts)
        : m_story(story), m_largerIsBetter(largerIsBetter), m_parts(parts) {}

    std::string html() const {
        std::string html = "<section class=\"part summary\" data-part=\"summary\">\n";
        html += Element("h2", "Summary");
        html +=
            "\n<noscript><p class=\"note\">Every row of every table, sorting and filtering show with "
            "scripts on.</p></noscript>\n";
        // The first part counts as the winners and points only when it has exactly two tables, in
        // that order; otherwise both sections are left out.
        if (!m_parts.empty() && m_parts.front().tables.size() == 2) {
            html += winners(m_parts.front().tables[0]) + points(m_parts.front().tables[1]);
        }
        for (const PagePart& part : m_parts) {
            // Parts that are not rankings are passed over here. The comparison is written after
            // the loop by ComparisonSummaryHtml, which finds its part by id.
            if (part.ranking != PartRanking::None && !part.tables.empty()) {
                html += topRows(part);
            }
        }
        return html + ComparisonSummaryHtml(m_parts) + "</section>\n";
    }

private:
    std::string authorOf(std::string_view functionName) const { return AuthorOf(m_story, functionName); }

    static std::string winners(const PageTable& table) {
        std::vector<std::vector<std::string>> rows;
        for (size_t row = 0; row < table.rowCount(); ++row) {
            rows.push_back(table.rowTexts(row));
        }
        // The number column is found by its heading rather than its place, so the other columns
        // can move without a change here.
        std::vector<bool> numbers(table.headings.size());
        for (size_t col = 0; col < numbers.size(); ++col) {
            numbers[col] = table.headings[col] == kSpeedUpHeading;
        }
        return "<h3 id=\"winners\">Winners</h3>\n" + TableHtml("Winners", table.headings, rows, numbers);
    }

    // Writes the rows in the table's order and numbers them, so the table must already be sorted
    // by points. Points of 30, 20, 20 and 10 get the ranks 1, 2, 2 and 4.
    static std::string points(const PageTable& table) {
        std::vector<std::vector<std::string>> rows;
        size_t rank = 0;
        for (size_t row = 0; row < table.rowCount(); ++row) {
            std::vector<std::string> line = table.rowTexts(row);
            // Exactly four cells are kept, so that the points are the last cell of every finished
            // row. The comparison below relies on that, and so does the match with the five
            // headings once the rank is added.
            line.resize(4);
            if (row == 0 || line[3] != rows.back().back()) {
                rank = row + 1;  // equal points share the rank
            }
            // The rank goes in after the comparison, because it moves the points from index 3 to
            // index 4.
            line.insert(line.begin(), std::to_string(rank));
            rows.push_back(std::move(line));
        }
        return "<h3 id=\"points\">Points</h3>\n" + Element("p", kPointsRule, "class=\"rule\"") + "\n" +
               TableHtml("Points", {"Rank", "Author", "Targets value", "Categories won", "Points"}, rows,
                         {true, false, true, true, true});
    }

    // Writes the first rows of a ranking under a heading whose id the link from Links leads to. A
    // target's ranking also gets its CPU type, the note on which direction is better and a
    // speed-up column; other rankings do without these.
    std::string topRows(const PagePart& part) const {
        const PageTable& table = part.tables.front();
        const bool target = part.ranking == PartRanking::Target;
        std::string html = Element("h3", part.label, "id=\"" + EscapeHtml(part.id) + "\"") + "\n";
        if (!part.title.empty() && target) {
            html += Element("p", "CPU type in its results file: " + std::string(part.title),
                            "class=\"part-title\"") +
                    "\n";
        }
        // Returns before the last heading and the first and last columns are read below, which an
        // empty table might not have.
        if (table.rowCount() == 0 || table.columns.empty()) {
            return html +
                   Element("p", (target ? "No results file for " : "No rows in ") + part.label,
                           "class=\"note\"") +
                   "\n";
        }
        const std::string_view figureHeading = table.headings.back();
        if (target) {
            html += Element("p",
                            std::string(figureHeading) + ": " +
                                (m_largerIsBetter ? "higher is better" : "lower is better"),
                            "class=\"note\"") +
                    "\n";
        }
        const SpeedUps speedUps(table, m_largerIsBetter);
        std::vector<std::vector<std::string>> rows;
        // A ranking with fewer than kTopRows rows shows what it has. The rank is the row's place,
        // so equal figures get different ranks here, unlike in the points table.
        for (size_t row = 0; row < std::min(kTopRows, table.rowCount()); ++row) {
            const std::string name = table.columns.front().text(row);
            std::vector<std::string>& line = rows.emplace_back();
            line = {std::to_string(row + 1), name, authorOf(name), table.columns.back().text(row)};
            if (target) {
                line.push_back(speedUps.of(row));
            }
        }
        std::vector<std::string_view> headings{"Rank", "Function Name", "Author", figureHeading};
        std::vector<bool> numbers{true, false, false, true};
        // Must follow the same condition as the speed-up cell added to each row above, or the
        // cells and the flags would no longer match.
        if (target) {
            headings.push_back(kSpeedUpHeading);
            numbers.push_back(true);
        }
        return html + TableHtml(part.label, headings, rows, numbers);
    }

    const PageStory& m_story;
    bool m_largerIsBetter;
    const std::vector<PagePart>& m_parts;
};

// The texts beside each row's winner. A ranking of a large challenge is long and several
// categories take from each, so its library function is looked for once, and the categories'
// stories are told on threads of their own.
std::vector<std::vector<std::string>> WinnerStories(const std::vector<PagePart>& parts,
                                                    const PageTable& winners, bool largerIsBetter) {
    // Works in three steps: the first loop finds each category's ranking and collects the distinct
    // tables, the next step finds the library function of each table, and the last tells the
    // stories. Each step reads the complete result of the one before it.
    std::vector<CategoryRanking> rankings;
    std::vector<const PageTable*> tables;  // each ranking once
    for (size_t row = 0; row < winners.rowCount(); ++row) {
        const CellText category = winners.columns[0].cell(row);
        const CategoryRanking& ranking = rankings.emplace_back(RankingOf(parts, category));
        if (ranking.table != nullptr &&
            std::find(tables.begin(), tables.end(), ranking.table) == tables.end()) {
            tables.push_back(ranking.table);
        }
    }
    // Sized before the threads start, as the stories are below, so that each call writes to an
    // element of its own and nothing is reallocated or locked.
    std::vector<std::optional<size_t>> rtlRows(tables.size());
    ParallelFor(tables.size(),
                [&](size_t i) { rtlRows[i] = FirstRow(tables[i]->columns.front(), IsRtlFunction); });
    std::vector<std::vector<std::string>> stories(rankings.size());
    ParallelFor(rankings.size(), [&](size_t row) {
        const CellText winner = winners.columns[1].cell(row);
        // A category without a ranking has a null table, which was never collected, so the search
        // reaches the end and there is no library row.
        const auto table = std::find(tables.begin(), tables.end(), rankings[row].table);
        const std::optional<size_t> rtlRow =
            table == tables.end() ? std::nullopt : rtlRows[static_cast<size_t>(table - tables.begin())];
        stories[row] = WinnerStory(rankings[row], rtlRow, winner, largerIsBetter).texts();
    });
    return stories;
}

// Without a version the name stands alone, with no space after it.
std::string ChallengeWithVersion(const PageHeading& heading) {
    return heading.challengeVersion.empty() ? heading.challengeName
                                            : heading.challengeName + ' ' + heading.challengeVersion;
}

// Each link leads to the part's id, which topRows and ComparisonSummaryHtml put on their headings.
// The id is escaped here because Element leaves attributes as they are.
std::string Links(const std::vector<PagePart>& parts) {
    std::string html =
        "<nav aria-label=\"Parts of the page\"><ul>\n<li><a href=\"#summary\">Summary</a></li>\n";
    for (const PagePart& part : parts) {
        html += "<li>" + Element("a", part.label, "href=\"#" + EscapeHtml(part.id) + "\"") + "</li>\n";
    }
    return html + "</ul></nav>\n";
}

}  // namespace

// Turns the first table of the first part into the winners' table with its author, speed-up and
// margins. Run it once, before PageCoreHtml: a second run would take the text "no winner" for a
// function's name.
void AddWinnerStories(std::vector<PagePart>& parts, const PageStory& story, bool largerIsBetter) {
    if (parts.empty() || parts.front().tables.empty() || parts.front().tables.front().columns.size() < 2) {
        return;
    }
    PageTable& winners = parts.front().tables.front();
    // One column for the author and three for the texts of WinnerStory::texts, in that order.
    std::vector<std::vector<std::string_view>> added(4);
    // This reference is good only until the columns are appended below, which may move them in
    // memory.
    PageColumn& winnerColumn = winners.columns[1];
    // The new texts are kept with the part's own, which its views point into too.
    auto stores = std::make_shared<std::pair<std::shared_ptr<const TextArena>, TextArena>>(
        parts.front().store, TextArena());
    TextArena& store = stores->second;
    // Told before the loop fills empty winners with "no winner", since WinnerStory knows a
    // category without a winner by its empty name.
    const std::vector<std::vector<std::string>> stories = WinnerStories(parts, winners, largerIsBetter);
    for (size_t row = 0; row < winners.rowCount(); ++row) {
        const CellText winner = winnerColumn.cell(row);
        // An empty winner gets an empty author, so AuthorOf is not asked about an empty name.
        // Every row still adds one text to each new column, which keeps the columns equally long.
        added[0].push_back(winner.empty() ? "" : store.add(AuthorOf(story, winner)));
        for (size_t i = 0; i < stories[row].size(); ++i) {
            added[i + 1].push_back(store.add(stories[row][i]));
        }
        if (winner.empty()) {
            winnerColumn.replace(row, "no winner");
        }
    }
    winners.headings = {"Category",       "Winner", "Author", kSpeedUpHeading, "Margin over the runner-up",
                        "Margin over RTL"};
    // Keeps the category and the winner and drops any further columns, so that with the four added
    // there is one for each of the six headings.
    winners.columns.resize(2);
    for (std::vector<std::string_view>& column : added) {
        winners.columns.emplace_back(std::move(column));
    }
    // Points to the new arena but owns the pair, so the part's earlier store, which the two kept
    // columns may still point into, stays alive too.
    parts.front().store = std::shared_ptr<const TextArena>(stores, &stores->second);
}

// Text that is not valid UTF-8 is converted first, so the page gets one encoding. Going byte by
// byte is sound because the five characters are ASCII and never occur inside a longer UTF-8
// sequence. Both kinds of quotes are replaced, so the result also fits inside an attribute.
std::string EscapeHtml(std::string_view text) {
    const std::string utf8 = IsValidUtf8(text) ? std::string(text) : ToUtf8(text);
    std::string html;
    html.reserve(utf8.size());
    for (const char c : utf8) {
        switch (c) {
            case '&':
                html += "&amp;";
                break;
            case '<':
                html += "&lt;";
                break;
            case '>':
                html += "&gt;";
                break;
            case '"':
                html += "&quot;";
                break;
            case '\'':
                html += "&#39;";
                break;
            default:
                html += c;
        }
    }
    return html;
}

// The title is not escaped here; a caller that writes it into HTML must do that. "Move" with
// version "1.2" gives "Move 1.2 results", and without a name or version the title is just
// "Results".
std::string PageTitle(const PageHeading& heading) {
    const std::string challenge = ChallengeWithVersion(heading);
    return challenge.empty() ? "Results" : challenge + " results";
}

// Puts the header, the links and the summary together. The direction in the heading should be the
// one given to AddWinnerStories, or the speed-ups of the top rows would contradict those beside
// the winners.
std::string PageCoreHtml(const PageHeading& heading, const PageStory& story,
                         const std::vector<PagePart>& parts) {
    std::string html =
        "<header>" + Element("h1", ChallengeWithVersion(heading)) + "\n" +
        Element("p", "Results of the folder " + heading.folderName + ", made " + heading.madeAt,
                "class=\"made\"") +
        "</header>\n";
    html += Links(parts);
    return html + "<main>\n" + Summary(story, heading.largerIsBetter, parts).html() + "</main>\n";
}

}  // namespace tallyforge
