// SPDX-License-Identifier: MIT
#pragma once

#include <QCollator>

#include "core/text_locale.h"

namespace tallyforge {

// The user's locale as the core asks for it: QCollator without regard to case, and the
// decimal point of QLocale.
class QtTextLocale : public TextLocale {
public:
    QtTextLocale();

    void stableSortIgnoringCase(std::vector<std::string>& names) const override;
    char decimalSeparator() const override { return m_decimalSeparator; }

private:
    QCollator m_collator;
    char m_decimalSeparator;
};

}  // namespace tallyforge
