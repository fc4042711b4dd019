#include "core/row_order.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <numeric>

#include "core/text.h"

namespace tallyforge {

namespace {

template <typename Key, typename Less>
std::vector<int> RowOrderByKey(const std::vector<Key>& keys, Less less) {
    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return less(keys[a], keys[b]); });
    return order;
}

// Sorting texts by comparing them whole reads two texts scattered over memory at every
// comparison. Instead the texts are sorted by a few of their bytes at a time, held beside
// their positions: 16 bytes from a depth, then the texts that agree on them by the next 16.

constexpr size_t kChunkBytes = 16;
// Texts that still agree this deep are few or alike; they are compared whole.
constexpr size_t kDeepestChunk = 64;

struct Chunk {
    uint64_t high;
    uint64_t low;
    auto operator<=>(const Chunk&) const = default;
};

struct Keyed {
    Chunk chunk;
    int position;
};

uint64_t BigEndianWord(const char* bytes, size_t count) {
    unsigned char word[8] = {};
    std::memcpy(word, bytes, count);
    uint64_t value = 0;
    for (const unsigned char byte : word) {
        value = value << 8 | byte;
    }
    return value;
}

// The bytes from `depth` on, padded with zero bytes. A zero byte is the least, so of two texts
// the one with the lesser chunk is the lesser text; equal chunks say nothing yet.
Chunk ChunkAt(std::string_view text, size_t depth) {
    const size_t rest = depth < text.size() ? text.size() - depth : 0;
    const char* const from = text.data() + std::min(depth, text.size());
    return {BigEndianWord(from, std::min<size_t>(rest, 8)),
            BigEndianWord(from + std::min<size_t>(rest, 8), rest > 8 ? std::min<size_t>(rest - 8, 8) : 0)};
}

class TextSorter {
public:
    TextSorter(std::span<const std::string_view> texts, Order order)
        : m_texts(texts), m_descending(order == Order::Descending) {}

    // Sorts entries that agree on their first `depth` bytes and are in position order.
    void sort(std::span<Keyed> entries, size_t depth) {
        if (entries.size() < 2) {
            return;
        }
        if (depth >= kDeepestChunk) {
            sortWhole(entries);
            return;
        }
        for (Keyed& entry : entries) {
            entry.chunk = ChunkAt(m_texts[entry.position], depth);
            if (m_descending) {
                entry.chunk = {~entry.chunk.high, ~entry.chunk.low};
            }
        }
        std::sort(entries.begin(), entries.end(), [](const Keyed& a, const Keyed& b) {
            return a.chunk != b.chunk ? a.chunk < b.chunk : a.position < b.position;
        });
        for (size_t first = 0; first < entries.size();) {
            size_t last = first + 1;
            while (last < entries.size() && entries[last].chunk == entries[first].chunk) {
                ++last;
            }
            if (last - first > 1) {
                sortAgreeing(entries.subspan(first, last - first), depth);
            }
            first = last;
        }
    }

private:
    bool endsWithin(const Keyed& entry, size_t depth) const {
        return m_texts[entry.position].size() <= depth + kChunkBytes;
    }

    // Entries of equal chunks at `depth`: texts that end within the chunk differ only in how
    // many zero bytes they end with, so they order by length, and before the longer texts.
    void sortAgreeing(std::span<Keyed> entries, size_t depth) {
        const auto shortFirst = [&](const Keyed& entry) { return endsWithin(entry, depth) != m_descending; };
        const auto middle = std::stable_partition(entries.begin(), entries.end(), shortFirst);
        std::span<Keyed> ended(entries.begin(), middle);
        std::span<Keyed> longer(middle, entries.end());
        if (m_descending) {
            std::swap(ended, longer);
        }
        std::stable_sort(ended.begin(), ended.end(), [&](const Keyed& a, const Keyed& b) {
            const size_t lengthA = m_texts[a.position].size();
            const size_t lengthB = m_texts[b.position].size();
            return m_descending ? lengthA > lengthB : lengthA < lengthB;
        });
        sort(longer, depth + kChunkBytes);
    }

    void sortWhole(std::span<Keyed> entries) {
        const int sign = m_descending ? -1 : 1;
        std::stable_sort(entries.begin(), entries.end(), [&](const Keyed& a, const Keyed& b) {
            return sign * CompareBytes(m_texts[a.position], m_texts[b.position]) < 0;
        });
    }

    std::span<const std::string_view> m_texts;
    bool m_descending;
};

}  // namespace

std::vector<int> OrderByText(std::span<const std::string_view> texts, Order order) {
    std::vector<Keyed> entries(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        entries[i].position = static_cast<int>(i);
    }
    TextSorter(texts, order).sort(entries, 0);
    std::vector<int> positions(entries.size());
    std::transform(entries.begin(), entries.end(), positions.begin(),
                   [](const Keyed& entry) { return entry.position; });
    return positions;
}

std::vector<int> RowOrderByText(const Table& table, int col, Order order) {
    std::vector<std::string_view> texts;
    texts.reserve(static_cast<size_t>(table.rowCount()));
    for (int row = 0; row < table.rowCount(); ++row) {
        texts.push_back(table.cell(col, row));
    }
    return OrderByText(texts, order);
}

std::vector<int> RowOrderByInteger(const std::vector<int32_t>& keys, Order order) {
    return order == Order::Ascending ? RowOrderByKey(keys, std::less<>())
                                     : RowOrderByKey(keys, std::greater<>());
}

}  // namespace tallyforge
