// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/cell_text.h"

namespace tallyforge {

// The cells of a grid, one after the other, and the texts they hold. The grid says where each
// cell lies; the store keeps what it holds.
//
// A cell is four bytes. A figure in canonical form (the digits of a number below 2^30, with no
// leading zero) is kept in the cell as that number, unless the writer asks for text. Other texts of up to
// seven bytes are kept once however many cells hold them; longer texts lie end to end in one buffer, each
// after its length. Moving cells moves no text. The longer texts can be made a shared block, which copies of
// the store and stores told to use it hold instead of copies of the texts.
//
// A number's text is made where it is read, inside the CellText. A text read from a cell stays
// valid until the store's texts next change (by any call but
// grow() and arrange(), which move cells only), or the store is assigned, moved from or
// destroyed. A text passed in may be one of the store's own: it is read before it would move.
class CellStore {
public:
    // 0 for an empty cell; with kShort and kShared set, a number; with kShort alone, the index
    // of a short text; else one more than
    // where the cell's text begins (its length first, seven bits to a byte): with kShared set
    // in the shared block, without in the store's own buffer.
    using Cell = uint32_t;

    size_t size() const { return m_cells.size(); }
    // Adds empty cells at the end up to `cells`; never shrinks.
    void grow(size_t cells);
    // Makes room for `cells` cells in all, so that growing up to them moves none; the room is
    // not touched until cells fill it.
    void reserveCells(size_t cells) { m_cells.reserve(cells); }
    std::span<const Cell> cells() const { return m_cells; }
    // Lays the cells out anew: `cells` holds cells of this store, in any order, any of them
    // repeated or left out. The texts of those left out stay until compact().
    void arrange(std::vector<Cell> cells);
    // A store holding `cells`, cells of this one, with copies of its texts.
    CellStore withCells(std::vector<Cell> cells) const;

    CellText text(size_t at) const { return textOf(m_cells[at]); }
    // The text of a cell that keeps no number: one written AsText, or empty.
    std::string_view storedText(size_t at) const;
    bool isEmpty(size_t at) const { return m_cells[at] == 0; }
    // Whether no cell holds text.
    bool isBlank() const;

    enum class Figures { AsNumbers, AsText };
    // Writes one cell. Throws Error when the store would hold more than 1 GiB of text of its own.
    void write(size_t at, std::string_view text, Figures figures = Figures::AsNumbers);
    // Writes texts.size() cells from `at` on, the first of them with `first`.
    void write(size_t at, std::span<const std::string_view> texts, Figures first = Figures::AsNumbers);
    // Writes the text of `other`'s cell `otherAt`. One that lies in a shared block both stores
    // use is held there without its text being read.
    void copy(size_t at, const CellStore& other, size_t otherAt, Figures figures = Figures::AsNumbers);
    void clear(size_t at);
    // Takes the texts of `other`, a store that uses no shared block, whose cells then hold them
    // as cells of this store: they are for setCells() here, and `other` is left without texts.
    // Throws Error as write() does.
    void adopt(CellStore& other);
    // Writes cells of this store from `at` on.
    void setCells(size_t at, std::span<const Cell> cells);
    // Empties every cell and gives up the memory.
    void clearAll();

    // The bytes of longer text of its own, also those that no cell holds any more.
    size_t ownTextBytes() const { return m_text.size(); }
    void reserveText(size_t bytes);

    // Moves the longer texts into a shared block, which copies of the store share.
    void shareText();
    // Longer texts written from now on that lie in `other`'s shared block are held in it
    // rather than copied. Cells held in a block used before are copied first.
    void useTextOf(const CellStore& other);
    // Gives up the texts of its own that no cell holds any more, and lays the rest out in the
    // order of the cells, so that reading the cells in turn reads the buffer in turn.
    void compact();
    // Gives up the texts of its own that no cell holds any more, if there are any.
    void releaseUnusedText();

private:
    static constexpr Cell kShort = 0x80000000u;
    static constexpr Cell kShared = 0x40000000u;
    static constexpr Cell kNumber = kShort | kShared;
    static constexpr size_t kShortBytes = 7;

    static bool isNumber(Cell cell) { return (cell & kNumber) == kNumber; }
    std::string_view shortText(Cell cell) const;
    std::string_view longText(Cell cell) const;
    static bool isOwnLong(Cell cell);
    static bool isSharedLong(Cell cell);
    CellText textOf(Cell cell) const;
    Cell sharedCellFor(std::string_view text) const;
    void copySharedCells();
    Cell shortCell(std::string_view text);
    void growShortIndex();
    bool holds(std::string_view text) const;
    void forget(Cell& cell);
    void makeRoom(size_t bytes);
    Cell place(std::string_view text);
    Cell cellFor(std::string_view text, Figures figures);

    std::vector<Cell> m_cells;
    std::string m_text;                           // every longer text, and the texts overwritten since
    size_t m_unused = 0;                          // bytes of m_text that no cell points at
    std::shared_ptr<const std::string> m_shared;  // never changed while shared
    // The short texts, each in the bytes of one element with its length in the last; a deque,
    // so that adding one moves none of them: a text being written may be one.
    std::deque<uint64_t> m_shortTexts;
    std::vector<uint64_t> m_shortKeys;   // the same, for looking them up
    std::vector<uint32_t> m_shortIndex;  // open addressing: 0 or 1 + an index in m_shortTexts
    int m_shortIndexBits = 0;
};

}  // namespace tallyforge
