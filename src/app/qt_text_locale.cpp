#include "app/qt_text_locale.h"

#include <QLocale>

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

}  // namespace

QtTextLocale::QtTextLocale() : m_decimalSeparator(AsciiDecimalPoint(QLocale())) {
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
}

// Each name's collation key is computed once, not at every comparison. The collator is not
// shared between threads; folding the case is.
void QtTextLocale::stableSortIgnoringCase(std::vector<std::string>& names) const {
    if (m_collator.locale().language() == QLocale::C) {
        StableSortByKeys(names, KeysOf<QString>(names, [](const std::string& name) {
                             return FoldedCase(ToQString(name));
                         }));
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
