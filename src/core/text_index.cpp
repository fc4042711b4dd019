// SPDX-License-Identifier: MIT
#include "core/text_index.h"

#include <algorithm>
#include <functional>

#include "core/parallel.h"

namespace tallyforge {

namespace {

uint32_t HashOf(std::string_view text) {
    return static_cast<uint32_t>(std::hash<std::string_view>()(text));
}

// Many texts are worth hashing on threads a block of them each: every hash fetches its text.
// Fewer are not worth the threads, nor are the pieces of a look-up already on a thread.
constexpr size_t kBlockTexts = 1 << 16;

// Runs body(begin, end) over 0 .. count - 1, in blocks on threads when there are many.
void ForBlocks(size_t count, const std::function<void(size_t begin, size_t end)>& body) {
    const size_t blocks = (count + kBlockTexts - 1) / kBlockTexts;
    if (blocks < 2) {
        body(0, count);
        return;
    }
    ParallelForRanges(count, blocks, [&](size_t, size_t begin, size_t end) { body(begin, end); });
}

std::vector<uint32_t> HashesOf(std::span<const std::string_view> texts) {
    std::vector<uint32_t> hashes(texts.size());
    ForBlocks(texts.size(), [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            hashes[i] = HashOf(texts[i]);
        }
    });
    return hashes;
}

// At most three slots in four in use: linear probing stays short, and a large index is a
// third smaller than at one in two.
bool TooFull(size_t used, size_t slots) {
    return 4 * used > 3 * slots;
}

size_t SlotCountFor(size_t texts) {
    return std::max<size_t>(16, texts + texts / 3 + 1);
}

// The hash mapped onto [0, slots) by its high bits, so that any count of slots works.
size_t HomeSlot(uint32_t hash, size_t slots) {
    return static_cast<size_t>((static_cast<uint64_t>(hash) * slots) >> 32);
}

}  // namespace

TextIndex::TextIndex(size_t expectedTexts) : m_slots(SlotCountFor(expectedTexts)) {}

// The slot that holds `text`, or the empty one where it would go.
size_t TextIndex::slotOf(std::string_view text, uint32_t hash) const {
    const size_t slots = m_slots.size();
    for (size_t slot = HomeSlot(hash, slots);; slot = slot + 1 == slots ? 0 : slot + 1) {
        const Slot& candidate = m_slots[slot];
        if (candidate.number < 0 || (candidate.hash == hash && candidate.length == text.size() &&
                                     std::string_view(candidate.data, candidate.length) == text)) {
            return slot;
        }
    }
}

void TextIndex::grow() {
    std::vector<Slot> old(m_slots.size() * 2);
    old.swap(m_slots);
    for (const Slot& slot : old) {
        if (slot.number >= 0) {
            m_slots[slotOf(std::string_view(slot.data, slot.length), slot.hash)] = slot;
        }
    }
}

std::pair<int, bool> TextIndex::insert(std::string_view text, int number) {
    const uint32_t hash = HashOf(text);
    Slot& slot = m_slots[slotOf(text, hash)];
    if (slot.number >= 0) {
        return {slot.number, false};
    }
    slot = {text.data(), static_cast<uint32_t>(text.size()), hash, number};
    if (TooFull(++m_used, m_slots.size())) {
        grow();
    }
    return {number, true};
}

// Fetches the slot of the text some places ahead of text i, so that it is at hand by its turn.
void TextIndex::prefetchSlotAhead(const std::vector<uint32_t>& hashes, size_t i) const {
    constexpr size_t kAhead = 16;
    if (i + kAhead < hashes.size()) {
        __builtin_prefetch(&m_slots[HomeSlot(hashes[i + kAhead], m_slots.size())]);
    }
}

std::vector<int> TextIndex::insertAll(std::span<const std::string_view> texts, int firstNumber) {
    while (TooFull(m_used + texts.size(), m_slots.size())) {
        grow();
    }
    const std::vector<uint32_t> hashes = HashesOf(texts);
    std::vector<int> numbers(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        prefetchSlotAhead(hashes, i);
        Slot& slot = m_slots[slotOf(texts[i], hashes[i])];
        if (slot.number < 0) {
            slot = {texts[i].data(), static_cast<uint32_t>(texts[i].size()), hashes[i],
                    firstNumber + static_cast<int>(i)};
            ++m_used;
        }
        numbers[i] = slot.number;
    }
    return numbers;
}

std::optional<int> TextIndex::find(std::string_view text) const {
    const Slot& slot = m_slots[slotOf(text, HashOf(text))];
    if (slot.number < 0) {
        return std::nullopt;
    }
    return slot.number;
}

std::vector<int> TextIndex::findAll(std::span<const std::string_view> texts) const {
    const std::vector<uint32_t> hashes = HashesOf(texts);
    std::vector<int> numbers(texts.size());
    ForBlocks(texts.size(), [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            prefetchSlotAhead(hashes, i);
            numbers[i] = m_slots[slotOf(texts[i], hashes[i])].number;
        }
    });
    return numbers;
}

}  // namespace tallyforge
