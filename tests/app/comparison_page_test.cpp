// SPDX-License-Identifier: MIT
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <optional>
#include <string>

#include "app/comparison_page.h"
#include "app/main_form.h"
#include "app/qt_text.h"
#include "core/provenance.h"
#include "core/text.h"
#include "window_test_support.h"

using namespace Qt::StringLiterals;

namespace tallyforge {

// The Comparison page over the Move rounds of tests/data/compare: 1.4 loaded as the result
// folder, 1.3 chosen as the earlier round.
class TestComparisonPage : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once, before the first init(), so the sealing is in place before a window
    // of this class exists.
    void initTestCase() { testing::SealTestWorld(); }
    void init();
    // Runs after each test, also after one that a failed check ended early, so no grid, prompt or
    // typed band carries over to the next.
    void cleanup() { m_window.reset(); }

    void choosingTheEarlierRoundShowsWhatChanged();
    void loadingTheRoundAgainLeavesTheComparisonOutOfDate();
    void anEarlierRoundThatFailsToLoadIsNamedAndShowsNothing();
    void theNoiseBandComesFromTheSettingsAndGoesBackThere();

private:
    // The window on `settings`, the later round entered as the result folder.
    void openLaterRound(const std::string& settings = {});
    // The search goes by type alone and the result is used without a check, so the form must hold
    // a ComparisonPage among its children.
    ComparisonPage& page() const { return *m_window->form().findChild<ComparisonPage*>(); }
    // The prompt's answer is set before the click because click() sends its signal at once: the
    // folder has to be waiting when the page asks for it, and the tests read the grids as soon as
    // this returns.
    void compareWith(const std::string& folder) {
        m_window->prompts.nextFolder = ToQString(folder);
        page().compareWithEarlierRoundButton->click();
    }
    // Reads what the model gives, not what is painted, so the page need not be on screen. An
    // invalid index yields an empty string, which is how the tests recognise a grid without rows.
    QString cell(const QString& grid, int row, int col) const {
        return testing::FindControl<QTableView>(m_window->form(), grid)
            ->model()
            ->index(row, col)
            .data()
            .toString();
    }
    QLabel& drift() const { return *testing::FindControl<QLabel>(m_window->form(), u"DriftWarningLabel"_s); }

    // Optional so that a test can drop the window init() opened and build another with different
    // settings.
    std::optional<testing::MainFormHarness> m_window;
};

void TestComparisonPage::init() {
    openLaterRound();
}

void TestComparisonPage::openLaterRound(const std::string& settings) {
    // The old window is destroyed before the new one is built, so the two never exist side by
    // side.
    m_window.reset();
    m_window.emplace();
    m_window->start(settings);
    // The round is copied into the harness's own folder before that path is entered: the form
    // finds the files there, and what it saves does not land in the test data.
    m_window->folder.copyFrom(testing::TestData("compare/move_new"));
    m_window->form().enterFolder(ToQString(m_window->folder.path()));
}

// Penryn, the largest change first: MVN 2000 to 2600 (+30%, rank 2 to 1), the RTL function
// 1200 to 1320 (+10%, beyond the band of 2%), KRT 2400 to 2424 (+1%, "~"); the winner of
// Penryn went from KRT to MVN.
void TestComparisonPage::choosingTheEarlierRoundShowsWhatChanged() {
    compareWith(testing::TestData("compare/move_old"));
    // Checked first, so that a folder that failed to load shows up as its error message and not as
    // a puzzling wrong cell further down.
    QCOMPARE(m_window->prompts.errors, QStringList());
    const QString changes = u"ComparisonStringGrid"_s;
    QCOMPARE(cell(changes, 0, 0), u"Penryn"_s);
    // The cells run from column 0: name, verdict, then rank, speed and ratio to the RTL function
    // for the earlier round and again for the later one, and last the change in percent. For MVN
    // 2000 / 1200 = 1.67 and 2600 / 1320 = 1.97; for KRT 2400 / 1200 = 2.00 and 2424 / 1320 =
    // 1.84. KRT is faster than before yet its ratio falls, because the RTL function gained more.
    const struct {
        int row;
        QStringList cells;
    } rows[] = {
        {3,
         {u"Move_MVN_IA32_1"_s, u"improved"_s, u"2"_s, u"2000"_s, u"1.67"_s, u"1"_s, u"2600"_s, u"1.97"_s,
          u"30.00"_s}},
        {5,
         {u"Move_KRT_IA32_1"_s, u"~"_s, u"1"_s, u"2400"_s, u"2.00"_s, u"2"_s, u"2424"_s, u"1.84"_s,
          u"1.00"_s}},
    };
    for (const auto& [row, cells] : rows) {
        for (int col = 0; col < cells.size(); ++col) {
            QCOMPARE(cell(changes, row, col), cells[col]);
        }
    }
    // isVisibleTo() asks whether the label would show if the page did, so the answer does not
    // depend on which tab is in front.
    QVERIFY(drift().isVisibleTo(&page()));
    // The drift is the RTL function's own change: (1320 - 1200) / 1200 = 10.00%.
    QVERIFY2(drift().text().contains(u"Penryn by 10.00%"_s), qPrintable(drift().text()));
    const QString winners = u"ComparisonWinnersStringGrid"_s;
    QCOMPARE(cell(winners, 0, 0), u"Penryn"_s);
    QCOMPARE(cell(winners, 0, 1), u"Move_KRT_IA32_1"_s);
    QCOMPARE(cell(winners, 0, 2), u"Move_MVN_IA32_1"_s);
    // KRT led the earlier round with 2400 against 2000, MVN leads the later one with 2600 against
    // 2424, so the last column reports a changed winner.
    QCOMPARE(cell(winners, 0, 3), u"yes"_s);
    QCOMPARE(page().outOfDateReason(), QString());
}

void TestComparisonPage::loadingTheRoundAgainLeavesTheComparisonOutOfDate() {
    compareWith(testing::TestData("compare/move_old"));
    // No file has changed since the comparison; loading alone is enough to put it out of date.
    testing::FindControl<QPushButton>(m_window->form(), u"LoadAllButton"_s)->click();
    QCOMPARE(page().outOfDateReason(),
             u"Out of date: The folder was loaded again after these were computed."_s);
    QVERIFY(!IsCurrent(m_window->form().workspace(), Result::Comparison));
    // Still shown, greyed, until compared again.
    QCOMPARE(cell(u"ComparisonStringGrid"_s, 0, 0), u"Penryn"_s);
}

void TestComparisonPage::anEarlierRoundThatFailsToLoadIsNamedAndShowsNothing() {
    // This comparison succeeds and fills the grids, so the empty cells checked below prove that
    // the failed one cleared them.
    compareWith(testing::TestData("compare/move_old"));
    const std::string missing = m_window->folder.path() + "/round 1.2";
    compareWith(missing);
    // The whole list is compared: the good folder must have added no error and the missing one
    // exactly one.
    QCOMPARE(m_window->prompts.errors,
             QStringList({u"Folder "_s + ToQString(missing) + u" does not exist."_s}));
    QCOMPARE(cell(u"ComparisonStringGrid"_s, 0, 0), QString());
    QCOMPARE(cell(u"ComparisonWinnersStringGrid"_s, 0, 0), QString());
    QVERIFY(!drift().isVisibleTo(&page()));
    QCOMPARE(page().outOfDateReason(), QString());
}

// A band of 35% takes in MVN's change of +30%; the band typed in is kept when the window closes.
void TestComparisonPage::theNoiseBandComesFromTheSettingsAndGoesBackThere() {
    openLaterRound("[Settings]\nComparisonNoiseBand=35\n");
    QCOMPARE(page().noiseBandBox->value(), 35.0);
    compareWith(testing::TestData("compare/move_old"));
    // MVN stays in the row it has under the narrower band: the band alters the verdict, not the
    // order.
    QCOMPARE(cell(u"ComparisonStringGrid"_s, 3, 0), u"Move_MVN_IA32_1"_s);
    QCOMPARE(cell(u"ComparisonStringGrid"_s, 3, 1), u"~"_s);

    page().noiseBandBox->setValue(2.5);
    // The settings file is read only after this, since closing is what writes the band; a refused
    // close fails here.
    QVERIFY(m_window->form().close());
    const std::string settings = testing::ReadFile(m_window->folder.path() + "/Tallyforge.Ini");
    QVERIFY2(Contains(settings, "ComparisonNoiseBand=2.5"), settings.c_str());
}

}  // namespace tallyforge

QTEST_MAIN(tallyforge::TestComparisonPage)
#include "comparison_page_test.moc"
