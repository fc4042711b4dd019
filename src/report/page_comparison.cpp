// SPDX-License-Identifier: MIT
#include "report/page_comparison.h"

#include <algorithm>
#include <memory>
#include <span>
#include <string_view>
#include <utility>

#include "core/paths.h"
#include "core/table_headings.h"
#include "report/page_core.h"
#include "spreadsheet/sheet_layout.h"

namespace tallyforge {

namespace {

// The page writes its numbers with a point, whatever the user's locale.
constexpr char kPageDecimalSeparator = '.';

// Serves both as the label ComparisonPart writes the ranking's name under and as the first heading
// of CountsTable, which reads the fact back by that heading.
constexpr std::string_view kRankingFact = "Ranking";
constexpr std::string_view kOldFolderFact = "Old Folder";
constexpr std::string_view kNewFolderFact = "New Folder";
constexpr size_t kFirstRankingTable = 2;  // after the winners and the points
constexpr size_t kChangeColumn = 3;       // the winners' "Changed", the points' "Difference"

// What the part's texts point into: the tables of the layout it was made of, the texts
// SheetPart made of them, and the facts added here.
struct ComparisonTexts {
    // Shared ownership keeps the tables alive once the local layout in ComparisonPart is gone.
    std::vector<std::shared_ptr<const Table>> tables;
    std::shared_ptr<const TextArena> sheetTexts;
    TextArena facts;
};

// Takes the first fact with the label. A missing fact and an empty one both give an empty view,
// and the view points into the texts of the part the table belongs to.
std::string_view FactOf(const PageTable& table, std::string_view label) {
    const auto found = std::find_if(table.facts.begin(), table.facts.end(),
                                    [&](const auto& fact) { return fact.first == label; });
    return found == table.facts.end() ? std::string_view() : found->second;
}

// The text is escaped by Element, but the class name goes into the attribute as it stands, so pass
// plain class names.
std::string Note(const std::string& text, std::string_view className) {
    return Element("p", text, "class=\"" + std::string(className) + "\"") + "\n";
}

// The rows of the table whose cell in kChangeColumn is not `unchanged`, under its headings.
std::string ChangedRows(std::string_view label, const PageTable& table, std::string_view unchanged,
                        const std::vector<bool>& numbers, const std::string& noneChanged) {
    // Cells are compared as exact text, so against "0" a cell of "0.00" would count as changed.
    // The table needs more than kChangeColumn columns and a flag in numbers for each of them.
    std::vector<std::vector<std::string>> rows;
    for (size_t row = 0; row < table.rowCount(); ++row) {
        if (table.columns[kChangeColumn].text(row) != unchanged) {
            rows.push_back(table.rowTexts(row));
        }
    }
    return rows.empty() ? Note(noneChanged, "note") : TableHtml(label, table.headings, rows, numbers);
}

// Adds a paragraph for a ranking whose "RTL Drift" fact is exactly "yes". A ranking without that
// fact gives an empty view and so no warning.
std::string DriftWarnings(std::span<const PageTable> rankings) {
    std::string html;
    for (const PageTable& ranking : rankings) {
        if (FactOf(ranking, "RTL Drift") == "yes") {
            html += Note(std::string(FactOf(ranking, kRankingFact)) + ": the RTL function changed by " +
                             std::string(FactOf(ranking, "RTL Change %")) +
                             "%, beyond the noise band, so the machine or the benchmark changed.",
                         "warning");
        }
    }
    return html;
}

std::string CountsTable(std::span<const PageTable> rankings) {
    std::vector<std::string_view> headings{kRankingFact};
    headings.insert(headings.end(), kComparisonCountHeadings.begin(), kComparisonCountHeadings.end());
    std::vector<std::vector<std::string>> rows;
    for (const PageTable& ranking : rankings) {
        std::vector<std::string>& row = rows.emplace_back();
        for (const std::string_view heading : headings) {
            // A fact that was left out because its cell was empty gives an empty cell here, which
            // keeps the row as long as the headings.
            row.emplace_back(FactOf(ranking, heading));
        }
    }
    // The drift column is found by its place, last but one, so a change in the order of
    // kComparisonCountHeadings must be followed here.
    std::vector<bool> numbers(headings.size(), true);
    numbers.front() = false;
    numbers[headings.size() - 2] = false;  // RTL Drift: yes or no
    return TableHtml("Changes by ranking", headings, rows, numbers);
}

}  // namespace

// Takes the sheet's tables as they are laid out, then moves and adds facts, from which
// ComparisonSummaryHtml later builds its text. The texts are held as views, so what they point
// into is gathered in one shared object that becomes the part's store.
PagePart ComparisonPart(const RoundComparison& comparison) {
    const SheetLayout layout = ComparisonTablesLayout(comparison, kPageDecimalSeparator);
    PagePart part = SheetPart(layout);
    part.id = kComparisonPartId;
    auto texts = std::make_shared<ComparisonTexts>();
    texts->tables = layout.ownTables;
    // Taken before part.store is replaced below; otherwise the texts SheetPart made would lose
    // their owner while the columns still point to them.
    texts->sheetTexts = part.store;
    // SheetPart puts the sheet's facts with its last table; the page shows them first, and
    // names the folders as its heading does, without the path to them.
    std::swap(part.tables.front().facts, part.tables.back().facts);
    for (auto& [label, value] : part.tables.front().facts) {
        if (label == kOldFolderFact || label == kNewFolderFact) {
            value = texts->facts.add(FileNamePart(value));
        }
    }
    // Ranking facts are added after the swap above, or those of the last ranking would end up on
    // the winners' table.
    size_t table = kFirstRankingTable;
    for (const RankingComparison& ranking : comparison.rankings) {
        // A ranking without changes is taken to have no table, so the index moves on only for the
        // others: with changes in the first and third of three rankings, these get tables 2 and 3.
        // The layout must skip the same rankings.
        if (ranking.changes.empty()) {
            continue;
        }
        auto& facts = part.tables[table++].facts;
        facts.emplace_back(kRankingFact, texts->facts.add(ranking.name));
        const auto cells = ComparisonCountCells(ranking, kPageDecimalSeparator);
        for (size_t i = 0; i < cells.size(); ++i) {
            if (!cells[i].empty()) {
                facts.emplace_back(kComparisonCountHeadings[i], texts->facts.add(cells[i]));
            }
        }
    }
    // The pointer shows the facts arena but shares ownership of the whole ComparisonTexts, so the
    // tables and the sheet's texts live as long as the store does.
    part.store = std::shared_ptr<const TextArena>(texts, &texts->facts);
    return part;
}

std::string ComparisonSummaryHtml(const std::vector<PagePart>& parts) {
    const PagePart* part = FindPart(parts, kComparisonPartId);
    if (!part) {
        return {};
    }
    const PageTable& winners = part->tables[0];
    const PageTable& points = part->tables[1];
    // With just the winners and the points the span is empty: no drift warning is written, and the
    // table of counts has headings but no rows.
    const std::span<const PageTable> rankings(part->tables.begin() + kFirstRankingTable, part->tables.end());
    std::string html = Element("h3", part->label, "id=\"" + std::string(kComparisonPartId) + "\"") + "\n";
    html += Note(std::string(part->title), "part-title");
    html += Note("This round, in " + std::string(FactOf(winners, kNewFolderFact)) +
                     ", beside the earlier round in " + std::string(FactOf(winners, kOldFolderFact)) +
                     ". A positive change is an improvement; one within the noise band of " +
                     std::string(FactOf(winners, "Noise Band %")) + "% is shown as \"~\".",
                 "note");
    html += DriftWarnings(rankings);
    // The flags match the four columns of the winners by position, and TableHtml reads one for
    // every heading, so a new column needs a flag here as well.
    html +=
        "<h4>Winners that changed</h4>\n" + ChangedRows("Winners that changed", winners, "no",
                                                        {false, false, false, false}, "No winner changed.");
    html += "<h4>Points that changed</h4>\n" + ChangedRows("Points that changed", points, "0",
                                                           {false, true, true, true},
                                                           "No author's points changed.");
    return html + "<h4>Changes by ranking</h4>\n" + CountsTable(rankings);
}

}  // namespace tallyforge
