/*
 * Keeps a grid of texts as four-byte cells that refer to one of three stores: a pool of distinct
 * short texts, the table's own buffer, or a block shared with other tables. A write makes sure the
 * cell is stored, forgets its old text, then picks the store by length and by where the new text
 * lies; a read decodes the cell back into a view. Overwritten long texts stay in the buffer as
 * counted waste until a compaction copies the live ones out and rewrites the cells. Compaction and
 * appending both move the buffer, so views into it must not be held across a write. Rows are
 * rearranged by copying cells alone, in blocks on several threads.
 */
#include "core/table.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <limits>
#include <numeric>

#include "core/error.h"
#include "core/parallel.h"

namespace tallyforge {

namespace {
// A table gives up its overwritten texts once they are most of its buffer and worth the work.
constexpr size_t kCompactionFloor = 64 * 1024;
// A buffer of longer texts is addressed by 30 bits, less the one that marks the empty cell.
constexpr size_t kMaxTextBytes = (size_t{1} << 30) - 2;

// The bytes of a short text in one number, its length in the top byte.
uint64_t PackShort(std::string_view text) {
    static_assert(std::endian::native == std::endian::little, "a short text's bytes come first");
    const size_t size = text.size();
    uint64_t packed = 0;
    // Callers pass at most seven bytes, which leaves the top byte free. For "12345" the second
    // load starts at byte 1 and is shifted by 8 bits, so the shared bytes 1 to 3 land on
    // themselves and the OR leaves them unchanged.
    if (size >= 4) {
        // Two loads of four bytes that overlap where the text is shorter than eight.
        uint32_t low = 0;
        uint32_t high = 0;
        std::memcpy(&low, text.data(), 4);
        std::memcpy(&high, text.data() + size - 4, 4);
        packed = low | (static_cast<uint64_t>(high) << (8 * (size - 4)));
    } else {
        for (size_t i = 0; i < size; ++i) {
            packed |= static_cast<uint64_t>(static_cast<unsigned char>(text[i])) << (8 * i);
        }
    }
    // The length also tells apart texts that differ only in trailing zero bytes, so comparing two
    // packed numbers compares the texts completely.
    return packed | (static_cast<uint64_t>(size) << 56);
}

// Must agree with the encoding in place(): 127 takes one byte, 128 takes two, 16384 takes three.
size_t LengthPrefixBytes(size_t length) {
    size_t bytes = 1;
    for (; length >= 0x80; length >>= 7) {
        ++bytes;
    }
    return bytes;
}

// The text that begins at `at` in `buffer`, its length first.
std::string_view TextAt(const std::string& buffer, size_t at) {
    // `at` must be where a length begins, since nothing here can tell a length byte from text. The
    // low seven bits come first: 0xAC 0x02 gives 44 + (2 << 7) = 300.
    const char* p = buffer.data() + at;
    size_t length = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<unsigned char>(*p++);
        length |= static_cast<size_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) {
            return {p, length};
        }
    }
}

bool Within(std::string_view text, const std::string& buffer) {
    // std::less orders pointers into unrelated objects consistently, which the built-in < does not
    // promise.
    const std::less<const char*> before;
    return !text.empty() && !before(text.data(), buffer.data()) &&
           before(text.data(), buffer.data() + buffer.size());
}
}  // namespace

Table::Table(int colCount, int rowCount)
    : m_colCount(std::max(1, colCount)), m_rowCount(std::max(1, rowCount)) {}

void Table::setColCount(int count) {
    m_colCount = std::max(1, count);
}

void Table::setRowCount(int count) {
    m_rowCount = std::max(1, count);
}

std::string_view Table::cell(int col, int row) const {
    // The counts and the stored size are tested separately, because either can be the larger:
    // hidden cells are stored but not visible, and a raised count shows cells never stored.
    if (col < 0 || row < 0 || col >= m_colCount || row >= m_rowCount || col >= m_storedCols ||
        row >= m_storedRows) {
        return {};
    }
    return textOf(m_cells[static_cast<size_t>(row) * m_storedCols + col]);
}

std::string_view Table::shortText(Cell cell) const {
    // The view points into the deque element itself, so this must stay a reference; a local copy
    // would leave the view dangling.
    const uint64_t& packed = m_shortTexts[cell & ~kShort];
    return {reinterpret_cast<const char*>(&packed), static_cast<size_t>(packed >> 56)};
}

std::string_view Table::longText(Cell cell) const {
    if ((cell & kShared) != 0) {
        return TextAt(*m_shared, (cell & ~kShared) - 1);
    }
    return TextAt(m_text, cell - 1);
}

bool Table::isOwnLong(Cell cell) {
    // The empty cell has neither flag set and has to be excluded by itself.
    return cell != 0 && (cell & (kShort | kShared)) == 0;
}

bool Table::isSharedLong(Cell cell) {
    // Both bits are tested because the index of a short text may itself reach into the kShared
    // bit.
    return (cell & (kShort | kShared)) == kShared;
}

std::string_view Table::textOf(Cell cell) const {
    if (cell == 0) {
        return {};
    }
    return (cell & kShort) != 0 ? shortText(cell) : longText(cell);
}

bool Table::isBlank() const {
    return std::all_of(m_cells.begin(), m_cells.end(), [](Cell cell) { return cell == 0; });
}

// Lays the cells out `storedCols` to a row.
void Table::widen(int storedCols) {
    // `storedCols` must not be less than the present width, as whole old rows are copied. The
    // added cells start as 0, which is empty.
    std::vector<Cell> cells(static_cast<size_t>(m_storedRows) * storedCols);
    for (int row = 0; row < m_storedRows; ++row) {
        std::copy_n(m_cells.begin() + static_cast<std::ptrdiff_t>(row) * m_storedCols, m_storedCols,
                    cells.begin() + static_cast<std::ptrdiff_t>(row) * storedCols);
    }
    m_cells = std::move(cells);
    m_storedCols = storedCols;
}

void Table::reserve(int cols, int rows, size_t textBytes) {
    // Widening comes before adding rows: with the final width set, new rows are simply appended to
    // the row-by-row layout.
    if (cols > m_storedCols) {
        widen(cols);
    }
    if (rows > m_storedRows) {
        m_storedRows = rows;
        m_cells.resize(static_cast<size_t>(m_storedRows) * m_storedCols);
    }
    m_text.reserve(m_text.size() + textBytes);
}

void Table::reserveRowsLikeThese(int rows) {
    if (rows <= m_rowCount) {
        return;
    }
    // The row count is at least 1, so the division is defined. With 1000 bytes in 100 rows, asking
    // for 250 rows reserves 10 * 150 = 1500 more bytes.
    const size_t textPerRow = m_text.size() / static_cast<size_t>(m_rowCount);
    reserve(m_colCount, rows, textPerRow * static_cast<size_t>(rows - m_rowCount));
}

// Grows the storage as needed, so earlier references and pointers into m_cells may be invalid
// after a call. Negative positions must be ruled out by the caller.
Table::Cell& Table::storedCell(int col, int row) {
    if (col >= m_storedCols) {
        // Room for the visible columns at once, so that a row written cell by cell widens once.
        widen(std::max(col + 1, m_colCount));
    }
    if (row >= m_storedRows) {
        // Rows come one by one as a file is read; the vector makes room for many at a time.
        m_storedRows = row + 1;
        m_cells.resize(static_cast<size_t>(m_storedRows) * m_storedCols);
    }
    return m_cells[static_cast<size_t>(row) * m_storedCols + col];
}

void Table::growShortIndex() {
    // The first call makes 1024 slots, each later one doubles them.
    m_shortIndexBits = std::max(10, m_shortIndexBits + 1);
    m_shortIndex.assign(size_t{1} << m_shortIndexBits, 0);
    const size_t mask = m_shortIndex.size() - 1;
    for (size_t i = 0; i < m_shortKeys.size(); ++i) {
        // The top bits of the product choose the slot, so every slot changes with the table size
        // and all keys are entered again. The keys are distinct, so looking for a free slot is
        // enough.
        size_t slot = (m_shortKeys[i] * 0x9E3779B97F4A7C15u) >> (64 - m_shortIndexBits);
        while (m_shortIndex[slot] != 0) {
            slot = (slot + 1) & mask;
        }
        m_shortIndex[slot] = static_cast<uint32_t>(i + 1);
    }
}

Table::Cell Table::shortCell(std::string_view text) {
    const uint64_t packed = PackShort(text);
    // At most half the slots are ever filled, so a probe always meets a free one and ends. With
    // 1024 slots the 512th text still fits and the 513th doubles the index. An index not yet made
    // grows here too, which keeps the shift below under 64.
    if (2 * (m_shortKeys.size() + 1) > m_shortIndex.size()) {
        growShortIndex();
    }
    const size_t mask = m_shortIndex.size() - 1;
    for (size_t slot = (packed * 0x9E3779B97F4A7C15u) >> (64 - m_shortIndexBits);; slot = (slot + 1) & mask) {
        const uint32_t entry = m_shortIndex[slot];
        if (entry == 0) {
            // The index of a short text has to fit in the 31 bits below kShort.
            if (m_shortTexts.size() >= kShort) {
                throw Error("A table cannot hold more than 2,147,483,648 different short texts");
            }
            m_shortTexts.push_back(packed);
            m_shortKeys.push_back(packed);
            m_shortIndex[slot] = static_cast<uint32_t>(m_shortTexts.size());
            return kShort | static_cast<Cell>(m_shortTexts.size() - 1);
        }
        if (m_shortKeys[entry - 1] == packed) {
            return kShort | (entry - 1);
        }
    }
}

void Table::forget(Cell& cell) {
    // Only texts in m_text become waste. Short texts stay in the pool for reuse, and the shared
    // block is never changed.
    if (isOwnLong(cell)) {
        const size_t length = longText(cell).size();
        m_unused += LengthPrefixBytes(length) + length;
    }
    cell = 0;
}

// Rewrites the buffer with only the texts that cells point at.
void Table::compact() {
    // The texts lie scattered once rows have moved: blocks of cells are copied on threads of
    // their own, each text fetched a few cells ahead.
    constexpr size_t kAhead = 8;
    constexpr size_t kBlockCells = 1 << 16;
    const size_t blocks = (m_cells.size() + kBlockCells - 1) / kBlockCells;
    // Each block's byte count goes one place to the right, so that the running sum turns counts
    // into starts: blocks of 10, 20 and 5 bytes give 0, 10, 30 and a total of 35. Each thread then
    // writes its own stretch of the new buffer.
    std::vector<size_t> blockStarts(blocks + 1, 0);
    ParallelFor(blocks, [&](size_t block) {
        const size_t end = std::min(m_cells.size(), (block + 1) * kBlockCells);
        for (size_t i = block * kBlockCells; i < end; ++i) {
            if (isOwnLong(m_cells[i])) {
                const size_t length = longText(m_cells[i]).size();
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
            // Looking ahead stops at the block's end, because the next block's cells may be being
            // rewritten by another thread. Cells ahead in this block still hold old offsets.
            if (i + kAhead < end && isOwnLong(m_cells[i + kAhead])) {
                __builtin_prefetch(m_text.data() + m_cells[i + kAhead] - 1);
            }
            Cell& cell = m_cells[i];
            if (!isOwnLong(cell)) {
                continue;
            }
            const std::string_view held = longText(cell);
            // Starts at the length, so that length and text are copied in one go without encoding
            // the length again.
            const char* const start = m_text.data() + (cell - 1);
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

bool Table::holds(std::string_view text) const {
    return Within(text, m_text);
}

// The cell of `text` when it is one in the shared block, else 0.
Table::Cell Table::sharedCellFor(std::string_view text) const {
    if (!m_shared || !Within(text, *m_shared)) {
        return 0;
    }
    // A shared cell needs the place of the length, which lies just before the text. A 200-byte
    // text at 502 has a two-byte length at 500 and gets the cell kShared | 501.
    const size_t at = static_cast<size_t>(text.data() - m_shared->data());
    const size_t prefix = LengthPrefixBytes(text.size());
    if (at < prefix) {
        return 0;
    }
    // The view may be only part of a shared text, with other bytes before it. It counts as a cell
    // only if decoding there gives exactly the same start and size.
    const std::string_view there = TextAt(*m_shared, at - prefix);
    return there.data() == text.data() && there.size() == text.size()
               ? kShared | static_cast<Cell>(at - prefix + 1)
               : 0;
}

void Table::copySharedCells() {
    // place() may compact along the way, which is harmless here: it rewrites own cells in m_cells
    // without resizing it, and the text being copied lies in m_shared. The block is let go only
    // after the last copy.
    for (Cell& cell : m_cells) {
        if (isSharedLong(cell)) {
            cell = place(longText(cell));
        }
    }
    m_shared.reset();
}

void Table::shareText() {
    // With no live text of its own the table keeps the block it has, if any.
    if (m_text.size() == m_unused) {
        return;
    }
    // A table refers to one block at a time, so texts in the old one first move into m_text.
    // Compacting follows, so that the waste does not end up in a block that can no longer be
    // changed.
    if (m_shared) {
        copySharedCells();
    }
    if (m_unused > 0) {
        compact();
    }
    for (Cell& cell : m_cells) {
        if (isOwnLong(cell)) {
            // The offset stays as it is, because m_text itself becomes the block. kMaxTextBytes
            // keeps offsets clear of this bit.
            cell |= kShared;
        }
    }
    m_shared = std::make_shared<const std::string>(std::move(m_text));
    m_text = std::string();
    m_unused = 0;
}

void Table::releaseUnusedText() {
    // Compacts for any waste at all, without the thresholds of makeRoom().
    if (m_unused > 0) {
        compact();
    }
}

void Table::useTextOf(const Table& other) {
    // Cells in the present block stay valid when both tables already share it, and a table without
    // a block offers nothing to use.
    if (m_shared == other.m_shared || !other.m_shared) {
        return;
    }
    if (m_shared) {
        copySharedCells();
    }
    m_shared = other.m_shared;
}

void Table::makeRoom(size_t bytes) {
    // Both conditions must hold: 60 KiB of waste in 100 KiB stays, being under the floor, while 70
    // KiB of waste in 100 KiB is dropped. Waiting until more than half is waste keeps the copying
    // in proportion to the text written.
    if (m_unused >= kCompactionFloor && m_unused > m_text.size() / 2) {
        compact();
    }
    if (m_text.size() + bytes > kMaxTextBytes) {
        throw Error("A table cannot hold more than 1 GiB of text of its own");
    }
}

// Appends a longer text after its length.
Table::Cell Table::place(std::string_view text) {
    makeRoom(LengthPrefixBytes(text.size()) + text.size());
    // One more than the offset, so that a text at the very start of the buffer differs from the
    // empty cell. Taken after makeRoom(), which may shorten the buffer.
    const Cell cell = static_cast<Cell>(m_text.size() + 1);
    size_t length = text.size();
    // Low seven bits first, with the top bit set while more follow: 200 is written as 0xC8 0x01.
    for (; length >= 0x80; length >>= 7) {
        m_text.push_back(static_cast<char>(0x80 | (length & 0x7F)));
    }
    m_text.push_back(static_cast<char>(length));
    m_text.append(text);
    return cell;
}

// The cell for `text`, which must not lie in m_text.
Table::Cell Table::cellFor(std::string_view text) {
    if (text.empty()) {
        return 0;
    }
    // Tested first, so texts this short never enter m_text, nor a block made from it.
    if (text.size() <= kShortBytes) {
        return shortCell(text);
    }
    const Cell shared = sharedCellFor(text);
    return shared != 0 ? shared : place(text);
}

void Table::setCell(int col, int row, std::string_view text) {
    // Emptying a cell that was never stored must not grow the storage.
    if (col < 0 || row < 0 || (text.empty() && (col >= m_storedCols || row >= m_storedRows))) {
        return;
    }
    if (holds(text)) {
        // The text would move with the buffer.
        setCell(col, row, std::string(text));
        return;
    }
    // Forgetting first lets a compaction during cellFor() drop the old text as well. If cellFor()
    // throws, the cell is left empty.
    forget(storedCell(col, row));
    const Cell cell = cellFor(text);
    m_cells[static_cast<size_t>(row) * m_storedCols + col] = cell;
}

void Table::copyCell(int col, int row, const Table& other, int otherCol, int otherRow) {
    const bool visible = otherCol >= 0 && otherRow >= 0 && otherCol < other.m_colCount &&
                         otherRow < other.m_rowCount && otherCol < other.m_storedCols &&
                         otherRow < other.m_storedRows;
    const Cell cell =
        visible ? other.m_cells[static_cast<size_t>(otherRow) * other.m_storedCols + otherCol] : 0;
    // The cell's number can be taken over only if both tables use the same block. Short-text
    // indexes and own offsets mean something only in their own table, so those go through the
    // text.
    if (col < 0 || row < 0 || !isSharedLong(cell) || m_shared != other.m_shared) {
        setCell(col, row, other.cell(otherCol, otherRow));
        return;
    }
    // `cell` was read by value beforehand, since `other` may be this table and its cells may move
    // here.
    Cell& stored = storedCell(col, row);
    forget(stored);
    stored = cell;
}

void Table::setRowCells(int row, std::span<const std::string_view> cells) {
    if (row < 0 || cells.empty()) {
        return;
    }
    if (std::any_of(cells.begin(), cells.end(), [this](std::string_view text) { return holds(text); })) {
        for (size_t col = 0; col < cells.size(); ++col) {
            setCell(static_cast<int>(col), row, cells[col]);
        }
        return;
    }
    // Asking for the last column first makes room for the whole row, so the pointer taken next
    // stays valid: cellFor() never resizes m_cells.
    storedCell(static_cast<int>(cells.size()) - 1, row);
    Cell* const stored = &m_cells[static_cast<size_t>(row) * m_storedCols];
    for (size_t col = 0; col < cells.size(); ++col) {
        forget(stored[col]);
        stored[col] = cellFor(cells[col]);
    }
}

void Table::copyRows(const std::vector<Cell>& from, int fromCols, std::span<const int> rows,
                     std::vector<Cell>& to, int toCols, int cols) {
    constexpr size_t kBlockRows = 1 << 14;
    // A table with nothing stored has no columns, and then every listed row counts as beyond the
    // end.
    const size_t fromRows = fromCols > 0 ? from.size() / static_cast<size_t>(fromCols) : 0;
    // `from` and `to` must be different vectors, as blocks are read and written at the same time.
    // `cols` may exceed neither width.
    ParallelFor((rows.size() + kBlockRows - 1) / kBlockRows, [&](size_t block) {
        const size_t end = std::min(rows.size(), (block + 1) * kBlockRows);
        for (size_t i = block * kBlockRows; i < end; ++i) {
            const size_t row = static_cast<size_t>(rows[i]);
            // A negative row becomes a huge number and is skipped too; the target row then keeps
            // what `to` already held.
            if (row < fromRows) {
                std::copy_n(from.begin() + static_cast<std::ptrdiff_t>(row * fromCols), cols,
                            to.begin() + static_cast<std::ptrdiff_t>(i * toCols));
            }
        }
    });
}

void Table::reorderRows(const std::vector<int>& order, int colCount) {
    const int cols = std::min(colCount, m_storedCols);
    if (order.empty() || cols <= 0) {
        return;
    }
    // The order may cover rows that were never written; they are added as empty rows, so that they
    // can be moved like the others.
    if (static_cast<int>(order.size()) > m_storedRows) {
        m_storedRows = static_cast<int>(order.size());
        m_cells.resize(static_cast<size_t>(m_storedRows) * m_storedCols);
    }
    // Into a new layout; the cells further right stay.
    std::vector<Cell> cells(m_cells);
    copyRows(m_cells, m_storedCols, order, cells, m_storedCols, cols);
    m_cells = std::move(cells);
    // Texts in row order again, so that reading the rows in turn reads the buffer in turn.
    compact();
}

Table Table::withRowsInOrder(std::span<const int> rows, int storedCols) const {
    Table copy(m_colCount, static_cast<int>(rows.size()));
    copy.m_storedCols = std::max(storedCols, m_storedCols);
    copy.m_storedRows = static_cast<int>(rows.size());
    // Rows of `rows` that are not stored here, and the extra columns, stay empty.
    copy.m_cells.assign(rows.size() * static_cast<size_t>(copy.m_storedCols), 0);
    copyRows(m_cells, m_storedCols, rows, copy.m_cells, copy.m_storedCols, m_storedCols);
    // The copied cells keep their numbers, so the buffer and the short-text pool with its index
    // must be copied unchanged. Of the shared block only the pointer is copied.
    copy.m_text = m_text;
    copy.m_unused = m_unused;
    copy.m_shared = m_shared;
    copy.m_shortTexts = m_shortTexts;
    copy.m_shortKeys = m_shortKeys;
    copy.m_shortIndex = m_shortIndex;
    copy.m_shortIndexBits = m_shortIndexBits;
    copy.m_widths = m_widths;
    return copy;
}

// Cells mean nothing without the stores they refer to, so all of these move together. `other`
// keeps its old sizes without the cells and must be cleared, assigned or destroyed before further
// use.
void Table::takeCells(Table&& other) {
    m_colCount = other.m_colCount;
    m_rowCount = other.m_rowCount;
    m_storedCols = other.m_storedCols;
    m_storedRows = other.m_storedRows;
    m_cells = std::move(other.m_cells);
    m_text = std::move(other.m_text);
    m_unused = other.m_unused;
    m_shortTexts = std::move(other.m_shortTexts);
    m_shortKeys = std::move(other.m_shortKeys);
    m_shortIndex = std::move(other.m_shortIndex);
    m_shortIndexBits = other.m_shortIndexBits;
    m_shared = std::move(other.m_shared);
}

void Table::clearRow(int row) {
    if (row < 0 || row >= m_storedRows) {
        return;
    }
    for (int col = 0; col < m_storedCols; ++col) {
        // forget() rather than a plain 0, so that the bytes count as waste and can be reclaimed
        // later.
        forget(m_cells[static_cast<size_t>(row) * m_storedCols + col]);
    }
}

void Table::clearColumn(int col) {
    if (col < 0 || col >= m_storedCols) {
        return;
    }
    for (int row = 0; row < m_storedRows; ++row) {
        forget(m_cells[static_cast<size_t>(row) * m_storedCols + col]);
    }
}

void Table::clearAll() {
    // The memory goes too.
    std::vector<Cell>().swap(m_cells);
    m_storedCols = 0;
    m_storedRows = 0;
    std::string().swap(m_text);
    m_unused = 0;
    std::deque<uint64_t>().swap(m_shortTexts);
    std::vector<uint64_t>().swap(m_shortKeys);
    std::vector<uint32_t>().swap(m_shortIndex);
    // Must go back to 0 together with the index, so that the next short text starts again at the
    // smallest size.
    m_shortIndexBits = 0;
    m_shared.reset();
}

int Table::colWidth(int col) const {
    return col >= 0 && col < static_cast<int>(m_widths.size()) ? m_widths[col] : kDefaultColumnWidth;
}

void Table::setColWidth(int col, int width) {
    if (col < 0) {
        return;
    }
    if (col >= static_cast<int>(m_widths.size())) {
        // Columns skipped over get the default: setting column 5 first gives columns 0 to 4 a
        // width of 64.
        m_widths.resize(col + 1, kDefaultColumnWidth);
    }
    m_widths[col] = width;
}

}  // namespace tallyforge
