// SPDX-License-Identifier: MIT
#include "core/row_order.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "core/parallel.h"
#include "core/text.h"

namespace tallyforge {

namespace {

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
    if (count > 0) {
        std::memcpy(word, bytes, count);
    }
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
        takeChunks(entries, depth);
        sortByChunks(entries, depth);
    }

    void takeChunks(std::span<Keyed> entries, size_t depth) const {
        for (Keyed& entry : entries) {
            entry.chunk = ChunkAt(m_texts[entry.position], depth);
            if (m_descending) {
                entry.chunk = {~entry.chunk.high, ~entry.chunk.low};
            }
        }
    }

    // The same for entries whose chunks at `depth` are taken, in order of chunks and positions
    // once sorted.
    void sortByChunks(std::span<Keyed> entries, size_t depth) {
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

// Many texts are cut into pieces of consecutive first chunks, each sorted on a thread of its
// own, so that the pieces in turn are the whole order.
constexpr size_t kPiecesFrom = size_t{1} << 16;

// The entries (their first chunks taken) moved into pieces by ranges of chunks; equal chunks
// share a piece.
std::vector<std::span<Keyed>> CutIntoPieces(std::vector<Keyed>& entries, size_t pieceCount) {
    constexpr size_t kSamplesPerPiece = 16;
    std::vector<Chunk> splitters;
    const size_t stride = std::max<size_t>(1, entries.size() / (pieceCount * kSamplesPerPiece));
    for (size_t i = 0; i < entries.size(); i += stride) {
        splitters.push_back(entries[i].chunk);
    }
    std::sort(splitters.begin(), splitters.end());
    std::vector<Chunk> bounds;
    for (size_t piece = 1; piece < pieceCount; ++piece) {
        const Chunk& bound = splitters[piece * splitters.size() / pieceCount];
        if (bounds.empty() || bounds.back() < bound) {
            bounds.push_back(bound);
        }
    }
    std::vector<uint32_t> pieceOf(entries.size());
    ParallelForRanges(entries.size(), WorkerThreadCount(), [&](size_t, size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            pieceOf[i] = static_cast<uint32_t>(
                std::upper_bound(bounds.begin(), bounds.end(), entries[i].chunk) - bounds.begin());
        }
    });
    std::vector<size_t> starts(bounds.size() + 2, 0);
    for (const uint32_t piece : pieceOf) {
        ++starts[piece + 1];
    }
    std::partial_sum(starts.begin(), starts.end(), starts.begin());
    // In place, so that the entries are not held twice: each swap puts one entry in its piece.
    // The order within a piece is lost, and sorting by chunk and position restores it.
    std::vector<size_t> next(starts.begin(), starts.end() - 1);
    for (size_t piece = 0; piece < next.size(); ++piece) {
        while (next[piece] < starts[piece + 1]) {
            const size_t i = next[piece];
            const uint32_t belongs = pieceOf[i];
            if (belongs == piece) {
                ++next[piece];
                continue;
            }
            const size_t there = next[belongs]++;
            std::swap(entries[i], entries[there]);
            std::swap(pieceOf[i], pieceOf[there]);
        }
    }
    std::vector<std::span<Keyed>> pieces;
    for (size_t piece = 0; piece + 1 < starts.size(); ++piece) {
        pieces.emplace_back(entries.data() + starts[piece], starts[piece + 1] - starts[piece]);
    }
    return pieces;
}

}  // namespace

std::vector<int> OrderByText(std::span<const std::string_view> texts, Order order) {
    std::vector<Keyed> entries(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        entries[i].position = static_cast<int>(i);
    }
    TextSorter sorter(texts, order);
    const size_t threads = WorkerThreadCount();
    if (entries.size() < kPiecesFrom || threads == 1) {
        sorter.sort(entries, 0);
    } else {
        const std::span<Keyed> all(entries);
        ParallelForRanges(all.size(), threads, [&](size_t, size_t begin, size_t end) {
            sorter.takeChunks(all.subspan(begin, end - begin), 0);
        });
        const std::vector<std::span<Keyed>> pieces = CutIntoPieces(entries, 4 * threads);
        ParallelFor(pieces.size(), [&](size_t piece) { sorter.sortByChunks(pieces[piece], 0); });
    }
    std::vector<int> positions(entries.size());
    std::transform(entries.begin(), entries.end(), positions.begin(),
                   [](const Keyed& entry) { return entry.position; });
    return positions;
}

std::vector<int> RowOrderByText(const Table& table, int col, Order order) {
    const auto rows = static_cast<size_t>(table.rowCount());
    std::vector<std::string_view> texts(rows);
    if (col == 0) {
        for (size_t row = 0; row < rows; ++row) {
            texts[row] = table.name(static_cast<int>(row));
        }
        return OrderByText(texts, order);
    }
    // Figures kept as numbers have their texts made here, to live while the texts are sorted.
    std::vector<CellText> cells(rows);
    for (size_t row = 0; row < rows; ++row) {
        cells[row] = table.cell(col, static_cast<int>(row));
        texts[row] = cells[row];
    }
    return OrderByText(texts, order);
}

// A radix sort by the keys' bits, eleven at a time from the lowest: each pass keeps the order
// of equal digits, so equal keys keep their order.
std::vector<int> RowOrderByInteger(const std::vector<int32_t>& keys, Order order) {
    constexpr int kDigitBits = 11;
    constexpr uint32_t kDigits = 1u << kDigitBits;
    // Keys as unsigned numbers in the order asked for.
    const auto rank = [order](int32_t key) {
        const uint32_t biased = static_cast<uint32_t>(key) ^ 0x80000000u;
        return order == Order::Ascending ? biased : ~biased;
    };
    std::vector<int> positions(keys.size());
    std::iota(positions.begin(), positions.end(), 0);
    std::vector<int> sorted(keys.size());
    for (int shift = 0; shift < 32; shift += kDigitBits) {
        std::vector<size_t> starts(kDigits + 1, 0);
        for (const int32_t key : keys) {
            ++starts[((rank(key) >> shift) & (kDigits - 1)) + 1];
        }
        std::partial_sum(starts.begin(), starts.end(), starts.begin());
        for (const int position : positions) {
            sorted[starts[(rank(keys[position]) >> shift) & (kDigits - 1)]++] = position;
        }
        positions.swap(sorted);
    }
    return positions;
}

}  // namespace tallyforge
