// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace tallyforge {

// Numbers by text for lookups among many names: the texts (each under 4 GiB) are compared
// whole and byte for byte, and kept as views, so they must outlive the index. Open addressing
// keeps a lookup to about one memory access besides the text itself.
class TextIndex {
public:
    explicit TextIndex(size_t expectedTexts);

    // Gives `text` the number `number` (0 or more) unless it has one: returns the text's
    // number, and true when it is the one just given.
    std::pair<int, bool> insert(std::string_view text, int number);
    // insert(texts[i], firstNumber + i) for every i in order, faster than one after the other:
    // the numbers of the texts, each the one given to it unless an earlier text was the same.
    std::vector<int> insertAll(std::span<const std::string_view> texts, int firstNumber = 0);
    std::optional<int> find(std::string_view text) const;
    // The numbers of many texts (-1 for a text without one). Faster than one find after the
    // other: each text's slot is fetched from memory while earlier texts are compared.
    std::vector<int> findAll(std::span<const std::string_view> texts) const;

private:
    struct Slot {
        const char* data = nullptr;
        uint32_t length = 0;
        uint32_t hash = 0;
        int number = -1;  // -1 for an empty slot
    };

    size_t slotOf(std::string_view text, uint32_t hash) const;
    void prefetchSlotAhead(const std::vector<uint32_t>& hashes, size_t i) const;
    void grow();

    std::vector<Slot> m_slots;  // at most three in four in use
    size_t m_used = 0;
};

}  // namespace tallyforge
