// SPDX-License-Identifier: MIT
#include "report/page_data.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <future>
#include <limits>
#include <map>
#include <optional>
#include <tuple>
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

// A plain integer's value.
long long IntegerOf(std::string_view text) {
    long long value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// A number the table keeps is a plain integer already.
bool IsIntegerCell(const CellText& text) {
    return text.number() || text.empty() || IsPlainInteger(text);
}

bool IsIntegerColumn(const PageColumn& column) {
    for (size_t row = 0; row < column.size(); ++row) {
        if (!IsIntegerCell(column.cell(row))) {
            return false;
        }
    }
    return true;
}

void WriteStrings(JsonWriter& json, const auto& texts) {
    json.beginArray();
    for (const auto& text : texts) {
        json.string(text);
    }
    json.endArray();
}

// The columns of the parts' tables, in the order they are written.
std::vector<const PageColumn*> ColumnsOf(const std::vector<PagePart>& parts) {
    std::vector<const PageColumn*> columns;
    for (const PagePart& part : parts) {
        for (const PageTable& table : part.tables) {
            for (const PageColumn& column : table.columns) {
                columns.push_back(&column);
            }
        }
    }
    return columns;
}

// The distinct texts of the columns that are not of integers, each with an index given in the
// order of first use, column by column ("" is index 0), and those columns' cells as the indexes
// (none for a column of integers).
struct TextIndexes {
    std::vector<std::string_view> texts{""};
    std::vector<std::vector<int>> ofColumns;
    std::vector<TextArena> numberTexts;  // the texts of figures kept as numbers, by share
};

// The texts are shared out by their hash, each share kept in a map of its own on a thread of its
// own, so that the result is the one a single map would give on any number of threads.
class TextIndexer {
public:
    explicit TextIndexer(const std::vector<const PageColumn*>& columns) : m_columns(columns) {
        std::vector<char> integers(columns.size());
        ParallelFor(columns.size(),
                    [&](size_t i) { integers[i] = !columns[i]->empty() && IsIntegerColumn(*columns[i]); });
        for (size_t i = 0; i < columns.size(); ++i) {
            if (integers[i] == 0) {
                m_textColumns.push_back(i);
                m_firstCell.push_back(m_cellCount);
                m_cellCount += columns[i]->size();
            }
        }
    }

    TextIndexes indexes() {
        shareOut();
        gatherShares();
        TextIndexes result;
        result.numberTexts.resize(kShares);
        std::vector<std::vector<FirstUse>> firstUses(kShares);
        ParallelFor(kShares,
                    [&](size_t share) { firstUses[share] = indexShare(share, result.numberTexts[share]); });
        std::vector<uint32_t>().swap(m_cellsByShare);  // before the columns' indexes are made
        std::vector<std::vector<int>> indexOfLocal = orderByFirstUse(firstUses, result.texts);
        result.ofColumns.resize(m_columns.size());
        ParallelFor(m_textColumns.size(), [&](size_t i) {
            std::vector<int>& indexes = result.ofColumns[m_textColumns[i]];
            indexes.resize(m_columns[m_textColumns[i]]->size());
            for (size_t row = 0; row < indexes.size(); ++row) {
                const size_t cell = m_firstCell[i] + row;
                indexes[row] = m_shares[cell] == kEmpty ? 0 : indexOfLocal[m_shares[cell]][m_local[cell]];
            }
        });
        return result;
    }

private:
    static constexpr size_t kShares = 64;
    static constexpr unsigned char kEmpty = 0xff;

    // A text's first cell, and the text, which stays where it is.
    struct FirstUse {
        size_t cell;
        std::string_view text;
    };

    CellText textOf(size_t textColumn, size_t row) const {
        return m_columns[m_textColumns[textColumn]]->cell(row);
    }

    // The share of every cell's text.
    void shareOut() {
        m_shares.resize(m_cellCount);
        m_local.resize(m_cellCount);
        ParallelFor(m_textColumns.size(), [&](size_t i) {
            const std::hash<std::string_view> hash;
            for (size_t row = 0; row < m_columns[m_textColumns[i]]->size(); ++row) {
                const CellText text = textOf(i, row);
                m_shares[m_firstCell[i] + row] =
                    text.empty() ? kEmpty : static_cast<unsigned char>(hash(text.view()) % kShares);
            }
        });
    }

    // The cells of each share in order, one share after the other, and where each share's begin.
    void gatherShares() {
        m_shareStart.assign(kShares + 1, 0);
        for (unsigned char share : m_shares) {
            if (share != kEmpty) {
                ++m_shareStart[share + 1];
            }
        }
        for (size_t share = 0; share < kShares; ++share) {
            m_shareStart[share + 1] += m_shareStart[share];
        }
        std::vector<size_t> next(m_shareStart.begin(), m_shareStart.end() - 1);
        m_cellsByShare.resize(m_shareStart.back());
        for (size_t cell = 0; cell < m_cellCount; ++cell) {
            if (m_shares[cell] != kEmpty) {
                m_cellsByShare[next[m_shares[cell]]++] = static_cast<uint32_t>(cell);
            }
        }
    }

    // Numbers the share's texts in the order of their cells and returns each one's first use.
    // The text of a figure the table keeps as a number is made into `numberTexts`; a table's
    // other texts stay where they are.
    std::vector<FirstUse> indexShare(size_t share, TextArena& numberTexts) {
        std::unordered_map<std::string_view, int> numbers;
        std::vector<FirstUse> firstUses;
        for (size_t at = m_shareStart[share]; at < m_shareStart[share + 1]; ++at) {
            const size_t cell = m_cellsByShare[at];
            const CellText text = textAt(cell);
            auto number = numbers.find(text.view());
            if (number == numbers.end()) {
                const std::string_view kept = text.number() ? numberTexts.add(text) : text.view();
                number = numbers.emplace(kept, static_cast<int>(firstUses.size())).first;
                firstUses.push_back({cell, kept});
            }
            m_local[cell] = number->second;
        }
        return firstUses;
    }

    // The index of each share's texts, from 1 in the order of first use, with the texts in that
    // order added to `texts`.
    std::vector<std::vector<int>> orderByFirstUse(const std::vector<std::vector<FirstUse>>& firstUses,
                                                  std::vector<std::string_view>& texts) const {
        std::vector<std::tuple<size_t, size_t, std::string_view>> uses;  // cell, share, text
        for (size_t share = 0; share < kShares; ++share) {
            for (const FirstUse& use : firstUses[share]) {
                uses.emplace_back(use.cell, share, use.text);
            }
        }
        std::sort(uses.begin(), uses.end());
        std::vector<std::vector<int>> indexOfLocal(kShares);
        for (size_t share = 0; share < kShares; ++share) {
            indexOfLocal[share].resize(firstUses[share].size());
        }
        for (const auto& [cell, share, text] : uses) {
            indexOfLocal[share][static_cast<size_t>(m_local[cell])] = static_cast<int>(texts.size());
            texts.push_back(text);
        }
        return indexOfLocal;
    }

    CellText textAt(size_t cell) const {
        const size_t i = static_cast<size_t>(std::upper_bound(m_firstCell.begin(), m_firstCell.end(), cell) -
                                             m_firstCell.begin()) -
                         1;
        return textOf(i, cell - m_firstCell[i]);
    }

    const std::vector<const PageColumn*>& m_columns;
    std::vector<size_t> m_textColumns;  // the columns not of integers
    std::vector<size_t> m_firstCell;    // of each of them, counting their cells in order
    size_t m_cellCount = 0;
    std::vector<unsigned char> m_shares;  // of each cell's text, kEmpty for ""
    std::vector<int> m_local;             // each cell's number in its share
    std::vector<uint32_t> m_cellsByShare;
    std::vector<size_t> m_shareStart;  // in m_cellsByShare, and its end
};

// The value of an empty cell, which no plain integer has.
constexpr long long kEmptyCell = std::numeric_limits<long long>::min();

// The values of a column: its integers, or with `textIndexes` the indexes of its texts.
std::vector<long long> ValuesOf(const PageColumn& column, const std::vector<int>& textIndexes) {
    if (!textIndexes.empty() || column.empty()) {
        return {textIndexes.begin(), textIndexes.end()};
    }
    std::vector<long long> values(column.size());
    for (size_t row = 0; row < values.size(); ++row) {
        const CellText text = column.cell(row);
        const std::optional<uint32_t> number = text.number();
        values[row] = number ? *number : text.empty() ? kEmptyCell : IntegerOf(text);
    }
    return values;
}

uint64_t ZigZag(long long value) {
    const auto bits = static_cast<uint64_t>(value);
    return value < 0 ? ~(bits << 1) : bits << 1;
}

// How a column's values are written: as they are, or as differences from the value above, the
// first from the column's first value.
struct Coding {
    bool differences = false;
    long long origin = 0;
};

// Calls take(row, code) for each row's code: 0 for an empty cell, else the value or its
// difference, in zig-zag form plus 1.
template <typename Take>
void ForEachCode(const std::vector<long long>& values, Coding coding, const Take& take) {
    long long previous = coding.origin;
    for (size_t row = 0; row < values.size(); ++row) {
        if (values[row] == kEmptyCell) {
            take(row, uint64_t{0});
            continue;
        }
        take(row, ZigZag(values[row] - previous) + 1);
        if (coding.differences) {
            previous = values[row];
        }
    }
}

// The fewest bytes that hold every code.
int WidthOf(const std::vector<long long>& values, Coding coding) {
    uint64_t largest = 0;
    ForEachCode(values, coding, [&](size_t, uint64_t code) { largest = std::max(largest, code); });
    int width = 0;
    while (width < 8 && (largest >> (8 * width)) != 0) {
        ++width;
    }
    return width;
}

// About the size of the codes' planes once deflated: the sum over the planes of their bytes'
// entropy, which is what deflate's Huffman codes reach on data without repeats.
double EstimatedBits(const std::vector<long long>& values, Coding coding) {
    const int width = WidthOf(values, coding);
    std::vector<std::array<size_t, 256>> counts(static_cast<size_t>(width));
    ForEachCode(values, coding, [&](size_t, uint64_t code) {
        for (int plane = 0; plane < width; ++plane) {
            ++counts[static_cast<size_t>(plane)][(code >> (8 * plane)) & 0xff];
        }
    });
    double bits = 0;
    for (const auto& plane : counts) {
        for (size_t count : plane) {
            if (count != 0) {
                bits -= static_cast<double>(count) * std::log2(static_cast<double>(count) / values.size());
            }
        }
    }
    return bits;
}

// A column's bytes: its kind (2 for text indexes, 0 for integers, plus 1 when the codes are
// differences), the width of its codes, the origin of the differences (zig-zag, eight bytes),
// and the codes' bytes plane by plane; numbers of several bytes have the least significant
// first. Of values and differences it takes the one that deflates smaller.
std::string ColumnBytes(const PageColumn& column, const std::vector<int>& textIndexes) {
    const bool texts = !textIndexes.empty() || column.empty();
    const std::vector<long long> values = ValuesOf(column, textIndexes);
    const auto first =
        std::find_if(values.begin(), values.end(), [](long long v) { return v != kEmptyCell; });
    const Coding differences{true, first == values.end() ? 0 : *first};
    const Coding coding =
        EstimatedBits(values, differences) < EstimatedBits(values, {}) ? differences : Coding{};
    const auto width = static_cast<size_t>(WidthOf(values, coding));
    const size_t rows = values.size();
    std::string bytes(10 + width * rows, '\0');
    bytes[0] = static_cast<char>((texts ? 2 : 0) + (coding.differences ? 1 : 0));
    bytes[1] = static_cast<char>(width);
    const uint64_t origin = ZigZag(coding.origin);
    for (size_t at = 0; at < 8; ++at) {
        bytes[2 + at] = static_cast<char>((origin >> (8 * at)) & 0xff);
    }
    ForEachCode(values, coding, [&](size_t row, uint64_t code) {
        for (size_t plane = 0; plane < width; ++plane) {
            bytes[10 + plane * rows + row] = static_cast<char>((code >> (8 * plane)) & 0xff);
        }
    });
    return bytes;
}

void WriteTable(JsonWriter& json, const PageTable& table) {
    json.beginObject();
    json.key("headings");
    WriteStrings(json, table.headings);
    json.key("rows");
    json.number(static_cast<long long>(table.rowCount()));
    json.key("columns");
    json.number(static_cast<long long>(table.columns.size()));
    json.key("facts");
    json.beginArray();
    for (const auto& [label, value] : table.facts) {
        WriteStrings(json, std::array{label, value});
    }
    json.endArray();
    json.endObject();
}

void WritePart(JsonWriter& json, const PagePart& part) {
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
        WriteTable(json, table);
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
    for (const auto& author : authors) {
        const std::string& initials = author.first;
        const auto named = std::find_if(names.begin(), names.end(),
                                        [&](const auto& listed) { return listed.first == initials; });
        json.string(named == names.end() ? std::string_view() : std::string_view(named->second));
    }
    json.endArray();
}

std::string PageDataHead(const PageHeading& heading, const std::vector<PagePart>& parts,
                         const std::vector<std::string_view>& texts) {
    JsonWriter json(JsonPlacement::HtmlScript);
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
    json.key("parts");
    json.beginArray();
    for (const PagePart& part : parts) {
        WritePart(json, part);
    }
    json.endArray();
    json.key("texts");
    WriteStrings(json, texts);
    WriteAuthors(json, texts, heading.authorNames);
    json.endObject();
    return json.take();
}

// Each column being made holds eight bytes a row: more at once than this costs memory and, the
// deflating being the slower part, gains little time.
constexpr size_t kColumnsAtOnce = 4;

}  // namespace

void WritePageData(const PageHeading& heading, const std::vector<PagePart>& parts, const TextSink& sink) {
    const std::vector<const PageColumn*> columns = ColumnsOf(parts);
    TextIndexes texts = TextIndexer(columns).indexes();
    std::vector<std::vector<int>>& textIndexes = texts.ofColumns;
    // The head is made while the columns are.
    std::future<std::string> head =
        std::async(std::launch::async, [&] { return PageDataHead(heading, parts, texts.texts); });
    // A few columns at a time, each on a thread of its own, so that their bytes are never held whole.
    const size_t group = std::min<size_t>(WorkerThreadCount(), kColumnsAtOnce);
    std::vector<std::string> bytes;
    for (size_t first = 0; first < columns.size(); first += group) {
        bytes.assign(std::min(group, columns.size() - first), std::string());
        ParallelFor(bytes.size(), [&](size_t i) {
            bytes[i] = ColumnBytes(*columns[first + i], textIndexes[first + i]);
            textIndexes[first + i] = {};
        });
        for (const std::string& column : bytes) {
            sink(column);
        }
    }
    const std::string headText = head.get();
    std::string length(4, '\0');
    for (size_t i = 0; i < 4; ++i) {
        length[i] = static_cast<char>((headText.size() >> (8 * i)) & 0xff);
    }
    sink(headText);
    sink(length);
}

}  // namespace tallyforge
