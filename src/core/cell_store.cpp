// SPDX-License-Identifier: MIT
#include "core/cell_store.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <numeric>
#include <optional>

#include "core/error.h"
#include "core/parallel.h"

namespace tallyforge {

namespace {
// A store gives up its overwritten texts once they are most of its buffer and worth the work.
constexpr size_t kCompactionFloor = 64 * 1024;
// A buffer of longer texts is addressed by 30 bits, less the one that marks the empty cell.
constexpr size_t kMaxTextBytes = (size_t{1} << 30) - 2;

// The bytes of a short text in one number, its length in the top byte.
uint64_t PackShort(std::string_view text) {
    // shortText() reads the text straight from the memory of the number, which works when the
    // lowest byte lies first.
    static_assert(std::endian::native == std::endian::little, "a short text's bytes come first");
    const size_t size = text.size();
    uint64_t packed = 0;
    if (size >= 4) {
        // Two loads of four bytes that overlap where the text is shorter than eight.
        uint32_t low = 0;
        uint32_t high = 0;
        std::memcpy(&low, text.data(), 4);
        std::memcpy(&high, text.data() + size - 4, 4);
        // For "abcde", `low` is "abcd" and `high` is "bcde", moved up by one byte. The shared
        // bytes b, c and d fall on themselves, so the OR changes nothing. The text may have at
        // most seven bytes, or it would run into the length.
        packed = low | (static_cast<uint64_t>(high) << (8 * (size - 4)));
    } else {
        for (size_t i = 0; i < size; ++i) {
            packed |= static_cast<uint64_t>(static_cast<unsigned char>(text[i])) << (8 * i);
        }
    }
    // The length keeps texts apart that differ just in zero bytes at their end, so equal numbers
    // mean equal texts.
    return packed | (static_cast<uint64_t>(size) << 56);
}

size_t LengthPrefixBytes(size_t length) {
    size_t bytes = 1;
    // Seven bits of the length go into a byte: 127 takes one byte, 128 two and 16,384 three.
    for (; length >= 0x80; length >>= 7) {
        ++bytes;
    }
    return bytes;
}

// The text that begins at `at` in `buffer`, its length first.
std::string_view TextAt(const std::string& buffer, size_t at) {
    const char* p = buffer.data() + at;
    size_t length = 0;
    // The lowest seven bits come first, and a set top bit says that another byte follows: 300 is
    // stored as 0xAC 0x02, read as 44 + (2 << 7). `at` must be the start of a length, and the view
    // lasts as long as the buffer stays put.
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<unsigned char>(*p++);
        length |= static_cast<size_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) {
            return {p, length};
        }
    }
}

// The number whose canonical text `text` is, when it is one below 2^30.
std::optional<uint32_t> CanonicalNumber(std::string_view text) {
    constexpr size_t kMostDigits = 9;  // 999,999,999 is below 2^30; no ten-digit number is
    // Texts such as "007" or "+5" are refused, because the number could not give them back as they
    // were written.
    if (text.empty() || text.size() > kMostDigits || (text[0] == '0' && text.size() > 1)) {
        return std::nullopt;
    }
    uint32_t number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        number = number * 10 + static_cast<uint32_t>(c - '0');
    }
    return number;
}

bool Within(std::string_view text, const std::string& buffer) {
    // std::less orders pointers into unrelated buffers too, which the plain operator does not
    // promise.
    const std::less<const char*> before;
    return !text.empty() && !before(text.data(), buffer.data()) &&
           before(text.data(), buffer.data() + buffer.size());
}
}  // namespace

void CellStore::grow(size_t cells) {
    if (cells > m_cells.size()) {
        m_cells.resize(cells);
    }
}

void CellStore::arrange(std::vector<Cell> cells) {
    // The cells must already be in this store's terms. Nothing is counted in m_unused for texts
    // that no cell names any longer.
    m_cells = std::move(cells);
}

CellStore CellStore::withCells(std::vector<Cell> cells) const {
    CellStore copy;
    // Cells are positions in the tables of texts, so the copy needs the same tables for them to
    // mean the same. The shared block is not duplicated, just its pointer.
    copy.m_cells = std::move(cells);
    copy.m_text = m_text;
    copy.m_unused = m_unused;
    copy.m_shared = m_shared;
    copy.m_shortTexts = m_shortTexts;
    copy.m_shortKeys = m_shortKeys;
    copy.m_shortIndex = m_shortIndex;
    copy.m_shortIndexBits = m_shortIndexBits;
    return copy;
}

std::string_view CellStore::shortText(Cell cell) const {
    // A reference, since the view points at the stored number itself and would dangle with a local
    // copy. It also ends when m_shortTexts grows.
    const uint64_t& packed = m_shortTexts[cell & ~kShort];
    return {reinterpret_cast<const char*>(&packed), static_cast<size_t>(packed >> 56)};
}

std::string_view CellStore::longText(Cell cell) const {
    if ((cell & kShared) != 0) {
        // Long cells hold the position plus one, so that a text at position 0 differs from the
        // empty cell.
        return TextAt(*m_shared, (cell & ~kShared) - 1);
    }
    return TextAt(m_text, cell - 1);
}

bool CellStore::isOwnLong(Cell cell) {
    return cell != 0 && (cell & (kShort | kShared)) == 0;
}

bool CellStore::isSharedLong(Cell cell) {
    return (cell & (kShort | kShared)) == kShared;
}

std::string_view CellStore::storedText(size_t at) const {
    const Cell cell = m_cells[at];
    // A number has no text in the store, so it gives an empty view here; textOf() is the one that
    // shows it.
    if (cell == 0 || isNumber(cell)) {
        return {};
    }
    return (cell & kShort) != 0 ? shortText(cell) : longText(cell);
}

CellText CellStore::textOf(Cell cell) const {
    if (cell == 0) {
        return {};
    }
    if (isNumber(cell)) {
        return CellText(cell & ~kNumber);
    }
    return CellText((cell & kShort) != 0 ? shortText(cell) : longText(cell));
}

bool CellStore::isBlank() const {
    return std::all_of(m_cells.begin(), m_cells.end(), [](Cell cell) { return cell == 0; });
}

void CellStore::reserveText(size_t bytes) {
    m_text.reserve(m_text.size() + bytes);
}

void CellStore::growShortIndex() {
    // Starts with at least 2^10 = 1,024 slots and doubles from there.
    m_shortIndexBits = std::max(10, m_shortIndexBits + 1);
    m_shortIndex.assign(size_t{1} << m_shortIndexBits, 0);
    const size_t mask = m_shortIndex.size() - 1;
    for (size_t i = 0; i < m_shortKeys.size(); ++i) {
        // The product's top bits choose the slot, with 10 bits by a shift of 54. shortCell() must
        // compute it in the same way, or it would miss texts already stored. The keys all differ,
        // so a free slot is enough and no comparison is needed.
        size_t slot = (m_shortKeys[i] * 0x9E3779B97F4A7C15u) >> (64 - m_shortIndexBits);
        while (m_shortIndex[slot] != 0) {
            slot = (slot + 1) & mask;
        }
        m_shortIndex[slot] = static_cast<uint32_t>(i + 1);
    }
}

CellStore::Cell CellStore::shortCell(std::string_view text) {
    const uint64_t packed = PackShort(text);
    // At most half of the slots are taken, so a search meets a free one and ends. With 1,024 slots
    // and 512 texts, the next call makes the index grow.
    if (2 * (m_shortKeys.size() + 1) > m_shortIndex.size()) {
        growShortIndex();
    }
    const size_t mask = m_shortIndex.size() - 1;
    for (size_t slot = (packed * 0x9E3779B97F4A7C15u) >> (64 - m_shortIndexBits);; slot = (slot + 1) & mask) {
        const uint32_t entry = m_shortIndex[slot];
        if (entry == 0) {
            // The position has to stay below the flag bits of a cell.
            if (m_shortTexts.size() >= kShared) {
                throw Error("A table cannot hold more than 1,073,741,824 different short texts");
            }
            m_shortTexts.push_back(packed);
            m_shortKeys.push_back(packed);
            // Slots hold the position plus one, as 0 marks a free slot. The size is read after the
            // text was added, so it is already that number.
            m_shortIndex[slot] = static_cast<uint32_t>(m_shortTexts.size());
            return kShort | static_cast<Cell>(m_shortTexts.size() - 1);
        }
        if (m_shortKeys[entry - 1] == packed) {
            return kShort | (entry - 1);
        }
    }
}

void CellStore::forget(Cell& cell) {
    // Short texts stay for other cells that may use them, and shared ones belong to the block;
    // just an own long text leaves bytes behind, 302 for one of 300 bytes with its length.
    if (isOwnLong(cell)) {
        const size_t length = longText(cell).size();
        m_unused += LengthPrefixBytes(length) + length;
    }
    cell = 0;
}

void CellStore::compact() {
    // The texts lie scattered once rows have moved: blocks of cells are copied on threads of
    // their own, each text fetched a few cells ahead.
    constexpr size_t kAhead = 8;
    constexpr size_t kBlockCells = 1 << 16;
    const size_t blocks = (m_cells.size() + kBlockCells - 1) / kBlockCells;
    std::vector<size_t> blockStarts(blocks + 1, 0);
    ParallelFor(blocks, [&](size_t block) {
        const size_t end = std::min(m_cells.size(), (block + 1) * kBlockCells);
        for (size_t i = block * kBlockCells; i < end; ++i) {
            if (isOwnLong(m_cells[i])) {
                const size_t length = longText(m_cells[i]).size();
                // Each block writes its size one place further on, so the running sum turns sizes
                // into starts: blocks of 10 and 20 bytes give 0, 10 and 30, the last being the new
                // buffer's size. No two threads write the same entry.
                blockStarts[block + 1] += LengthPrefixBytes(length) + length;
            }
        }
    });
    std::partial_sum(blockStarts.begin(), blockStarts.end(), blockStarts.begin());
    std::string text(blockStarts.back(), '\0');
    ParallelFor(blocks, [&](size_t block) {
        const size_t end = std::min(m_cells.size(), (block + 1) * kBlockCells);
        size_t offset = blockStarts[block];
        for (size_t i = block * kBlockCells; i < end; ++i) {
            // Looks ahead within the block alone, as the cells of the next one may be changing on
            // another thread.
            if (i + kAhead < end && isOwnLong(m_cells[i + kAhead])) {
                __builtin_prefetch(m_text.data() + m_cells[i + kAhead] - 1);
            }
            Cell& cell = m_cells[i];
            if (!isOwnLong(cell)) {
                continue;
            }
            const std::string_view held = longText(cell);
            const char* const start = m_text.data() + (cell - 1);
            // Covers the length bytes as well as the text, so both are copied in one go.
            const size_t bytes = static_cast<size_t>(held.data() + held.size() - start);
            std::memcpy(text.data() + offset, start, bytes);
            cell = static_cast<Cell>(offset + 1);
            offset += bytes;
        }
    });
    // A swap, since moving a text short enough to lie in the string itself keeps the buffer.
    m_text.swap(text);
    m_unused = 0;
}

bool CellStore::holds(std::string_view text) const {
    return Within(text, m_text);
}

// The cell of `text` when it is one in the shared block, else 0.
CellStore::Cell CellStore::sharedCellFor(std::string_view text) const {
    if (!m_shared || !Within(text, *m_shared)) {
        return 0;
    }
    const size_t at = static_cast<size_t>(text.data() - m_shared->data());
    const size_t prefix = LengthPrefixBytes(text.size());
    if (at < prefix) {
        return 0;
    }
    // A view that starts inside a text, or covers just part of it, is no text of the block. The
    // cell is given when decoding in front of the view yields exactly that view.
    const std::string_view there = TextAt(*m_shared, at - prefix);
    return there.data() == text.data() && there.size() == text.size()
               ? kShared | static_cast<Cell>(at - prefix + 1)
               : 0;
}

void CellStore::copySharedCells() {
    for (Cell& cell : m_cells) {
        if (isSharedLong(cell)) {
            // The text lies in the shared block, so m_text may grow or be compacted meanwhile. The
            // block is let go after the last cell has been copied.
            cell = place(longText(cell));
        }
    }
    m_shared.reset();
}

void CellStore::shareText() {
    // All of the store's own text is unused or there is none, so there is nothing to share and the
    // present block stays.
    if (m_text.size() == m_unused) {
        return;
    }
    // A store has one shared block, so texts from the old one first come back into m_text and then
    // go into the new one.
    if (m_shared) {
        copySharedCells();
    }
    if (m_unused > 0) {
        compact();
    }
    for (Cell& cell : m_cells) {
        if (isOwnLong(cell)) {
            // The buffer moves as a whole, so the positions stay right and just the flag is added.
            cell |= kShared;
        }
    }
    m_shared = std::make_shared<const std::string>(std::move(m_text));
    m_text = std::string();
    m_unused = 0;
}

void CellStore::releaseUnusedText() {
    if (m_unused > 0) {
        compact();
    }
}

void CellStore::useTextOf(const CellStore& other) {
    if (m_shared == other.m_shared || !other.m_shared) {
        return;
    }
    if (m_shared) {
        copySharedCells();
    }
    m_shared = other.m_shared;
}

void CellStore::makeRoom(size_t bytes) {
    // Both must hold: 100 KiB unused of 150 KiB is compacted, 100 KiB of 300 KiB is not. This
    // comes before the size check, so that space won back counts.
    if (m_unused >= kCompactionFloor && m_unused > m_text.size() / 2) {
        compact();
    }
    if (m_text.size() + bytes > kMaxTextBytes) {
        throw Error("A table cannot hold more than 1 GiB of text of its own");
    }
}

// Appends a longer text after its length.
CellStore::Cell CellStore::place(std::string_view text) {
    // Must come before the cell is computed, because compacting changes where the buffer ends.
    makeRoom(LengthPrefixBytes(text.size()) + text.size());
    const Cell cell = static_cast<Cell>(m_text.size() + 1);
    size_t length = text.size();
    for (; length >= 0x80; length >>= 7) {
        m_text.push_back(static_cast<char>(0x80 | (length & 0x7F)));
    }
    m_text.push_back(static_cast<char>(length));
    m_text.append(text);
    return cell;
}

// The cell for `text`, which must not lie in m_text.
CellStore::Cell CellStore::cellFor(std::string_view text, Figures figures) {
    if (text.empty()) {
        return 0;
    }
    // With AsNumbers, "42" lives in the cell itself and takes no place in a table; otherwise it is
    // stored as a short text.
    if (figures == Figures::AsNumbers) {
        if (const std::optional<uint32_t> number = CanonicalNumber(text)) {
            return kNumber | *number;
        }
    }
    if (text.size() <= kShortBytes) {
        return shortCell(text);
    }
    const Cell shared = sharedCellFor(text);
    return shared != 0 ? shared : place(text);
}

void CellStore::write(size_t at, std::string_view text, Figures figures) {
    if (holds(text)) {
        // The text would move with the buffer.
        write(at, std::string(text), figures);
        return;
    }
    // The old text is given up first, so a compaction during cellFor() no longer copies it.
    forget(m_cells[at]);
    const Cell cell = cellFor(text, figures);
    m_cells[at] = cell;
}

void CellStore::write(size_t at, std::span<const std::string_view> texts, Figures first) {
    // One text inside m_text is enough to copy them all. `first` applies to the first text alone;
    // the others are taken as numbers where they can be.
    if (std::any_of(texts.begin(), texts.end(), [this](std::string_view text) { return holds(text); })) {
        // Each text is read before writing one can move the buffer.
        const std::vector<std::string> copies(texts.begin(), texts.end());
        for (size_t i = 0; i < copies.size(); ++i) {
            write(at + i, copies[i], i == 0 ? first : Figures::AsNumbers);
        }
        return;
    }
    for (size_t i = 0; i < texts.size(); ++i) {
        forget(m_cells[at + i]);
        m_cells[at + i] = cellFor(texts[i], i == 0 ? first : Figures::AsNumbers);
    }
}

void CellStore::copy(size_t at, const CellStore& other, size_t otherAt, Figures figures) {
    const Cell cell = other.m_cells[otherAt];
    // A number means the same in any store and a shared cell the same in stores with the same
    // block. Short and own long cells are positions in the other store's tables, so they go by way
    // of their text.
    const bool keptAsIs =
        isNumber(cell) ? figures == Figures::AsNumbers : isSharedLong(cell) && m_shared == other.m_shared;
    if (!keptAsIs) {
        const CellText text = other.textOf(cell);
        write(at, text.view(), figures);
        return;
    }
    forget(m_cells[at]);
    m_cells[at] = cell;
}

void CellStore::clear(size_t at) {
    forget(m_cells[at]);
}

void CellStore::adopt(CellStore& other) {
    std::vector<Cell> shortCells(other.m_shortTexts.size());
    for (size_t i = 0; i < shortCells.size(); ++i) {
        // Maps each short text of `other` to its cell here, finding those this store already has.
        shortCells[i] = shortCell(other.shortText(kShort | static_cast<Cell>(i)));
    }
    makeRoom(other.m_text.size());
    // Taken after makeRoom(), which may shorten the buffer. With 1,000 bytes here, a text at
    // position 20 there moves to 1,020, and its cell from 21 to 1,021.
    const auto offset = static_cast<Cell>(m_text.size());
    m_text.append(other.m_text);
    m_unused += other.m_unused;
    for (Cell& cell : other.m_cells) {
        if (cell == 0 || isNumber(cell)) {
            continue;
        }
        if ((cell & kShort) != 0) {
            cell = shortCells[cell & ~kShort];
        } else {
            cell += offset;
        }
    }
    // `other` keeps its cells and nothing else. They are now in this store's terms, so they can go
    // to setCells() here but can't be read through `other`.
    std::vector<Cell> cells = std::move(other.m_cells);
    other = CellStore();
    other.m_cells = std::move(cells);
}

void CellStore::setCells(size_t at, std::span<const Cell> cells) {
    for (size_t i = 0; i < cells.size(); ++i) {
        // The new cells must be in this store's terms, such as those adopt() leaves; the ones they
        // replace are counted as unused.
        forget(m_cells[at + i]);
        m_cells[at + i] = cells[i];
    }
}

void CellStore::clearAll() {
    // The memory goes too.
    *this = CellStore();
}

}  // namespace tallyforge
