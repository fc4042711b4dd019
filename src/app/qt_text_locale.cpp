// SPDX-License-Identifier: MIT
#include "app/qt_text_locale.h"

#include <QLocale>

#include <algorithm>

#include "app/qt_text.h"

namespace tallyforge {

namespace {

// The tables hold single bytes, so a decimal point outside ASCII falls back to the full stop.
char AsciiDecimalPoint(const QLocale& locale) {
    const QString point = locale.decimalPoint();
    if (point.size() == 1 && point.front().unicode() < 0x80) {
        return static_cast<char>(point.front().unicode());
    }
    return '.';
}

// What QCollator compares in the C locale: the UTF-16 code units with each character's case
// folded. (Its own sort keys there keep the case.)
QString FoldedCase(const QString& text) {
    QString folded;
    folded.reserve(text.size());
    for (const char32_t point : text.toUcs4()) {
        const char32_t fold = QChar::toCaseFolded(point);
        folded += QChar::fromUcs4(fold);
    }
    return folded;
}

// The names in lower case, end to end in `lowerCase`, one view of it for each name.
std::vector<std::string_view> AsciiLowerCaseKeys(const std::vector<std::string>& names,
                                                 std::string& lowerCase) {
    size_t bytes = 0;
    for (const std::string& name : names) {
        bytes += name.size();
    }
    lowerCase.resize(bytes);
    std::vector<std::string_view> keys;
    keys.reserve(names.size());
    size_t offset = 0;
    for (const std::string& name : names) {
        std::transform(name.begin(), name.end(), lowerCase.begin() + static_cast<std::ptrdiff_t>(offset),
                       [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
        keys.emplace_back(lowerCase.data() + offset, name.size());
        offset += name.size();
    }
    return keys;
}

}  // namespace

QtTextLocale::QtTextLocale() : m_decimalSeparator(AsciiDecimalPoint(QLocale())) {
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
}

// Each name's collation key is computed once, not at every comparison. The collator is not
// shared between threads; folding the case is.
void QtTextLocale::stableSortIgnoringCase(std::vector<std::string>& names) const {
    if (m_collator.locale().language() == QLocale::C) {
        // ASCII folds to its lower case, and its UTF-16 code units compare as its bytes.
        const bool allAscii = std::all_of(names.begin(), names.end(), [](const std::string& name) {
            return std::all_of(name.begin(), name.end(),
                               [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        });
        if (allAscii) {
            std::string lowerCase;
            StableSortByKeys(names, AsciiLowerCaseKeys(names, lowerCase));
        } else {
            StableSortByKeys(names, KeysOf<QString>(names, [](const std::string& name) {
                                 return FoldedCase(ToQString(name));
                             }));
        }
        return;
    }
    std::vector<QCollatorSortKey> keys;
    keys.reserve(names.size());
    for (const std::string& name : names) {
        keys.push_back(m_collator.sortKey(ToQString(name)));
    }
    StableSortByKeys(names, keys);
}

}  // namespace tallyforge
