#pragma once

#include <string_view>

namespace tallyforge {

// The two things the core asks of the user's locale.
class TextLocale {
public:
    virtual ~TextLocale() = default;

    // Locale-aware comparison of names that ignores case: < 0, 0 or > 0.
    virtual int compareIgnoringCase(std::string_view a, std::string_view b) const = 0;
    virtual char decimalSeparator() const = 0;
};

// A locale that folds ASCII letters and otherwise compares bytes; the decimal separator is
// given. Tests use it, and it stands in until the program sets the user's.
class FixedTextLocale : public TextLocale {
public:
    explicit FixedTextLocale(char decimalSeparator = '.') : m_decimalSeparator(decimalSeparator) {}

    int compareIgnoringCase(std::string_view a, std::string_view b) const override;
    char decimalSeparator() const override { return m_decimalSeparator; }

private:
    char m_decimalSeparator;
};

}  // namespace tallyforge
