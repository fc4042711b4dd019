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

}  // namespace

QtTextLocale::QtTextLocale() : m_decimalSeparator(AsciiDecimalPoint(QLocale())) {
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
}

int QtTextLocale::compareIgnoringCase(std::string_view a, std::string_view b) const {
    return m_collator.compare(ToQString(a), ToQString(b));
}

}  // namespace tallyforge
