// SPDX-License-Identifier: MIT
#include <QLocale>
#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

#include "app/qt_text_locale.h"

namespace tallyforge {

class TestQtTextLocale : public QObject {
    Q_OBJECT

private slots:
    void sortsAsciiNamesAsTheirFoldedCaseWouldSortThem();
};

// In the C locale ASCII names sort by their lower case; a list with one name beyond ASCII
// goes through the case folding of all its names, and must put the others in the same order.
void TestQtTextLocale::sortsAsciiNamesAsTheirFoldedCaseWouldSortThem() {
    QLocale::setDefault(QLocale::c());
    const QtTextLocale locale;
    std::vector<std::string> ascii = {"Move_b",    "move_B",    "Move_a",  "MOVE_A",  "Move_[",
                                      "Move_^",    "Move__",    "Move_`",  "Move_a1", "Move_",
                                      "move_\x7f", "move_\x01", "Move_B2", "move_b",  "Move_A"};
    std::vector<std::string> mixed = ascii;
    const std::string beyondAscii = "Move_\xc3\xa9";
    mixed.push_back(beyondAscii);
    locale.stableSortIgnoringCase(ascii);
    locale.stableSortIgnoringCase(mixed);
    std::erase(mixed, beyondAscii);
    QCOMPARE(ascii, mixed);
    QCOMPARE(ascii.front(), std::string("Move_"));
}

}  // namespace tallyforge

QTEST_APPLESS_MAIN(tallyforge::TestQtTextLocale)
#include "qt_text_locale_test.moc"
