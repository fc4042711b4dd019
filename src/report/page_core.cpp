// SPDX-License-Identifier: MIT
#include "report/page_core.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "core/numbers.h"
#include "core/text.h"
#include "names/function_names.h"
#include "report/page_comparison.h"

namespace tallyforge {

namespace {

// The rows of each ranking the summary shows.
constexpr size_t kTopRows = 5;

constexpr std::string_view kPointsRule =
    "Each author gets the largest targets value of their functions in the blended ranking (Pascal 16, "
    "IA32 14, IA32Ext and MMX 12, SSE 10, SSE2 9, SSE3 6) and 10 points for each category won.";

}  // namespace

std::string Element(std::string_view tag, std::string_view text, std::string_view attributes) {
    std::string html(1, '<');
    html += tag;
    if (!attributes.empty()) {
        html += ' ';
        html += attributes;
    }
    return html + ">" + EscapeHtml(text) + "</" + std::string(tag) + ">";
}

std::string TableHtml(const std::vector<std::string_view>& headings,
                      const std::vector<std::vector<std::string>>& rows, const std::vector<bool>& numbers) {
    std::string html = "<div class=\"table-box\"><table>\n<thead><tr>";
    for (size_t col = 0; col < headings.size(); ++col) {
        html +=
            Element("th", headings[col], numbers[col] ? "scope=\"col\" class=\"number\"" : "scope=\"col\"");
    }
    html += "</tr></thead>\n<tbody>\n";
    for (const std::vector<std::string>& row : rows) {
        html += "<tr>";
        for (size_t col = 0; col < row.size(); ++col) {
            html += Element("td", row[col], numbers[col] ? "class=\"number\"" : "");
        }
        html += "</tr>\n";
    }
    return html + "</tbody>\n</table></div>\n";
}

namespace {

std::optional<double> FigureOf(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value <= 0) {
        return std::nullopt;
    }
    return value;
}

// The speed-ups of a target's functions over its first library function, by their benchmark
// figures in the table's last column; empty where a figure is missing.
class SpeedUps {
public:
    SpeedUps(const PageTable& table, bool largerIsBetter) : m_table(table), m_largerIsBetter(largerIsBetter) {
        const std::vector<std::string_view>& names = table.columns.front();
        const auto rtl = std::find_if(names.begin(), names.end(), IsRtlFunction);
        if (rtl != names.end()) {
            m_rtlFigure = FigureOf(table.columns.back()[static_cast<size_t>(rtl - names.begin())]);
        }
    }

    std::string of(size_t row) const {
        const std::optional<double> figure = FigureOf(m_table.columns.back()[row]);
        if (!figure || !m_rtlFigure) {
            return {};
        }
        return FormatFixed(m_largerIsBetter ? *figure / *m_rtlFigure : *m_rtlFigure / *figure, 7, '.');
    }

private:
    const PageTable& m_table;
    bool m_largerIsBetter;
    std::optional<double> m_rtlFigure;
};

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
        if (!m_parts.empty() && m_parts.front().tables.size() == 2) {
            html += winners(m_parts.front().tables[0]) + points(m_parts.front().tables[1]);
        }
        for (const PagePart& part : m_parts) {
            if (part.ranking != PartRanking::None && !part.tables.empty()) {
                html += topRows(part);
            }
        }
        return html + ComparisonSummaryHtml(m_parts) + "</section>\n";
    }

private:
    // The author's name for a function's initials, or the initials when the authors file has no
    // name for them.
    std::string authorOf(std::string_view functionName) const {
        const std::string initials = GetAuthorPart(functionName);
        const auto& names = m_story.authorNames;
        const auto found = std::find_if(names.begin(), names.end(),
                                        [&](const auto& author) { return author.first == initials; });
        return found == names.end() || found->second.empty() ? initials : found->second;
    }

    // The speed-up of a target's winner, from the first row that holds its name.
    std::string targetWinnerSpeedUp(size_t target, std::string_view winner) const {
        size_t seen = 0;
        for (const PagePart& part : m_parts) {
            if (part.ranking != PartRanking::Target || seen++ != target || part.tables.empty()) {
                continue;
            }
            const PageTable& table = part.tables.front();
            const std::vector<std::string_view>& names = table.columns.front();
            for (size_t row = 0; row < names.size(); ++row) {
                if (names[row] == winner || RemoveVariantSuffix(names[row]) == winner) {
                    return SpeedUps(table, m_largerIsBetter).of(row);
                }
            }
        }
        return {};
    }

    std::string winners(const PageTable& table) const {
        std::vector<std::vector<std::string>> rows;
        for (size_t row = 0; row < table.rowCount(); ++row) {
            const std::string_view winner = table.columns[1][row];
            rows.push_back({std::string(table.columns[0][row]),
                            winner.empty() ? "no winner" : std::string(winner), authorOf(winner),
                            targetWinnerSpeedUp(row, winner)});
        }
        return "<h3 id=\"winners\">Winners</h3>\n" +
               TableHtml({"Category", "Winner", "Author", "Speed-up over RTL"}, rows,
                         {false, false, false, true});
    }

    static std::string points(const PageTable& table) {
        std::vector<std::vector<std::string>> rows;
        size_t rank = 0;
        for (size_t row = 0; row < table.rowCount(); ++row) {
            const std::string_view points = table.columns[3][row];
            if (row == 0 || points != table.columns[3][row - 1]) {
                rank = row + 1;  // equal points share the rank
            }
            rows.push_back({std::to_string(rank), std::string(table.columns[0][row]),
                            std::string(table.columns[1][row]), std::string(table.columns[2][row]),
                            std::string(points)});
        }
        return "<h3 id=\"points\">Points</h3>\n" + Element("p", kPointsRule, "class=\"rule\"") + "\n" +
               TableHtml({"Rank", "Author", "Targets value", "Categories won", "Points"}, rows,
                         {true, false, true, true, true});
    }

    std::string topRows(const PagePart& part) const {
        const PageTable& table = part.tables.front();
        const bool target = part.ranking == PartRanking::Target;
        std::string html = Element("h3", part.label, "id=\"" + EscapeHtml(part.id) + "\"") + "\n";
        if (!part.title.empty() && target) {
            html += Element("p", part.title, "class=\"part-title\"") + "\n";
        }
        if (table.rowCount() == 0 || table.columns.empty()) {
            return html + Element("p", "No results for this target.", "class=\"note\"") + "\n";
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
        for (size_t row = 0; row < std::min(kTopRows, table.rowCount()); ++row) {
            const std::string_view name = table.columns.front()[row];
            std::vector<std::string>& line = rows.emplace_back();
            line = {std::to_string(row + 1), std::string(name), authorOf(name),
                    std::string(table.columns.back()[row])};
            if (target) {
                line.push_back(speedUps.of(row));
            }
        }
        std::vector<std::string_view> headings{"Rank", "Function Name", "Author", figureHeading};
        std::vector<bool> numbers{true, false, false, true};
        if (target) {
            headings.push_back("Speed-up over RTL");
            numbers.push_back(true);
        }
        return html + TableHtml(headings, rows, numbers);
    }

    const PageStory& m_story;
    bool m_largerIsBetter;
    const std::vector<PagePart>& m_parts;
};

std::string ChallengeWithVersion(const PageHeading& heading) {
    return heading.challengeVersion.empty() ? heading.challengeName
                                            : heading.challengeName + ' ' + heading.challengeVersion;
}

std::string Links(const std::vector<PagePart>& parts) {
    std::string html =
        "<nav aria-label=\"Parts of the page\"><ul>\n<li><a href=\"#summary\">Summary</a></li>\n";
    for (const PagePart& part : parts) {
        html += "<li>" + Element("a", part.label, "href=\"#" + EscapeHtml(part.id) + "\"") + "</li>\n";
    }
    return html + "</ul></nav>\n";
}

}  // namespace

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

std::string PageTitle(const PageHeading& heading) {
    const std::string challenge = ChallengeWithVersion(heading);
    return challenge.empty() ? "Results" : challenge + " results";
}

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
