// SPDX-License-Identifier: MIT
#include "core/cell_text.h"

#include <algorithm>
#include <charconv>

namespace tallyforge {

// Ten characters hold the largest uint32_t, 4294967295, so the conversion always fits. No NUL
// follows the digits; the view alone carries their length.
CellText::CellText(uint32_t number) : m_number(number), m_isNumber(true) {
    const auto end = std::to_chars(m_digits, m_digits + kMaxDigits, number).ptr;
    m_view = std::string_view(m_digits, static_cast<size_t>(end - m_digits));
}

CellText& CellText::operator=(const CellText& other) {
    m_number = other.m_number;
    m_isNumber = other.m_isNumber;
    if (m_isNumber) {
        std::copy(other.m_digits, other.m_digits + kMaxDigits, m_digits);
        // The view has to point at this object's own digits: the other's view would dangle once
        // that object is gone.
        m_view = std::string_view(m_digits, other.m_view.size());
    } else {
        m_view = other.m_view;
    }
    return *this;
}

}  // namespace tallyforge
