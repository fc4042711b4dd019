// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tallyforge {

// The text of one cell. A figure kept as a number has its digits written into the object
// itself, so the text lives as long as the object does: keep a CellText, not a view taken
// from a temporary one (which does not compile).
class CellText {
public:
    CellText() = default;
    explicit CellText(std::string_view text) : m_view(text) {}
    explicit CellText(uint32_t number);
    CellText(const CellText& other) { *this = other; }
    CellText& operator=(const CellText& other);

    std::string_view view() const& { return m_view; }
    std::string_view view() const&& = delete;
    operator std::string_view() const& { return m_view; }
    operator std::string_view() const&& = delete;

    bool empty() const { return m_view.empty(); }
    size_t size() const { return m_view.size(); }
    std::string str() const { return std::string(m_view); }
    // The number when the cell keeps one, which its text is the canonical form of.
    std::optional<uint32_t> number() const {
        return m_isNumber ? std::optional<uint32_t>(m_number) : std::nullopt;
    }

    friend bool operator==(const CellText& a, std::string_view b) { return a.m_view == b; }

private:
    static constexpr size_t kMaxDigits = 10;

    std::string_view m_view;
    uint32_t m_number = 0;
    bool m_isNumber = false;
    char m_digits[kMaxDigits] = {};
};

}  // namespace tallyforge
