// SPDX-License-Identifier: MIT
#include <QApplication>
#include <QLineEdit>
#include <QPalette>
#include <QStyleFactory>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QtCharts/QAbstractAxis>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>

#include <optional>

#include "app/controls.h"
#include "app/helper_form.h"
#include "app/readable_colours.h"
#include "support/test_files.h"
#include "window_test_support.h"

using namespace Qt::StringLiterals;

namespace tallyforge {

namespace {

// The lowest Contrast() the tests accept between a text and what lies behind it; a value of
// exactly this much passes.
constexpr double kReadable = 4.5;

// A dark desktop palette as a dark theme gives it.
QPalette DarkPalette() {
    // setColor() without a colour group sets the active, inactive and disabled groups alike, so
    // disabled widgets get these colours too. Roles not named below keep what a default QPalette
    // holds.
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(0x23, 0x23, 0x23));
    dark.setColor(QPalette::AlternateBase, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::ToolTipBase, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::ToolTipText, Qt::white);
    dark.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    dark.setColor(QPalette::HighlightedText, Qt::black);
    return dark;
}

}  // namespace

// Under the Fusion style and a dark palette every text of the windows stays readable.
class TestDarkPalette : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        testing::SealTestWorld();
        // Fusion takes its colours from the palette, which some native styles do only in part.
        // Style and palette are both set before a window is built, so each window in the tests
        // starts out with them.
        QApplication::setStyle(QStyleFactory::create(u"Fusion"_s));
        QApplication::setPalette(DarkPalette());
    }

    void theWindowsTextsStayReadable() {
        // Declared before the window and so destroyed after it: the folder still exists while the
        // window is being torn down.
        testing::TempFolder results;
        results.copyExample();
        testing::MainFormHarness window;
        window.start();
        window.form().enterFolder(ToQString(results.path()));
        window.form().loadAll();
        window.form().calculateBlended();
        window.form().calculateBlendedSizePenalty();
        // Typing into the penalty after the calculation makes its result out of date, which gives
        // the tab examined below its warning colour. The calculations have to come first, or there
        // would be no result to fall behind.
        QTest::keyClicks(testing::FindControl<QLineEdit>(window.form(), u"PenaltyForSizeLabeledEdit"_s),
                         u"3"_s);
        QCOMPARE(window.prompts.errors, QStringList());
        QVERIFY(IsOutOfDate(window.form().workspace(), Result::BlendedSizePenalty));

        // The search covers all levels, so widgets on pages that are not in front are checked as
        // well. The first unreadable one ends the test and is reported by its object name.
        for (const QWidget* widget : window.form().findChildren<QWidget*>()) {
            const QPalette& colours = widget->palette();
            // A line edit draws its text in Text on Base, so that pair is measured; other widgets
            // are measured by the roles they report.
            const bool field = qobject_cast<const QLineEdit*>(widget) != nullptr;
            const QColor text = colours.color(field ? QPalette::Text : widget->foregroundRole());
            const QColor background = colours.color(field ? QPalette::Base : widget->backgroundRole());
            QVERIFY2(Contrast(text, background) >= kReadable, qPrintable(widget->objectName()));
        }
        const auto* pages = testing::FindControl<QTabWidget>(window.form(), u"PageControl1"_s);
        // Tabs count from 0, so this is the eighth; putting a page before it or moving it means
        // changing this number.
        constexpr int kBlendedSizePenaltyPage = 7;
        const QColor outOfDate = pages->tabBar()->tabTextColor(kBlendedSizePenaltyPage);
        // tabTextColor() gives an invalid colour for a tab without one of its own, so this shows
        // that the tab really was marked.
        QVERIFY(outOfDate.isValid());
        // The mark has to stand out against both Button and Base, two different greys in the dark
        // palette.
        QVERIFY(Contrast(outOfDate, pages->palette().color(QPalette::Button)) >= kReadable);
        QVERIFY(Contrast(outOfDate, pages->palette().color(QPalette::Base)) >= kReadable);

        // A chart paints its title and labels with its own brushes and not through child widgets,
        // so the loop over the widgets cannot see them.
        const QChart* chart =
            testing::FindControl<QChartView>(window.form(), u"SpeedVersusSizeChart"_s)->chart();
        const QColor paper = chart->backgroundBrush().color();
        QVERIFY(Contrast(chart->titleBrush().color(), paper) >= kReadable);
        for (const QAbstractAxis* axis : chart->axes()) {
            QVERIFY(Contrast(axis->labelsBrush().color(), paper) >= kReadable);
        }
    }

    void theComparedLinesStayReadable() {
        THelperForm helper;
        // The first pair of names is equal and the second differs in its last digit, so the two
        // steps below bring up both kinds of mark.
        helper.fill(ListComparison{
            {"Move_KRT_SSE2_1", "Move_MVN_IA32_2"}, {"Move_KRT_SSE2_1", "Move_MVN_IA32_3"}, {}});
        // The colours are measured after each step, because the second step moves the mark away
        // from the first line.
        for (int compared = 0; compared < 2; ++compared) {
            helper.compareNextLine();
            for (const QTextEdit* box : helper.findChildren<QTextEdit*>()) {
                const QColor paper = box->palette().color(QPalette::Base);
                for (QTextBlock line = box->document()->begin(); line.isValid(); line = line.next()) {
                    QTextCursor cursor(line);
                    // charFormat() describes the character before the cursor, so one place past
                    // the start reads the line's first character, which stands for the whole line.
                    cursor.setPosition(line.position() + 1);
                    const QBrush ink = cursor.charFormat().foreground();
                    // Without a brush of its own the text is drawn in the palette's Text. The
                    // colour of an empty brush is black, and taking that would report a fault
                    // where white is shown.
                    const QColor colour =
                        ink.style() == Qt::NoBrush ? box->palette().color(QPalette::Text) : ink.color();
                    QVERIFY2(Contrast(colour, paper) >= kReadable, qPrintable(box->objectName()));
                }
            }
        }
    }
};

}  // namespace tallyforge

QTEST_MAIN(tallyforge::TestDarkPalette)
#include "dark_palette_test.moc"
