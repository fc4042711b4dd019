// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "core/parallel.h"

namespace tallyforge {

// The two things the core asks of the user's locale.
class TextLocale {
public:
    virtual ~TextLocale() = default;

    // Sorts `names` by the locale without regard to case; names it holds equal keep their order.
    virtual void stableSortIgnoringCase(std::vector<std::string>& names) const = 0;
    virtual char decimalSeparator() const = 0;
};

// A locale that folds ASCII letters and otherwise compares bytes; the decimal separator is
// given. Tests use it, and it stands in until the program sets the user's.
class FixedTextLocale : public TextLocale {
public:
    explicit FixedTextLocale(char decimalSeparator = '.') : m_decimalSeparator(decimalSeparator) {}

    void stableSortIgnoringCase(std::vector<std::string>& names) const override;
    char decimalSeparator() const override { return m_decimalSeparator; }

private:
    char m_decimalSeparator;
};

// keyOf(names[i]) for every i, worked out on several threads; keyOf must be safe to call at once.
template <typename Key, typename KeyOf>
std::vector<Key> KeysOf(const std::vector<std::string>& names, KeyOf keyOf) {
    std::vector<Key> keys(names.size());
    ParallelForRanges(names.size(), WorkerThreadCount(), [&](size_t, size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            keys[i] = keyOf(names[i]);
        }
    });
    return keys;
}

// Sorts `names` stably by their keys, keys[i] being that of names[i], each computed once
// rather than at every comparison.
template <typename Key>
void StableSortByKeys(std::vector<std::string>& names, const std::vector<Key>& keys) {
    std::vector<size_t> order(names.size());
    std::iota(order.begin(), order.end(), size_t{0});
    ParallelStableSort(order.begin(), order.end(), [&keys](size_t a, size_t b) { return keys[a] < keys[b]; });
    std::vector<std::string> sorted;
    sorted.reserve(names.size());
    for (size_t i : order) {
        sorted.push_back(std::move(names[i]));
    }
    names = std::move(sorted);
}

}  // namespace tallyforge
