// SPDX-License-Identifier: MIT
// What the main window shows of the state of the work: the out-of-date bars, tables that fit
// their content, the status bar's summary and the messages that tell the whole story.
#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolTip>

#include <filesystem>
#include <functional>
#include <optional>

#include "app/command_progress.h"
#include "app/main_form.h"
#include "app/pages.h"
#include "app/qt_text.h"
#include "core/provenance.h"
#include "window_test_support.h"

using namespace Qt::StringLiterals;

namespace tallyforge {

using testing::RadioItem;

namespace {

// Drives the main window through its buttons on a copy of the example challenge and checks what it
// then says about its results. A test usually opens the example, clicks commands, changes
// something and reads the bars, captions, status line or recorded boxes. The window's boxes go to
// RecordingPrompts, so nothing waits for a user and the texts can be compared. The constants here
// are tab positions in PageControl1 and have to follow the order of the tabs.
constexpr int kPenrynPage = 0;
constexpr int kBlendedSizePenalty = 7;
constexpr int kWinners = 8;
constexpr int kFunctionSizes = 9;
constexpr int kSpeedVersusSize = 10;

}  // namespace

// Each test row gets its own harness from init(), with a new folder, new recorded prompts and a
// new window, so lists such as prompts.errors start empty. The helpers read the current harness
// and work only between init() and cleanup().
class TestWindowState : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { testing::SealTestWorld(); }
    void init() {
        m_window.emplace();
        m_window->start();
    }
    void cleanup() { m_window.reset(); }

    void theBarSaysWhyAndItsButtonComputesAgain_data();
    void theBarSaysWhyAndItsButtonComputesAgain();
    void doneCaptionsResetWhenTheirResultsAreNoLongerShown();
    void columnsFitTheExampleAndTheLastOneStretches();
    void aClippedCellShowsItsTextAsATooltip();
    void theStatusBarShowsTheWholeStageAndOneSummaryPerCommand();
    void doAllWhosePageFailsSaysTheWorkbookWasWritten();
    void theCloseQuestionNamesOnlyWhatWouldBeLost();

private:
    template <typename T = QAbstractButton>
    T* control(const QString& name) const {
        return testing::FindControl<T>(m_window->form(), name);
    }
    void click(const QString& name) { QTest::mouseClick(control(name), Qt::LeftButton); }
    QTabWidget& pages() const { return *control<QTabWidget>(u"PageControl1"_s); }
    // A tab holds its page, or a stack with it (the Winners page and the way in of a first run).
    WorkspacePage& page(int index) const {
        // Takes the tab itself when it is a page and otherwise searches below it, so callers can
        // use the tab position in both layouts.
        QWidget* tab = pages().widget(index);
        auto* page = qobject_cast<WorkspacePage*>(tab);
        return page != nullptr ? *page : *tab->findChild<WorkspacePage*>();
    }
    // The search starts at the page because the bars' buttons share one object name; a search from
    // the form could return another page's button.
    QPushButton& barButton(int index) const {
        return *page(index).findChild<QPushButton*>(u"CatchUpButton"_s);
    }
    // Enters the folder but loads nothing; the test clicks the command that does. The authors file
    // is pointed at the copy too.
    void openExample() {
        m_window->folder.copyExample();
        m_window->form().enterFolder(ToQString(m_window->folder.path()));
        m_window->form().workspace().settings.authorsFileName = m_window->folder.path() + "/Authors.Ini";
    }

    std::optional<testing::MainFormHarness> m_window;
};

// Each kind of change, made after Do All and the speed-versus-size table: the page whose results
// it leaves out of date says why in its bar, over greyed tables, and the bar's button brings
// them back.
void TestWindowState::theBarSaysWhyAndItsButtonComputesAgain_data() {
    // The number selects an entry of the list of changes in the test below, so rows and entries
    // have to be renumbered together. The page is the one expected to fall out of date, which need
    // not be where the change was made: row 4 edits a cell of the size-penalty table and looks at
    // the Winners page.
    QTest::addColumn<int>("change");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("button");
    QTest::newRow("folder loaded again")
        << 0 << kWinners << u"The folder was loaded again after these were computed"_s
        << u"Update: Get Winners"_s;
    QTest::newRow("penalty typed") << 1 << kBlendedSizePenalty
                                   << u"The penalty for size was changed after these were computed"_s
                                   << u"Update: Calculate"_s;
    QTest::newRow("other radio items")
        << 2 << kSpeedVersusSize << u"Other radio items are chosen than these were computed for"_s
        << u"Update: CalculateSpeed Versus Size"_s;
    QTest::newRow("speed-versus-size cell edited")
        << 3 << kSpeedVersusSize
        << u"A cell of the table was edited after the rest of the page was computed with it"_s
        << u"Update: CalculateSpeed Versus Size"_s;
    QTest::newRow("size-penalised cell edited")
        << 4 << kWinners << u"A cell of the size-penalised ranking was edited after these were computed"_s
        << u"Update: Get Winners"_s;
    QTest::newRow("single file loaded")
        << 5 << kPenrynPage
        << u"A single file was loaded into this table after its speed-up over RTL was worked out"_s
        << u"Update: Get Winners"_s;
    QTest::newRow("another folder") << 6 << kWinners << u"Another folder was chosen after these were loaded"_s
                                    << u"Update: Load All"_s;
}

// Computes everything first and checks that no page is out of date, so the reason found later can
// only come from the one change made in between. Then it checks the bar, clicks its button and
// expects the page to be up to date again.
void TestWindowState::theBarSaysWhyAndItsButtonComputesAgain() {
    QFETCH(int, change);
    QFETCH(int, page);
    QFETCH(QString, reason);
    QFETCH(QString, button);
    openExample();
    click(u"DoAllButton"_s);
    click(u"CalculateSpeedVersusSizeTableButton"_s);
    QCOMPARE(m_window->prompts.errors, QStringList());
    for (int index = 0; index < pages().count(); ++index) {
        // The fetched column named page hides the method of that name, hence this-> here and
        // below.
        QCOMPARE(this->page(index).outOfDateReason(), QString());
    }

    // Declared outside the list because the bar's button loads from this folder after the change
    // itself has returned.
    testing::TempFolder other;
    // In the order of the numbers in the data rows, 0 to 6. Building the list changes nothing; one
    // entry is called below.
    const std::vector<std::function<void()>> changes{
        [this] { click(u"LoadAllButton"_s); },
        [this] { QTest::keyClicks(control<QLineEdit>(u"PenaltyForSizeLabeledEdit"_s), u"0"_s); },
        [this] { RadioItem(*control<QGroupBox>(u"InstructionsetRadioGroup"_s), u"SSE2"_s)->click(); },
        [this] {
            QAbstractItemModel* model = control<QTableView>(u"StringGrid2"_s)->model();
            model->setData(model->index(0, 2), u"1"_s);
        },
        [this] {
            QAbstractItemModel* model = control<QTableView>(u"BlendedSizePenaltyStringGrid"_s)->model();
            model->setData(model->index(0, 7), u"1"_s);
        },
        [this] {
            // The file has to be set before the click, since the recorded chooser returns it at
            // once. The Penryn page is in front by then and is the one expected to fall out of
            // date.
            m_window->prompts.nextFile =
                ToQString(m_window->folder.path() + "/Move_1.3_Benchmark_Penryn.txt");
            pages().setCurrentIndex(kPenrynPage);
            click(u"LoadFileButton"_s);
        },
        [this, &other] {
            other.copyExample();
            m_window->form().enterFolder(ToQString(other.path()));
        },
    };
    changes[static_cast<size_t>(change)]();

    QCOMPARE(this->page(page).outOfDateReason(), u"Out of date: "_s + reason + u"."_s);
    QCOMPARE(pages().tabBar()->tabToolTip(page), u"Out of date: "_s + reason + u"."_s);
    // Mnemonics are left out of the comparison, so the bar's button may choose its letter freely.
    QCOMPARE(barButton(page).text().remove(u'&'), button);
    if (page != kPenrynPage) {
        const QTableView* view = this->page(page).findChild<QTableView*>();
        // Greyed means that the active text colour equals the disabled one. The Penryn page is not
        // asked for this.
        QCOMPARE(view->palette().color(QPalette::Active, QPalette::Text),
                 view->palette().color(QPalette::Disabled, QPalette::Text));
    }
    QTest::mouseClick(&barButton(page), Qt::LeftButton);
    QCOMPARE(m_window->prompts.errors, QStringList());
    if (change != 6) {  // another folder is loaded by the button, then computed by the next one
        QCOMPARE(this->page(page).outOfDateReason(), QString());
        const QTableView* view = this->page(page).findChild<QTableView*>();
        // The tab widget's colour serves as the ordinary one, so the table must have lost its
        // grey.
        QCOMPARE(view->palette().color(QPalette::Active, QPalette::Text),
                 pages().palette().color(QPalette::Active, QPalette::Text));
    }
}

// "Done" says the analysis is shown; other radio items, or another load, reset it.
void TestWindowState::doneCaptionsResetWhenTheirResultsAreNoLongerShown() {
    openExample();
    click(u"LoadAndDoButton"_s);
    QCOMPARE(control(u"LoadAndDoButton"_s)->text(), u"Done"_s);
    RadioItem(*control<QGroupBox>(u"AuthorRadioGroup"_s), u"KRT"_s)->click();
    QCOMPARE(control(u"LoadAndDoButton"_s)->text(), kLoadAndCalculateSpeedVersusSizeCaption);
    RadioItem(*control<QGroupBox>(u"AuthorRadioGroup"_s), u"All"_s)->click();
    // Nothing was computed again in between: going back to the items the result was computed for
    // is enough to bring the caption back.
    QCOMPARE(control(u"LoadAndDoButton"_s)->text(), u"Done"_s);

    click(u"LoadAndRunButton"_s);
    QCOMPARE(control(u"LoadAndRunButton"_s)->text(), u"Done"_s);
    // A load resets the caption of the other analysis too, though no radio item changed.
    click(u"LoadAllButton"_s);
    QCOMPARE(control(u"LoadAndRunButton"_s)->text(), kLoadAndFindFunctionsToRemoveCaption);
}

// At the designed size no shown cell of the example is clipped, the last column reaches the
// table's right edge, and headings over numbers stand at the right as the numbers do.
void TestWindowState::columnsFitTheExampleAndTheLastOneStretches() {
    openExample();
    click(u"DoAllButton"_s);
    click(u"LoadAndDoButton"_s);
    click(u"LoadAndRunButton"_s);
    QCOMPARE(m_window->prompts.errors, QStringList());
    // Widths are judged only at this size; in a larger window a column too narrow at the designed
    // size could pass.
    QCOMPARE(m_window->form().size(), QSize(947, 626));
    for (int index = 0; index < pages().count(); ++index) {
        // The page is brought to the front so that its tables are laid out before they are
        // measured.
        pages().setCurrentIndex(index);
        for (QTableView* view : pages().widget(index)->findChildren<QTableView*>()) {
            const QString where = pages().tabText(index) + u" "_s + view->objectName();
            const int columns = view->model()->columnCount();
            // The number of rows in view. With row 11 at the lower edge, rowAt gives 11 and rows 0
            // to 11 are checked, 12 in all. When the rows end above the edge, rowAt gives -1 and
            // the sum is 0, which the loop below takes to mean the whole table.
            const int shownRows =
                std::min(view->model()->rowCount(), view->rowAt(view->viewport()->height()) + 1);
            for (int row = 0; row < (shownRows > 0 ? shownRows : view->model()->rowCount()); ++row) {
                for (int column = 0; column < columns; ++column) {
                    const QString text = view->model()->index(row, column).data().toString();
                    QVERIFY2(view->fontMetrics().horizontalAdvance(text) < view->columnWidth(column),
                             qPrintable(where + u": "_s + text));
                }
            }
            if (columns > 0) {
                // The right edge of the last column is its position plus its width: at 300 and 120
                // wide it ends at 420 and fills a viewport of up to 420 pixels.
                QVERIFY2(view->columnViewportPosition(columns - 1) + view->columnWidth(columns - 1) >=
                             view->viewport()->width(),
                         qPrintable(where));
            }
        }
    }
    pages().setCurrentIndex(kWinners);
    // Drops the vertical part of the alignment, so that only left and right are compared.
    const auto alignment = [this](const QString& label) {
        return control<QLabel>(label)->alignment() & Qt::AlignHorizontal_Mask;
    };
    QCOMPARE(alignment(u"PointsCol1Label"_s), Qt::AlignLeft);
    QCOMPARE(alignment(u"PointsCol4Label"_s), Qt::AlignRight);
    QCOMPARE(alignment(u"WinnersCol2Label"_s), Qt::AlignLeft);
}

void TestWindowState::aClippedCellShowsItsTextAsATooltip() {
    openExample();
    click(u"LoadAllButton"_s);
    pages().setCurrentIndex(kFunctionSizes);
    auto* view = control<QTableView>(u"FunctionSizesStringGrid"_s);
    const QString name = view->model()->index(0, 0).data().toString();
    // Sends the viewport the event that a resting mouse would cause over the middle of the cell in
    // row 0, and returns the tip then shown, or an empty text for none.
    const auto tipAt = [view](int column) {
        const QPoint place = view->visualRect(view->model()->index(0, column)).center();
        QHelpEvent event(QEvent::ToolTip, place, view->viewport()->mapToGlobal(place));
        QApplication::sendEvent(view->viewport(), &event);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // The unclipped case comes first, while no earlier tip can still be on the screen and be taken
    // for an answer.
    QCOMPARE(tipAt(0), QString());
    // At 20 pixels the name no longer fits, and the tip has to give it whole.
    view->setColumnWidth(0, 20);
    QCOMPARE(tipAt(0), name);
}

// While a command runs the status bar shows its stage whole; afterwards one line says what the
// command did and how many warnings it gave, whose text a click shows.
void TestWindowState::theStatusBarShowsTheWholeStageAndOneSummaryPerCommand() {
    TMainForm& form = m_window->form();
    const QString stage = u"Checking the function names of the tables against the function sizes file"_s;
    form.progress().showProgress(stage, 0, 0);
    QCOMPARE(form.statusSummary(), stage);
    // Ends the stage shown by hand before real commands report their own.
    form.progress().finish();

    openExample();
    std::filesystem::remove(m_window->folder.path() + "/Move_1.3_FunctionSizes.txt");
    // Assigning keeps the object in place; the window was given its address at the start and so
    // sees the new answers. The one yes is there for Do All, run without the sizes file.
    m_window->interaction = testing::ScriptedInteraction({true});
    click(u"DoAllButton"_s);
    const QString workbook = ToQString(m_window->folder.path() + "/MoveBenchmark13.xls");
    QCOMPARE(form.statusSummary(), u"Workbook written to "_s + workbook + u"; 1 warning"_s);
    // Keeps the text up to the second colon: "Out of date" and the reason, without the details
    // that may follow.
    QCOMPARE(pages().tabBar()->tabToolTip(kFunctionSizes).section(u":"_s, 0, 1),
             u"Out of date: The function sizes are the template's placeholders"_s);
    QCOMPARE(barButton(kFunctionSizes).text().remove(u'&'), u"Update: Load All"_s);

    auto* summary = control<QLabel>(u"StatusSummary"_s);
    m_window->prompts.informations.clear();
    // Stands for a click on the link in the label, whose position in the text would be hard to
    // hit.
    emit summary->linkActivated(u"warnings"_s);
    QCOMPARE(m_window->prompts.informations.size(), 1);
    QVERIFY(m_window->prompts.informations[0].startsWith(u"Warnings: The sizes in "_s));

    // Without a result folder the load fails, which gives one error box. The status line repeats
    // its text without the last character.
    m_window->form().workspace().settings.resultFolder.clear();
    click(u"LoadAllButton"_s);
    QCOMPARE(m_window->prompts.errors.size(), 1);
    QString error = m_window->prompts.errors[0];
    QCOMPARE(form.statusSummary(), error.chopped(1));
}

void TestWindowState::doAllWhosePageFailsSaysTheWorkbookWasWritten() {
    openExample();
    m_window->form().workspace().settings.alsoWriteWebPage = true;
    // A directory under the page's name keeps the page from being written, while the workbook,
    // which has another name, still can be.
    std::filesystem::create_directory(m_window->folder.path() + "/MoveBenchmark13.html");
    click(u"DoAllButton"_s);
    const QString workbook = ToQString(m_window->folder.path() + "/MoveBenchmark13.xls");
    QVERIFY(std::filesystem::exists(FromQString(workbook)));
    QCOMPARE(m_window->prompts.errors.size(), 1);
    const QString opening =
        u"Workbook written to "_s + workbook + u"; the page could not be written: Cannot write the report"_s;
    // The box and the status line are compared only as far as the opening, because the rest of the
    // message gives the cause.
    QVERIFY2(m_window->prompts.errors[0].startsWith(opening), qPrintable(m_window->prompts.errors[0]));
    QVERIFY(m_window->form().statusSummary().startsWith(opening));
}

// The question names only the analyses the window holds; a page written since keeps them.
void TestWindowState::theCloseQuestionNamesOnlyWhatWouldBeLost() {
    openExample();
    click(u"CalculateButton"_s);
    m_window->prompts.answer = false;
    // The recorded answer is no, so close() returns false and the same window can be used for the
    // next steps.
    QVERIFY(!m_window->form().close());
    QCOMPARE(
        m_window->prompts.questions,
        QStringList{u"Close: The weights are not kept anywhere: closing loses them. Close all the same?"_s});
    click(u"LoadAndRunButton"_s);
    QVERIFY(!m_window->form().close());
    // The earlier question is still in the list, so the last one is read. It names both analyses,
    // the new one first.
    QCOMPARE(
        m_window->prompts.questions.last(),
        u"Close: The functions to remove and the weights are not kept anywhere: closing loses them. Close "
        u"all the same?"_s);

    // The weights were out of date when the page was written, which left them out.
    m_window->prompts.questions.clear();
    click(u"CreateReportButton"_s);
    QCOMPARE(m_window->prompts.errors, QStringList());
    // The functions to remove are on the written page and drop out of the question. The table
    // computed after it and the weights remain.
    click(u"LoadAndDoButton"_s);
    QVERIFY(!m_window->form().close());
    QCOMPARE(m_window->prompts.questions,
             QStringList{u"Close: The speed-versus-size table and the weights are not kept anywhere: closing "
                         u"loses them. Close all the same?"_s});
}

}  // namespace tallyforge

QTEST_MAIN(tallyforge::TestWindowState)
#include "window_state_test.moc"
