// SPDX-License-Identifier: MIT
#include "report/page_data.h"

#include <algorithm>
#include <array>
#include <map>
#include <unordered_map>

#include "core/json_writer.h"
#include "core/parallel.h"
#include "names/function_names.h"

namespace tallyforge {

namespace {

// Integers that JavaScript reads back to the same text: no sign but a minus, no leading
// zero, no "-0", at most 15 digits.
bool IsPlainInteger(std::string_view text) {
    const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
    if (digits.empty() || digits.size() > 15 || (digits.size() > 1 && digits.front() == '0') ||
        (digits != text && digits == "0")) {
        return false;
    }
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsIntegerColumn(const std::vector<std::string_view>& column) {
    return std::all_of(column.begin(), column.end(),
                       [](std::string_view text) { return text.empty() || IsPlainInteger(text); });
}

// The distinct texts of the tables, each given an index on first use; "" is index 0.
class TextStore {
public:
    explicit TextStore(size_t expected) {
        m_indexes.reserve(expected);
        indexOf({});
    }

    int indexOf(std::string_view text) {
        const auto [at, added] = m_indexes.try_emplace(text, static_cast<int>(m_texts.size()));
        if (added) {
            m_texts.push_back(text);
        }
        return at->second;
    }
    const std::vector<std::string_view>& texts() const { return m_texts; }

private:
    std::unordered_map<std::string_view, int> m_indexes;
    std::vector<std::string_view> m_texts;
};

void WriteStrings(JsonWriter& json, const auto& texts) {
    json.beginArray();
    for (const auto& text : texts) {
        json.string(text);
    }
    json.endArray();
}

using Column = std::vector<std::string_view>;

// A column as {"n": [...]} or {"t": [...]}, given the texts' indexes when it is not a column of
// integers.
std::string ColumnJson(const Column& column, const std::vector<int>& textIndexes) {
    JsonWriter json(JsonPlacement::HtmlScript);
    json.beginObject();
    if (textIndexes.empty() && !column.empty()) {
        json.key("n");
        json.beginArray();
        for (std::string_view text : column) {
            if (text.empty()) {
                json.null();
            } else {
                json.integerText(text);
            }
        }
    } else {
        json.key("t");
        json.beginArray();
        for (int index : textIndexes) {
            json.number(index);
        }
    }
    json.endArray();
    json.endObject();
    return json.take();
}

// The JSON of every column of the parts, in the order they are written. The texts get their
// indexes column by column first, then the columns are written on threads of their own.
std::vector<std::string> ColumnsJson(const std::vector<PagePart>& parts, TextStore& store) {
    std::vector<const Column*> columns;
    for (const PagePart& part : parts) {
        for (const PageTable& table : part.tables) {
            for (const Column& column : table.columns) {
                columns.push_back(&column);
            }
        }
    }
    std::vector<char> integers(columns.size());
    ParallelFor(columns.size(), [&](size_t i) { integers[i] = IsIntegerColumn(*columns[i]); });
    std::vector<std::vector<int>> textIndexes(columns.size());
    for (size_t i = 0; i < columns.size(); ++i) {
        if (integers[i] == 0) {
            textIndexes[i].reserve(columns[i]->size());
            for (std::string_view text : *columns[i]) {
                textIndexes[i].push_back(store.indexOf(text));
            }
        }
    }
    std::vector<std::string> json(columns.size());
    ParallelFor(columns.size(), [&](size_t i) {
        json[i] = ColumnJson(*columns[i], textIndexes[i]);
        textIndexes[i] = {};
    });
    return json;
}

// Writes the table's columns from `columns`, the JSON of ColumnsJson, taken in turn from `next`
// and emptied once written.
void WriteTable(JsonWriter& json, const PageTable& table, std::vector<std::string>& columns, size_t& next) {
    json.beginObject();
    json.key("headings");
    WriteStrings(json, table.headings);
    json.key("rows");
    json.number(static_cast<long long>(table.rowCount()));
    json.key("columns");
    json.beginArray();
    for (size_t i = 0; i < table.columns.size(); ++i) {
        json.value(columns[next]);
        columns[next++] = {};
    }
    json.endArray();
    json.key("facts");
    json.beginArray();
    for (const auto& [label, value] : table.facts) {
        WriteStrings(json, std::array{label, value});
    }
    json.endArray();
    json.endObject();
}

void WritePart(JsonWriter& json, const PagePart& part, std::vector<std::string>& columns, size_t& next) {
    json.beginObject();
    json.key("id");
    json.string(part.id);
    json.key("label");
    json.string(part.label);
    json.key("title");
    json.string(part.title);
    json.key("tables");
    json.beginArray();
    for (const PageTable& table : part.tables) {
        WriteTable(json, table, columns, next);
    }
    json.endArray();
    json.key("text");
    WriteStrings(json, part.text);
    json.key("speedVersusSizeChart");
    json.boolean(part.speedVersusSizeChart);
    if (part.ranking != PartRanking::None) {
        json.key("ranking");
        json.string(part.ranking == PartRanking::Target ? "target" : "blended");
    }
    json.endObject();
}

// The authors the texts name, in byte order, and for each text the index of its author.
void WriteAuthors(JsonWriter& json, const std::vector<std::string_view>& texts,
                  const std::vector<std::pair<std::string, std::string>>& names) {
    std::vector<std::string> authorOfText(texts.size());
    ParallelFor(texts.size(), [&](size_t i) {
        if (texts[i].find('_') != std::string_view::npos) {
            authorOfText[i] = GetAuthorPart(texts[i]);
        }
    });
    std::map<std::string, int> authors;
    for (const std::string& author : authorOfText) {
        if (!author.empty()) {
            authors.try_emplace(author, 0);
        }
    }
    json.key("authors");
    json.beginArray();
    int index = 0;
    for (auto& [initials, at] : authors) {
        json.string(initials);
        at = index++;
    }
    json.endArray();
    json.key("textAuthors");
    json.beginArray();
    for (const std::string& author : authorOfText) {
        json.number(author.empty() ? -1 : authors.at(author));
    }
    json.endArray();
    json.key("authorNames");
    json.beginArray();
    for (const auto& [initials, at] : authors) {
        const auto named = std::find_if(names.begin(), names.end(),
                                        [&](const auto& author) { return author.first == initials; });
        json.string(named == names.end() ? std::string_view() : std::string_view(named->second));
    }
    json.endArray();
}

}  // namespace

std::string PageDataJson(const PageHeading& heading, const std::vector<PagePart>& parts) {
    JsonWriter json(JsonPlacement::HtmlScript);
    // Mostly the function names of the first sheet's tables.
    size_t rows = 0;
    for (const PagePart& part : parts) {
        for (const PageTable& table : part.tables) {
            rows = std::max(rows, table.rowCount());
        }
    }
    TextStore store(2 * rows);
    json.beginObject();
    json.key("challengeName");
    json.string(heading.challengeName);
    json.key("challengeVersion");
    json.string(heading.challengeVersion);
    json.key("folder");
    json.string(heading.folderName);
    json.key("madeAt");
    json.string(heading.madeAt);
    json.key("largerIsBetter");
    json.boolean(heading.largerIsBetter);
    std::vector<std::string> columns = ColumnsJson(parts, store);
    size_t next = 0;
    json.key("parts");
    json.beginArray();
    for (const PagePart& part : parts) {
        WritePart(json, part, columns, next);
    }
    json.endArray();
    json.key("texts");
    WriteStrings(json, store.texts());
    WriteAuthors(json, store.texts(), heading.authorNames);
    json.endObject();
    return json.take();
}

}  // namespace tallyforge
