// SPDX-License-Identifier: MIT
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include <string>

#include "app/helper_form.h"

using namespace Qt::StringLiterals;

namespace tallyforge {

namespace {

const QColor kGreen(0, 128, 0);
// Pure red is too light to read on white: the mark is made as dark as reading needs.
const QColor kRed(0xe6, 0, 0);
const QColor kBlack(Qt::black);

// The colour of the text of line `line` (from 1).
QColor LineColour(const QTextEdit& box, int line) {
    const QTextBlock block = box.document()->findBlockByNumber(line - 1);
    QTextCursor cursor(block);
    cursor.setPosition(block.position() + 1);
    // A text without a foreground brush also comes out black here, as that is the colour of a
    // default QBrush; kBlack therefore matches an unmarked line as well as one painted black.
    return cursor.charFormat().foreground().color();
}

}  // namespace

class TestHelperForm : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void showsTheListsAndTheFoundLines();
    void keepsEveryFoundLineOfALongList();
    void compareStepsThroughTheShorterListAndWraps();
    void compareMarksEqualLinesGreenAndOthersRed();
    void comparePositionLastsBetweenOpenings();

private:
    void clickCompare() {
        QTest::mouseClick(m_form->findChild<QPushButton*>(u"CompareButton"_s), Qt::LeftButton);
    }
    // The name must be that of an existing box, as the pointer is used unchecked.
    QTextEdit& box(const QString& name) { return *m_form->findChild<QTextEdit*>(name); }

    // Owned by hand: init() creates the form and cleanup() deletes it, also after a failed test.
    // The pointer dangles in between until the next init() replaces it.
    THelperForm* m_form = nullptr;
};

// Three loaded names against five in the sizes file; the second line differs.
const ListComparison kComparison{
    {"Move_KRT_SSE2_1", "Move_MVN_IA32_2", "Move_RTL_IA32"},
    {"Move_KRT_SSE2_1", "Move_MVN_IA32_3", "Move_RTL_IA32", "Move_RTL_IA32", "Move_ZIV_SSE_1"},
    {"Move_RTL_IA32\tDuplicate", "Move_MVN_IA32_3\tRemove", "Move_ZIV_SSE_1\tRemove",
     "Move_MVN_IA32_2\tMissing"},
};

void TestHelperForm::init() {
    m_form = new THelperForm;
    m_form->fill(kComparison);
}

void TestHelperForm::cleanup() {
    delete m_form;
}

void TestHelperForm::showsTheListsAndTheFoundLines() {
    QCOMPARE(m_form->windowTitle(), u"Function Lists Compared"_s);
    QCOMPARE(m_form->size(), QSize(900, 594));
    QCOMPARE(box(u"AllFunctionsRichEdit"_s).toPlainText(),
             u"Move_KRT_SSE2_1\nMove_MVN_IA32_2\nMove_RTL_IA32"_s);
    // One block per name: a line break after the last name would make a sixth, empty block.
    QCOMPARE(box(u"FunctionSizesRichEdit"_s).document()->blockCount(), 5);
    QCOMPARE(box(u"MatchRichEdit"_s).document()->findBlockByNumber(3).text(), u"Move_MVN_IA32_2\tMissing"_s);
    QCOMPARE(m_form->findChild<QPushButton*>(u"CompareButton"_s)->toolTip(), u"Compare lists line by line"_s);
}

// The batch mode shortens a long list on stderr; the window shows all of it.
void TestHelperForm::keepsEveryFoundLineOfALongList() {
    ListComparison comparison;
    for (int i = 0; i < 45; ++i) {
        comparison.sizesList.push_back("Move_XYZ_IA32_" + std::to_string(i));
        comparison.lines.push_back(comparison.sizesList.back() + "\tRemove");
    }
    // Fills the form a second time, after init(). The 45 lines must replace the four of
    // kComparison; added to them they would make 49.
    m_form->fill(comparison);
    const QTextDocument& found = *box(u"MatchRichEdit"_s).document();
    QCOMPARE(found.blockCount(), 45);
    // The count alone would not show which lines were kept; the last one, number 44, shows that
    // the end of the list is there.
    QCOMPARE(found.lastBlock().text(), u"Move_XYZ_IA32_44\tRemove"_s);
}

void TestHelperForm::compareStepsThroughTheShorterListAndWraps() {
    QList<int> positions;
    for (int click = 0; click < 4; ++click) {
        clickCompare();
        positions.append(m_form->comparePosition());
    }
    QCOMPARE(positions, QList<int>({1, 2, 3, 1}));
}

void TestHelperForm::compareMarksEqualLinesGreenAndOthersRed() {
    QTextEdit& allFunctions = box(u"AllFunctionsRichEdit"_s);
    QTextEdit& sizes = box(u"FunctionSizesRichEdit"_s);

    clickCompare();
    QCOMPARE(LineColour(allFunctions, 1), kGreen);
    QCOMPARE(LineColour(sizes, 1), kGreen);

    clickCompare();
    QCOMPARE(LineColour(allFunctions, 2), kRed);
    QCOMPARE(LineColour(sizes, 2), kRed);
    QCOMPARE(LineColour(allFunctions, 1), kBlack);
    QCOMPARE(LineColour(sizes, 1), kBlack);
    // The cursor goes along to the compared line but selects nothing, since a selection would be
    // drawn in the highlight colours over the mark.
    QCOMPARE(sizes.textCursor().block().text(), u"Move_MVN_IA32_3"_s);
    QVERIFY(!sizes.textCursor().hasSelection());
}

void TestHelperForm::comparePositionLastsBetweenOpenings() {
    clickCompare();
    clickCompare();
    m_form->fill(kComparison);
    clickCompare();
    QCOMPARE(m_form->comparePosition(), 3);
}

}  // namespace tallyforge

QTEST_MAIN(tallyforge::TestHelperForm)
#include "helper_form_test.moc"
