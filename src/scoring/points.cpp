#include "scoring/points.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <unordered_map>

#define SI_CONVERT_ICU
#include <SimpleIni.h>

#include "core/numbers.h"
#include "core/text.h"
#include "scoring/function_names.h"
#include "scoring/ranking.h"

namespace tallyforge {

namespace {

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
    explicit AuthorIndex(std::vector<TAuthor>& authors) : m_authors(authors) {
        for (size_t i = 0; i < authors.size(); ++i) {
            m_first.try_emplace(authors[i].Initials, i);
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

int32_t PointsOf(const TAuthor& author) {
    return CheckedAdd(author.Targets, CheckedMul(10, author.Winners));
}

void WritePointsTable(Table& points, const std::vector<TAuthor>& authors) {
    std::vector<const TAuthor*> present;
    for (const TAuthor& author : authors) {
        if (author.InBlended) {
            present.push_back(&author);
        }
    }
    std::stable_sort(present.begin(), present.end(),
                     [](const TAuthor* a, const TAuthor* b) { return PointsOf(*a) > PointsOf(*b); });

    points.clearAll();
    points.setColCount(4);
    points.setRowCount(static_cast<int>(present.size()));
    for (int row = 0; row < static_cast<int>(present.size()); ++row) {
        const TAuthor& author = *present[row];
        points.setCell(0, row, author.Name);
        points.setCell(1, row, std::to_string(author.Targets));
        points.setCell(2, row, std::to_string(author.Winners));
        points.setCell(3, row, std::to_string(PointsOf(author)));
    }
}

std::string ProfileValue(const CSimpleIniA& ini, const std::string& key) {
    std::string value = ini.GetValue("Authors", key.c_str(), "");
    if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'') {
        value = value.substr(1, value.size() - 2);
    }
    return value;
}

}  // namespace

std::vector<TAuthor> ReadAuthors(const std::string& path) {
    CSimpleIniA ini;
    // Profile files keep the first of repeated keys and drop the quotes around a value; the
    // library drops double quotes, ProfileValue single ones.
    ini.SetMultiKey(true);
    ini.SetQuotes(true);
    std::vector<TAuthor> authors;
    if (ini.LoadFile(path.c_str()) < 0) {
        return authors;
    }
    for (int n = 1;; ++n) {
        const std::string initials = ProfileValue(ini, "Initials" + std::to_string(n));
        if (initials.empty()) {
            return authors;
        }
        TAuthor author;
        author.Initials = initials;
        author.Name = ProfileValue(ini, "Name" + std::to_string(n));
        authors.push_back(std::move(author));
    }
}

void GivePoints(Workspace& workspace) {
    std::vector<TAuthor> authors = ReadAuthors(workspace.authorsFileName);
    const AuthorIndex index(authors);
    for (int row = 0; row < workspace.blended.rowCount(); ++row) {
        const std::string& name = workspace.blended.cell(0, row);
        if (TAuthor* author = index.authorOf(name)) {
            author->InBlended = true;
            if (const std::optional<int32_t> value = TargetsValueOf(name)) {
                author->Targets = std::max(author->Targets, *value);
            }
        }
    }
    for (int row = 0; row < workspace.winners.rowCount(); ++row) {
        if (TAuthor* author = index.authorOf(workspace.winners.cell(1, row))) {
            author->Winners = CheckedAdd(author->Winners, 1);
        }
    }

    WritePointsTable(workspace.points, authors);
    SetColumnWidths(workspace.points, 125, 50);
    workspace.enabled.createSpreadsheets = true;
}

}  // namespace tallyforge
