// SPDX-License-Identifier: MIT
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>
#include <QtCharts/QChartView>

#include <QCheckBox>
#include <QDialog>
#include <QKeySequence>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTabBar>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "app/command_progress.h"
#include "app/options_form.h"
#include "core/output_lock.h"
#include "core/provenance.h"
#include "generated_challenge.h"
#include "loading/load_all.h"
#include "support/page_data_block.h"

#include "app/main_form.h"
#include "app/qt_text.h"
#include "chart_files.h"
#include "core/text.h"
#include "core/workspace_json.h"
#include "window_test_support.h"

using namespace Qt::StringLiterals;

namespace tallyforge {

using testing::RadioItem;
using testing::SourcePath;

class TestMainForm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startsWithItsPagesAndTheChainsFirstStepsOnly();
    void loadAllWithoutFolderFailsAndDisablesGetWinners();
    void loadAllSaysFirstWhatIsWrongWithTheFolder();
    void anErrorBoxShowsWhereUnderTheMessage();
    void loadAllFillsTheTablesAndEnablesTheScoring();
    void theListCheckAsksOnlyWhenTheNamesDiffer();
    void labelsStandOverTheirColumns();
    void headingEdgesResizeColumnsAndRowNumbersShow();
    void pageButtonsRunTheirStepAndEnableTheNext();
    void bottomGetWinnersShowsTheWinnersPage();
    void doAllWritesTheWorkbookAndEnablesEveryButton();
    void doAllWritesThePageWhenTheOptionsAskAndCreateReportAddsTheAnalyses();
    void doAllWritesTheCsvFilesWhenTheOptionsAskAndSaysWhere();
    void loadFileOnAPageWithoutFileLoadsNothing();
    void loadFileLoadsIntoTheVisibleTargetPage();
    void loadFileLeavesTheSpeedUpOutOfDateUntilGetWinners();
    void editableControlsWriteBackIntoTheWorkspace();
    void loadAndDoFillsTheSpeedVersusSizePage();
    void speedVersusSizeFollowsTheRadioChoices();
    void speedVersusSizeLeavesTheChallengesPenaltyAndRanking();
    void aFailedAnalysisKeepsItsRunningCaption();
    void theChartSavesFromItsContextMenu();
    void loadAndRunFillsTheThreeLists();
    void weightsCalculateLoadsAndFillsTheSumsAndWeights();
    void closingWritesTheSettings();
    void closingStaysOpenWhenTheSettingsCannotBeWritten();
    void tablesCopyTheSelectionForASpreadsheet();
    void headingsFitOnOneLineWhereThePageHasRoom();
    void commandsShowTheWaitCursorWhileTheyRun();
    void aFailedCommandIsShownAndPaintedBeforeItsError();

    void noPointsOrWorkbookFromWinnersTheOptionsEmptied();
    void weightsLoadingAgainLeaveNoWorkbookToWrite();
    void editingTheSizePenalisedRankingLeavesNoWorkbookToWrite();
    void anotherFolderScoresAndWritesNothingUntilItIsLoaded();
    void loadFileOfANonResultFileChangesNothing();
    void everyEnabledButtonReadsOnlyCurrentResults();
    void pagesShowWhenTheirResultsAreOutOfDate();
    void placeholderSizesAreSaidOnEveryRunBeforeTheWrite();
    void withoutSizesFileOnlyTheTemplateIsAsked();
    void doAllShowsItsProgressAndKeepsHandlingEvents();
    void pagesShowAPictureOfThemselvesWhileACommandRuns();
    void aBusyWindowStartsNothingAndWritesTheLoadedFolder();
    void closingDuringACommandAsksAndClosesWhenItHasEnded();
    void theWindowWaitsForARunThatWritesToTheFolder();
    void fitsTheScreen();
    void closingAsksWhenAnalysesWouldBeLost();
    void pagesTurnWithTheKeyboardAlsoFromATable();
    void mnemonicsDifferOnEachPage();
    void tabFollowsTheScreen();
    void aFirstRunLeadsToAFolderAndTheNextToTheRecentOnes();
    void theOptionsButtonIsLabelledAndEveryPictureNamed();
    void theChartTakesFocusAndOpensItsMenuFromTheKeyboard();
    void tabEntersARadioGroupAtItsCheckedItem();

private:
    void loadExample();
    // Do All on the example; the workbook's path.
    std::string doAllOnExample();
    // "Create Spreadsheets" as a chain would call it, whatever its button: it fails on the
    // out-of-date result and leaves the workbook as it was.
    void expectNoWorkbookWritten(const std::string& workbook, const QString& outOfDate);
    void openExample();
    void addFunctionLike(const std::string& existing, const std::string& added, bool withSize);
    template <typename T = QAbstractButton>
    T* control(const QString& name) const {
        return testing::FindControl<T>(m_window->form(), name);
    }
    void click(const QString& name) { QTest::mouseClick(control(name), Qt::LeftButton); }
    // The window active, so that it takes the keys, on page `page`; null when it cannot be.
    QTabWidget* showActiveOnPage(int page) {
        auto* pages = control<QTabWidget>(u"PageControl1"_s);
        pages->setCurrentIndex(page);
        m_window->form().activateWindow();
        return QTest::qWaitForWindowActive(&m_window->form()) ? pages : nullptr;
    }
    QString cell(const QString& grid, int row, int col) const {
        return control<QTableView>(grid)->model()->index(row, col).data().toString();
    }

    // Holds a value only while a test runs: init builds the harness in place and cleanup resets
    // it. The helpers use it without a check, so they may be called only from inside a test.
    std::optional<testing::MainFormHarness> m_window;
};

void TestMainForm::initTestCase() {
    // Runs once and before the first init, so it takes effect before any window is made.
    testing::SealTestWorld();
}

void TestMainForm::init() {
    m_window.emplace();
    // Starting is a step of its own, so a test can start the same harness again with other
    // settings, as closingStaysOpenWhenTheSettingsCannotBeWritten does through startWith.
    m_window->start();
}

namespace {

// The place %1 takes the result together with its verb, so singular and plural both read well:
// "the winners are" or "the blended ranking is", followed by "out of date or missing".
const QString kWorkbookNotWritten =
    u"The workbook was not written: %1 out of date or missing. Run \"Do All\", or "
    u"\"Load All\" and \"Get Winners\", first."_s;

// What each button of the window reads, as the user would judge it. Those that read nothing
// load the folder first, or are not commands over the results.
const std::map<QString, std::vector<Result>> kButtonReads{
    {u"ChooseFolderButton"_s, {}},
    {u"CalcWinnerButton"_s, {Result::Tables}},
    {u"CreateSpreadsheetsButton"_s,
     {Result::Tables, Result::Blended, Result::BlendedSizePenalty, Result::Winners, Result::Points}},
    {u"CreateReportButton"_s,
     {Result::Tables, Result::Blended, Result::BlendedSizePenalty, Result::Winners, Result::Points}},
    {u"CalculateBlendedButton"_s, {Result::Tables}},
    {u"CalculateBlendedSizePenaltyButton"_s, {Result::Tables, Result::Blended}},
    {u"GetWinnersButton"_s, {Result::Tables, Result::Blended, Result::BlendedSizePenalty}},
    {u"GivePointsButton"_s, {Result::Tables, Result::Blended, Result::Winners}},
    {u"CalculateSpeedVersusSizeTableButton"_s, {Result::Tables, Result::Blended}},
    {u"RunButton"_s, {Result::Tables, Result::Blended, Result::BlendedSizePenalty, Result::Winners}},
    {u"LoadFileButton"_s, {}},
    {u"LoadAllButton"_s, {}},
    {u"DoAllButton"_s, {}},
    {u"CloseBitBtn"_s, {}},
    {u"SpeedButton1"_s, {}},
    {u"AboutSpeedButton"_s, {}},
    {u"LoadAndDoButton"_s, {}},
    {u"LoadAndRunButton"_s, {}},
    {u"CalculateButton"_s, {}},
    {u"CompareWithButton"_s, {}},
    {u"CatchUpButton"_s, {}},  // clicks one of those above while it is enabled
};

// Page indexes of the tab bar.
constexpr int kWinners = 8;
constexpr int kSpeedVersusSize = 10;
constexpr int kFunctionsToRemove = 11;
constexpr int kSubBenchWeight = 12;
constexpr int kComparison = 13;

bool MarkedOutOfDate(const QTabWidget& pages, int page) {
    // Only the tab's tooltip is read, not its caption or colour, and only its beginning, so any
    // text may follow. A tab without a tooltip gives an empty string and counts as not marked.
    return pages.tabBar()->tabToolTip(page).startsWith(u"Out of date"_s);
}

}  // namespace

void TestMainForm::cleanup() {
    m_window.reset();
}

// A copy of the example challenge, opened as the result folder with its authors file.
void TestMainForm::openExample() {
    m_window->folder.copyExample();
    m_window->form().enterFolder(ToQString(m_window->folder.path()));
    m_window->form().workspace().settings.authorsFileName = m_window->folder.path() + "/Authors.Ini";
}

// Every result file of the opened example gets a row `added` like that of `existing`, just
// before it, and the sizes file a line for it when `withSize`.
void TestMainForm::addFunctionLike(const std::string& existing, const std::string& added, bool withSize) {
    for (const auto& entry : std::filesystem::directory_iterator(m_window->folder.path())) {
        const std::string name = entry.path().filename().string();
        // The name decides what a file is. Others in the folder, such as Authors.Ini, are left
        // alone, and the sizes file is changed only when withSize is set, which is how a test
        // makes the two lists of names differ.
        const bool isResultFile = name.find("Benchmark") != std::string::npos;
        if (!isResultFile && !(withSize && name.find("FunctionSizes") != std::string::npos)) {
            continue;
        }
        std::string text = testing::ReadFile(entry.path().string());
        // The search includes the line break before the name and the tab after it, so
        // Move_KRT_SSE2_3 cannot match a longer name such as Move_KRT_SSE2_30. Adding 1 steps over
        // the line break to the row's first character. The row must exist and must not be the
        // first line of the file.
        const size_t line = text.find("\n" + existing + "\t") + 1;
        // The copy includes the row's own line break: for a row starting at 10 with its line break
        // at 29, the length is 29 + 1 - 10 = 20.
        const std::string copy = text.substr(line, text.find('\n', line) + 1 - line);
        // Only the name in front is exchanged, so the figures and the line ending are those of the
        // existing row. Inserting at the row's start puts the new row ahead of it.
        text.insert(line, added + copy.substr(existing.size()));
        m_window->folder.write(name, text);
    }
}

// The example opened, then "Load All".
void TestMainForm::loadExample() {
    openExample();
    click(u"LoadAllButton"_s);
    // A failed QCOMPARE leaves only the function it stands in. The calling test would go on after
    // a failure here, so look at this message first when several appear.
    QCOMPARE(m_window->prompts.errors, QStringList());
}

void TestMainForm::startsWithItsPagesAndTheChainsFirstStepsOnly() {
    QCOMPARE(m_window->form().size(), QSize(947, 626));
    QCOMPARE(m_window->form().windowTitle(),
             u"Brenvik Tallyforge 2008 version 1.3.0  -  no directory selected"_s);
    QList<int> iconSizes;
    for (const QSize& size : m_window->form().windowIcon().availableSizes()) {
        QCOMPARE(size.width(), size.height());
        iconSizes.append(size.width());
    }
    std::sort(iconSizes.begin(), iconSizes.end());
    QCOMPARE(iconSizes, QList<int>({16, 22, 24, 32, 48, 64, 128, 256}));
    auto* pages = control<QTabWidget>(u"PageControl1"_s);
    QStringList captions;
    for (int page = 0; page < pages->count(); ++page) {
        captions.append(pages->tabText(page));
    }
    QCOMPARE(captions, QStringList({u"Penryn"_s, u"Northwood"_s, u"Yonah"_s, u"Conroe"_s, u"Phenom"_s,
                                    u"AMD 64 X2"_s, u"Blended"_s, u"Blended Size Penalty"_s, u"Winners"_s,
                                    u"Function Sizes"_s, u"Speed Versus Size"_s, u"Functions To Remove"_s,
                                    u"SubBenchWeight"_s, u"Comparison"_s}));
    QCOMPARE(pages->currentIndex(), 8);

    const QStringList disabled{
        u"CalcWinnerButton"_s,       u"CreateSpreadsheetsButton"_s,          u"CreateReportButton"_s,
        u"CalculateBlendedButton"_s, u"CalculateBlendedSizePenaltyButton"_s, u"GetWinnersButton"_s,
        u"GivePointsButton"_s};
    const QStringList enabled{u"SpeedButton1"_s,   u"AboutSpeedButton"_s, u"LoadFileButton"_s,
                              u"LoadAllButton"_s,  u"DoAllButton"_s,      u"CloseBitBtn"_s,
                              u"CalculateButton"_s};
    for (const QString& name : disabled) {
        QVERIFY2(!control(name)->isEnabled(), qPrintable(name));
    }
    for (const QString& name : enabled) {
        QVERIFY2(control(name)->isEnabled(), qPrintable(name));
    }
    QCOMPARE(
        control(u"DoAllButton"_s)->toolTip(),
        u"Do all : Open all files, calculate winners, give points and save results in Excel spreasheet"_s);
}

void TestMainForm::loadAllWithoutFolderFailsAndDisablesGetWinners() {
    // Marks the tables as computed without loading anything, and refresh brings the buttons in
    // line. The button is therefore enabled before the click, so finding it disabled afterwards
    // shows that the failed load did it.
    MarkComputed(m_window->form().workspace(), Result::Tables);
    m_window->form().refresh();
    QVERIFY(control(u"CalcWinnerButton"_s)->isEnabled());

    click(u"LoadAllButton"_s);

    QCOMPARE(m_window->prompts.errors,
             QStringList({u"No file path selected - please go to options and select one."_s}));
    QVERIFY(!control(u"CalcWinnerButton"_s)->isEnabled());
}

// A folder that has gone, or holds no result file, is said before anything else: no template
// question, no file written, and nothing of the folder loaded before stays on screen.
void TestMainForm::loadAllSaysFirstWhatIsWrongWithTheFolder() {
    loadExample();
    const std::string folder = m_window->folder.path();
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().find("Benchmark") != std::string::npos) {
            std::filesystem::remove(entry.path());
        }
    }
    const auto entries = [&folder] {
        return std::distance(std::filesystem::directory_iterator(folder),
                             std::filesystem::directory_iterator());
    };
    const auto entriesBefore = entries();
    click(u"LoadAllButton"_s);
    QCOMPARE(m_window->prompts.errors,
             QStringList({u"No result files found in "_s + ToQString(folder) + u"."_s}));
    QVERIFY(m_window->interaction.questions().empty());
    QCOMPARE(entries(), entriesBefore);
    QCOMPARE(cell(u"PenrynStringGrid"_s, 0, 0), QString());
    QCOMPARE(control<QLineEdit>(u"PenrynCPUTypeLabeledEdit"_s)->text(), QString());
    QVERIFY(!control(u"CalcWinnerButton"_s)->isEnabled());

    std::filesystem::remove_all(folder);
    m_window->prompts.errors.clear();
    click(u"LoadAllButton"_s);
    QCOMPARE(m_window->prompts.errors,
             QStringList({u"Folder "_s + ToQString(folder) + u" does not exist."_s}));
    QVERIFY(m_window->interaction.questions().empty());
    QVERIFY(!std::filesystem::exists(folder));
}

void TestMainForm::anErrorBoxShowsWhereUnderTheMessage() {
    openExample();
    const std::string penryn = m_window->folder.path() + "/Move_1.3_Benchmark_Penryn.txt";
    std::string text = testing::ReadFile(penryn);
    text.replace(text.find("\t5594\r\n"), 6, "\tnan\r\n");
    m_window->folder.write("Move_1.3_Benchmark_Penryn.txt", text);
    click(u"LoadAllButton"_s);
    // The box shows the message, an empty line and then the place, which names both the table and
    // the function. The figure 5594 belongs to Move_KRT_SSSE3_1, the first row of the Penryn
    // table, so that is the function to be named.
    QCOMPARE(
        m_window->prompts.errors,
        QStringList({u"'nan' is not a valid integer value.\n\ntable Penryn, function Move_KRT_SSSE3_1"_s}));
}

void TestMainForm::loadAllFillsTheTablesAndEnablesTheScoring() {
    loadExample();

    for (const QString& name : {u"CalculateBlendedButton"_s, u"CalcWinnerButton"_s}) {
        QVERIFY2(control(name)->isEnabled(), qPrintable(name));
    }
    // Both rankings are emptied: the size penalty waits for the blended ranking.
    QVERIFY(!control(u"CalculateBlendedSizePenaltyButton"_s)->isEnabled());
    QVERIFY(!control(u"GetWinnersButton"_s)->isEnabled());
    QCOMPARE(cell(u"PenrynStringGrid"_s, 0, 0), u"Move_KRT_SSSE3_1"_s);
    QCOMPARE(cell(u"PenrynStringGrid"_s, 0, 5), u"5594"_s);
    QCOMPARE(control<QTableView>(u"PenrynStringGrid"_s)->columnWidth(0), 160);
    QCOMPARE(control<QLabel>(u"PenrynCol2Label"_s)->text(), u"Align"_s);
    QCOMPARE(control<QLineEdit>(u"PenrynCPUTypeLabeledEdit"_s)->text(),
             u"Intel(R) Core(TM)2 Duo CPU E8400 @ 3.00GHz"_s);
    QVERIFY(!control<QLineEdit>(u"PenrynSpeedUpOverRTLLabeledEdit"_s)->text().isEmpty());
    QCOMPARE(cell(u"FunctionSizesStringGrid"_s, 0, 0),
             ToQString(m_window->form().workspace().functionSizes.name(0)));
    QCOMPARE(control<QLineEdit>(u"PenaltyForSizeLabeledEdit"_s)->text(), u"2"_s);
    QCOMPARE(control<QLineEdit>(u"ChallengeNameEdit"_s)->text(), u"Move"_s);
    QCOMPARE(control<QLineEdit>(u"ChallengeVersionNumberEdit"_s)->text(), u"1.3"_s);
}

// Names that differ only in letter case are different names, also for the list check: the
// check stays silent while the sizes file lists every name, and asks once when it does not.
void TestMainForm::theListCheckAsksOnlyWhenTheNamesDiffer() {
    openExample();
    // The new name differs from an existing one only in letter case. As the sizes file gets a line
    // for it too, both lists hold the same names and there is nothing to ask.
    addFunctionLike("Move_KRT_SSE2_3", "move_krt_sse2_3", true);
    click(u"LoadAllButton"_s);
    QCOMPARE(m_window->prompts.errors, QStringList());
    QVERIFY(m_window->interaction.questions().empty());

    // Two names alike but for their case, both left out of the sizes file, have to be reported
    // separately. Each is inserted right before Move_KRT_SSE2_3, so the files list the lower-case
    // one first, while the expected lines start with the capital, which comes first in byte order.
    addFunctionLike("Move_KRT_SSE2_3", "move_new_sse2_1", false);
    addFunctionLike("Move_KRT_SSE2_3", "Move_NEW_SSE2_1", false);
    // A new script begins with empty records, so the counts below concern this load only. Its one
    // answer is yes, which is what leads to the comparison being shown.
    m_window->interaction = testing::ScriptedInteraction({true});
    click(u"LoadAllButton"_s);
    QCOMPARE(m_window->interaction.questions().size(), size_t{1});
    QCOMPARE(m_window->interaction.questions()[0].text,
             std::string("Functionsize file is incorrect - show helper form?"));
    QCOMPARE(m_window->interaction.comparisons().size(), size_t{1});
    QCOMPARE(m_window->interaction.comparisons()[0].lines,
             (std::vector<std::string>{"Move_NEW_SSE2_1\tMissing", "move_new_sse2_1\tMissing"}));
}

// Each heading follows its column's place, also as the columns change width and the view
// scrolls; the view's own header is hidden.
void TestMainForm::labelsStandOverTheirColumns() {
    loadExample();
    control<QTabWidget>(u"PageControl1"_s)->setCurrentIndex(0);
    auto* view = control<QTableView>(u"PenrynStringGrid"_s);
    QVERIFY(view->horizontalHeader()->isHidden());
    // Both lambdas return a horizontal position on the screen. A label and the table's viewport
    // have different parents, so their own coordinates could not be compared.
    const auto columnLeft = [view](int column) {
        return view->viewport()->mapToGlobal(QPoint(view->columnViewportPosition(column), 0)).x();
    };
    const auto labelLeft = [this](int column) {
        // Labels are numbered from 1 and the view's columns from 0, so column 3 belongs to
        // PenrynCol4Label.
        return control<QLabel>(u"PenrynCol%1Label"_s.arg(column + 1))->mapToGlobal(QPoint(0, 0)).x();
    };
    // The page has just been turned to and its layout may still be settling, so this first
    // comparison is repeated until it holds or times out.
    QTRY_COMPARE(labelLeft(3), columnLeft(3));

    // One very wide column makes the table wider than its viewport, which gives the view a range
    // to scroll. The check after it waits until that range covers the 300 pixels scrolled next.
    view->setColumnWidth(1, 900);
    QCOMPARE(labelLeft(2), columnLeft(2));
    QTRY_VERIFY(view->horizontalScrollBar()->maximum() >= 300);
    view->horizontalScrollBar()->setValue(300);
    QCOMPARE(labelLeft(5), columnLeft(5));
    // A heading scrolled out must move left with its column and not stop at the table's edge. With
    // column 0 at 160 pixels, column 1 starts at 160 - 300 = -140.
    QVERIFY(labelLeft(1) < view->viewport()->mapToGlobal(QPoint(0, 0)).x());
    QCOMPARE(control<QLabel>(u"PenrynCol1Label"_s)->text(), u"Function Name"_s);
}

void TestMainForm::headingEdgesResizeColumnsAndRowNumbersShow() {
    loadExample();
    control<QTabWidget>(u"PageControl1"_s)->setCurrentIndex(0);
    auto* view = control<QTableView>(u"PenrynStringGrid"_s);
    QVERIFY(view->verticalHeader()->isVisible());
    // The strip that takes the dragging is the labels' parent widget, so it is found by way of one
    // of them.
    QWidget* strip = control<QLabel>(u"PenrynCol1Label"_s)->parentWidget();
    // Turns a horizontal position in the table's viewport into a point of the heading strip, going
    // through screen coordinates because the two widgets do not share an origin.
    const auto stripPoint = [view, strip](int viewportX) {
        return strip->mapFromGlobal(view->viewport()->mapToGlobal(QPoint(viewportX, 0))) + QPoint(0, 3);
    };
    QTRY_VERIFY(strip->isVisible());
    // The right edge of column 0 is its left position plus its width; this is the border that is
    // dragged.
    const QPoint edge = stripPoint(view->columnViewportPosition(0) + view->columnWidth(0));

    // A drag needs the press, the move and the release as separate events. Moving 40 pixels to the
    // right widens the column from 160 to 200.
    QTest::mousePress(strip, Qt::LeftButton, {}, edge);
    QTest::mouseMove(strip, edge + QPoint(40, 0));
    QTest::mouseRelease(strip, Qt::LeftButton, {}, edge + QPoint(40, 0));
    QCOMPARE(view->columnWidth(0), 200);

    // A command that sets no other width keeps the dragged one.
    click(u"CalculateBlendedButton"_s);
    QCOMPARE(view->columnWidth(0), 200);
}

// Each page's button runs its own step of the chain, which enables the next step's button.
void TestMainForm::pageButtonsRunTheirStepAndEnableTheNext() {
    loadExample();

    // The steps have to be clicked in this order: the blended ranking, the size-penalised ranking,
    // the winners, the points. Each reads what the ones before it computed, and its button is
    // disabled until then.
    click(u"CalculateBlendedButton"_s);
    QCOMPARE(cell(u"BlendedStringGrid"_s, 1, 0), u"Move_KRT_SSE2_3"_s);
    // The step fills only its own ranking. The size-penalised one stays empty, which is why Get
    // Winners is still disabled.
    QCOMPARE(cell(u"BlendedSizePenaltyStringGrid"_s, 1, 0), QString());
    QVERIFY(!control(u"GetWinnersButton"_s)->isEnabled());

    click(u"CalculateBlendedSizePenaltyButton"_s);
    QCOMPARE(cell(u"BlendedSizePenaltyStringGrid"_s, 1, 0), u"Move_YV_SSE2_2"_s);
    QVERIFY(control(u"GetWinnersButton"_s)->isEnabled());
    QVERIFY(!control(u"GivePointsButton"_s)->isEnabled());

    click(u"GetWinnersButton"_s);
    QCOMPARE(cell(u"WinnersStringGrid"_s, 0, 1), u"Move_KRT_SSSE3_1"_s);
    // The Winners page's Get Winners picks the winners only. Points are a step of their own here,
    // unlike with the bottom bar's button, which the next test clicks.
    QCOMPARE(cell(u"PointsStringGrid"_s, 0, 0), QString());
    QVERIFY(control(u"GivePointsButton"_s)->isEnabled());
    // The workbook and the report both read the points, so the winners alone are not enough.
    QVERIFY(!control(u"CreateSpreadsheetsButton"_s)->isEnabled());
    QVERIFY(!control(u"CreateReportButton"_s)->isEnabled());

    click(u"GivePointsButton"_s);
    QCOMPARE(cell(u"PointsStringGrid"_s, 0, 0), u"Karin Trevelyan"_s);
    QVERIFY(control(u"CreateSpreadsheetsButton"_s)->isEnabled());
    QVERIFY(control(u"CreateReportButton"_s)->isEnabled());
    QCOMPARE(m_window->prompts.errors, QStringList());
}

void TestMainForm::bottomGetWinnersShowsTheWinnersPage() {
    loadExample();
    auto* pages = control<QTabWidget>(u"PageControl1"_s);
    // The window opens on the Winners page, so another page is chosen first. Ending on page 8 then
    // shows that the command turned to it.
    pages->setCurrentIndex(0);

    click(u"CalcWinnerButton"_s);

    QCOMPARE(m_window->prompts.errors, QStringList());
    QCOMPARE(pages->currentIndex(), 8);
    QVERIFY(!cell(u"WinnersStringGrid"_s, 0, 1).isEmpty());
    // One click runs the whole chain: the points are there although no ranking or points button
    // was clicked.
    QVERIFY(!cell(u"PointsStringGrid"_s, 0, 0).isEmpty());
    QVERIFY(control(u"CreateSpreadsheetsButton"_s)->isEnabled());
}

void TestMainForm::doAllWritesTheWorkbookAndEnablesEveryButton() {
    openExample();

    click(u"DoAllButton"_s);

    QCOMPARE(m_window->prompts.errors, QStringList());
    // The name is made of the challenge's name, "Benchmark" and the version without its point:
    // Move and 1.3 give MoveBenchmark13.xls.
    const std::string workbook = m_window->folder.path() + "/MoveBenchmark13.xls";
    QVERIFY(std::filesystem::exists(workbook));
    QCOMPARE(m_window->prompts.informations,
             QStringList({u"Create Spreadsheets: Workbook written to "_s + ToQString(workbook)}));
    // Nothing is left out here, so radio buttons and the tables' corner buttons have to be enabled
    // as well.
    for (QAbstractButton* button : m_window->form().findChildren<QAbstractButton*>()) {
        QVERIFY2(button->isEnabled(), qPrintable(button->objectName()));
    }
    QVERIFY(!cell(u"PointsStringGrid"_s, 0, 3).isEmpty());
}

void TestMainForm::doAllWritesThePageWhenTheOptionsAskAndCreateReportAddsTheAnalyses() {
    openExample();
    const std::string page = m_window->folder.path() + "/MoveBenchmark13.html";
    click(u"DoAllButton"_s);
    QVERIFY(!std::filesystem::exists(page));

    m_window->form().workspace().settings.alsoWriteWebPage = true;
    m_window->prompts.informations.clear();
    click(u"DoAllButton"_s);
    QCOMPARE(m_window->prompts.errors, QStringList());
    QCOMPARE(m_window->prompts.informations.size(), 2);
    QCOMPARE(m_window->prompts.informations[1], u"Create Report: Report written to "_s + ToQString(page));
    const std::string written = testing::DataBlock(testing::ReadFile(page));
    QVERIFY(written.find("\"id\":\"winners\"") != std::string::npos);
    QVERIFY(written.find("\"id\":\"speed-versus-size\"") == std::string::npos);

    click(u"LoadAndDoButton"_s);
    click(u"CreateReportButton"_s);
    QCOMPARE(m_window->prompts.errors, QStringList());
    QVERIFY(testing::DataBlock(testing::ReadFile(page)).find("\"id\":\"speed-versus-size\"") !=
            std::string::npos);
}

void TestMainForm::doAllWritesTheCsvFilesWhenTheOptionsAskAndSaysWhere() {
    openExample();
    const QString folder = ToQString(m_window->folder.path() + "/MoveBenchmark13 CSV");
    m_window->form().workspace().settings.alsoWriteCsv = true;

    click(u"DoAllButton"_s);

    QCOMPARE(m_window->prompts.errors, QStringList());
    QVERIFY(std::filesystem::exists(FromQString(folder + u"/Winners.csv"_s)));
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 9);
    const QString workbook = ToQString(m_window->folder.path() + "/MoveBenchmark13.xls");
    QCOMPARE(m_window->prompts.informations,
             QStringList({u"Create Spreadsheets: Workbook written to "_s + workbook,
                          u"Do All: CSV files written to "_s + folder}));
    QCOMPARE(m_window->form().statusSummary(),
             u"Workbook written to "_s + workbook + u"; CSV files written to "_s + folder);
}

void TestMainForm::loadFileOnAPageWithoutFileLoadsNothing() {
    // A file is ready for the chooser, so an empty result cannot come from a chooser that returned
    // nothing. The empty list of chooser folders below shows that it was not even opened.
    m_window->prompts.nextFile = ToQString(SourcePath("examples/Move/Move_1.3_Benchmark_Penryn.txt"));
    // Page 6 is Blended, whose ranking is computed and not read from a file.
    control<QTabWidget>(u"PageControl1"_s)->setCurrentIndex(6);

    click(u"LoadFileButton"_s);

    QCOMPARE(m_window->prompts.informations, QStringList({u"Load File: Nothing to load for this page"_s}));
    QCOMPARE(m_window->prompts.chooserFolders, QStringList());
    // An emptied table still has one row, so a count of 1 means that nothing was loaded. Tests for
    // a filled table therefore ask for more than 1.
    QCOMPARE(m_window->form().workspace().targets[kPenryn].table.rowCount(), 1);
}

void TestMainForm::loadFileLoadsIntoTheVisibleTargetPage() {
    // The file is for Conroe but the visible page is Penryn. The page decides where the rows go,
    // so Penryn gets them and the Conroe table stays empty.
    m_window->prompts.nextFile = ToQString(SourcePath("examples/Move/Move_1.3_Benchmark_Conroe.txt"));
    control<QTabWidget>(u"PageControl1"_s)->setCurrentIndex(0);

    click(u"LoadFileButton"_s);

    // The dialog starts in the result folder, none here.
    QCOMPARE(m_window->prompts.chooserFolders, QStringList({QString()}));
    QCOMPARE(m_window->prompts.errors, QStringList());
    QCOMPARE(control<QLineEdit>(u"PenrynCPUTypeLabeledEdit"_s)->text(),
             u"Intel(R) Core(TM)2 CPU 6600 @ 2.40GHz"_s);
    QVERIFY(control<QTableView>(u"PenrynStringGrid"_s)->model()->rowCount() > 1);
    QVERIFY(m_window->form().workspace().targets[kConroe].table.cell(0, 0).empty());
    // A single file loaded this way leaves the challenge's version blank, whereas Load All fills
    // it in.
    QCOMPARE(control<QLineEdit>(u"ChallengeVersionNumberEdit"_s)->text(), QString());
}

// A file loaded into the Penryn page leaves its speed-up field's text, worked out from the table
// before: the page is marked and no workbook is written until "Get Winners" works it out again,
// also after every page's own step has run.
void TestMainForm::loadFileLeavesTheSpeedUpOutOfDateUntilGetWinners() {
    const std::string workbook = doAllOnExample();
    auto* pages = control<QTabWidget>(u"PageControl1"_s);
    auto* speedUp = control<QLineEdit>(u"PenrynSpeedUpOverRTLLabeledEdit"_s);
    QCOMPARE(speedUp->text(), u"2.26"_s);
    std::string penryn = testing::ReadFile(SourcePath("examples/Move/Move_1.3_Benchmark_Penryn.txt"));
    const std::string rtlRow = "Move_RTL_IA32\t\t590\t835\t1047\t";
    penryn.replace(penryn.find(rtlRow + "2472"), rtlRow.size() + 4, rtlRow + "4944");
    testing::TempFolder other;
    m_window->prompts.nextFile = ToQString(other.write("Move_1.3_Benchmark_Penryn.txt", penryn));
    pages->setCurrentIndex(kPenryn);
    click(u"LoadFileButton"_s);

    QCOMPARE(speedUp->text(), u"2.26"_s);
    QVERIFY(MarkedOutOfDate(*pages, kPenryn));
    QVERIFY(!MarkedOutOfDate(*pages, kNorthwood));
    TMainForm& form = m_window->form();
    form.calculateBlended();
    form.calculateBlendedSizePenalty();
    form.getWinners();
    form.givePointsFromAuthorsFile();
    QVERIFY(!control(u"CreateSpreadsheetsButton"_s)->isEnabled());
    QVERIFY(!control(u"CreateReportButton"_s)->isEnabled());
    expectNoWorkbookWritten(workbook, u"the speed-up over RTL of Penryn is"_s);

    m_window->prompts.errors.clear();
    click(u"CalcWinnerButton"_s);
    QCOMPARE(speedUp->text(), u"1.13"_s);
    QVERIFY(!MarkedOutOfDate(*pages, kPenryn));
    QVERIFY(control(u"CreateSpreadsheetsButton"_s)->isEnabled());
    QCOMPARE(m_window->prompts.errors, QStringList());
}

void TestMainForm::editableControlsWriteBackIntoTheWorkspace() {
    auto* penalty = control<QLineEdit>(u"PenaltyForSizeLabeledEdit"_s);
    QVERIFY(!penalty->isReadOnly());
    QVERIFY(control<QLineEdit>(u"ChallengeNameEdit"_s)->isReadOnly());
    // The field is empty before anything is loaded, so the typed text is the whole value.
    QTest::keyClicks(penalty, u"25"_s);
    QCOMPARE(m_window->form().workspace().rankings.penaltyForSize, std::string("25"));
    QTest::keyClicks(control<QLineEdit>(u"AMD64X2CPUTypeLabeledEdit"_s), u"Athlon"_s);
    QCOMPARE(m_window->form().workspace().targets[kAmd64X2].cpuType, std::string("Athlon"));

    // Only these three grids let the user edit cells.
    Workspace& workspace = m_window->form().workspace();
    // Each row pairs a grid with the table it shows and says whether the user may edit it. The
    // pointers lead into the window's own workspace, so an edit made through the grid can be seen
    // there.
    const struct {
        QString grid;
        const Table* table;
        bool editable;
    } grids[] = {{u"BlendedSizePenaltyStringGrid"_s, &workspace.rankings.blendedSizePenalty, true},
                 {u"StringGrid2"_s, &workspace.analyses.speedVersusSize, true},
                 {u"FunctionsToRemoveStringGrid"_s, &workspace.analyses.functionsToRemove, true},
                 {u"BlendedStringGrid"_s, &workspace.rankings.blended, false},
                 {u"FunctionsToKeepStringGrid"_s, &workspace.analyses.functionsToKeep, false}};
    for (const auto& grid : grids) {
        QAbstractItemModel* model = control<QTableView>(grid.grid)->model();
        // For a read-only grid both comparisons expect false: the model has to refuse the edit,
        // and the table must not hold the text. For an editable grid both expect true.
        QCOMPARE(model->setData(model->index(0, 0), u"edited"_s), grid.editable);
        QCOMPARE(grid.table->cell(0, 0) == "edited", grid.editable);
    }
    QCOMPARE(control<QTableView>(u"StringGrid2"_s)->selectionBehavior(), QAbstractItemView::SelectRows);
}

void TestMainForm::loadAndDoFillsTheSpeedVersusSizePage() {
    openExample();

    click(u"LoadAndDoButton"_s);

    QCOMPARE(m_window->prompts.errors, QStringList());
    auto* grid = control<QTableView>(u"StringGrid2"_s);
    // One row for each size penalty from 0 to 25 makes 26 rows, and row 2 is the one for penalty
    // 2.
    QCOMPARE(grid->model()->rowCount(), 26);
    QCOMPARE(grid->model()->columnCount(), 5);
    const QStringList row2{cell(u"StringGrid2"_s, 2, 0), cell(u"StringGrid2"_s, 2, 1),
                           cell(u"StringGrid2"_s, 2, 2), cell(u"StringGrid2"_s, 2, 3),
                           cell(u"StringGrid2"_s, 2, 4)};
    QCOMPARE(row2, QStringList({u"2"_s, u"Move_IA32_GHX_1"_s, u"114"_s, u"3874"_s, u"98"_s}));
    QCOMPARE(grid->columnWidth(1), 150);
    auto* summary = control<QTextEdit>(u"RichEdit1"_s);
    // Neighbouring penalties with the same winner are joined into one range, so 26 rows become
    // four lines. The relative speed is a percentage of the first winner's speed, rounded: 3874 of
    // 3966 is 97.7 and shows as 98, and 3247 of 3966 is 81.9 and shows as 82.
    QCOMPARE(summary->toPlainText(),
             u"SizePenalty\tWinnerFunction\tSize\tSpeed\tRelativeSpeed\n"
             u"0-1\tMove_KRT_IA32_4\t164\t3966\t100\n"
             u"2-10\tMove_IA32_GHX_1\t114\t3874\t98\n"
             u"11-24\tMove_NQD_IA32_1\t98\t3711\t94\n"
             u"25-25\tMove_Pas_TWF_1\t79\t3247\t82"_s);
    // All five columns show in the box as the window opens.
    const QList<QTextOption::Tab> tabs = summary->document()->lastBlock().blockFormat().tabPositions();
    // Five columns need four tab stops between them.
    QCOMPARE(tabs.size(), 4);
    control<QTabWidget>(u"PageControl1"_s)->setCurrentIndex(10);
    QTRY_VERIFY(summary->isVisible());
    // The last column starts at the last tab stop, and its widest text to fit is the heading
    // "RelativeSpeed". The stop plus that text's width has to stay within the box, or the column
    // would be cut off or wrapped.
    QVERIFY(tabs.back().position + summary->fontMetrics().horizontalAdvance(u"RelativeSpeed"_s) <
            summary->viewport()->width());
    // This page's own field shows the last penalty tried, 25, while the challenge's penalty of 2
    // is left alone.
    QCOMPARE(control<QLineEdit>(u"PenaltyForSizeLabeledEdit2"_s)->text(), u"25"_s);
    QCOMPARE(control<QLineEdit>(u"PenaltyForSizeLabeledEdit"_s)->text(), u"2"_s);
    QCOMPARE(control(u"LoadAndDoButton"_s)->text(), u"Done"_s);
    QCOMPARE(control(u"CalculateSpeedVersusSizeTableButton"_s)->text(), u"Done"_s);
    // The command leaves the tables and both rankings current, and these are what Get Winners
    // reads.
    QVERIFY(control(u"GetWinnersButton"_s)->isEnabled());

    auto* chart = control<QChartView>(u"SpeedVersusSizeChart"_s);
    QCOMPARE(chart->chart()->series().size(), 8);  // the speed and the size of four runs
    QCOMPARE(chart->chart()->series().constFirst()->name(), u"Move_KRT_IA32_4"_s);
}

namespace {

// Looks through the actions attached to the widget itself and compares the whole text. qFatal ends
// the program when nothing matches, so the result is not null and callers use it without a check.
QAction* ContextMenuAction(const QWidget& view, const QString& text) {
    for (QAction* action : view.actions()) {
        if (action->text() == text) {
            return action;
        }
    }
    qFatal("no context menu entry %s", qPrintable(text));
}

}  // namespace

void TestMainForm::speedVersusSizeFollowsTheRadioChoices() {
    const auto* instructionSets = control<QGroupBox>(u"InstructionsetRadioGroup"_s);
    const auto* authors = control<QGroupBox>(u"AuthorRadioGroup"_s);
    QCOMPARE(instructionSets->findChildren<QAbstractButton*>().size(), 7);
    QCOMPARE(authors->findChildren<QAbstractButton*>().size(), 10);
    QVERIFY(RadioItem(*instructionSets, u"IA32"_s)->isChecked());
    QVERIFY(RadioItem(*authors, u"All"_s)->isChecked());
    loadExample();
    click(u"CalcWinnerButton"_s);

    RadioItem(*instructionSets, u"Pas"_s)->click();
    RadioItem(*authors, u"TWF"_s)->click();
    click(u"CalculateSpeedVersusSizeTableButton"_s);

    QCOMPARE(m_window->prompts.errors, QStringList());
    QCOMPARE(
        control<QTextEdit>(u"RichEdit1"_s)->toPlainText(),
        u"SizePenalty\tWinnerFunction\tSize\tSpeed\tRelativeSpeed\n0-0\tMove_Pas_TWF_1\t79\t3247\t100"_s);
    QCOMPARE(control<QTableView>(u"StringGrid2"_s)->model()->rowCount(), 1);
    QCOMPARE(control<QChartView>(u"SpeedVersusSizeChart"_s)->chart()->series().size(), 2);
    QCOMPARE(control(u"CalculateSpeedVersusSizeTableButton"_s)->text(), u"Done"_s);
    QCOMPARE(control(u"LoadAndDoButton"_s)->text(), u"Load Data A&nd Calculate"_s);

    // The page shows the table of the items it was calculated for, and says so when others
    // are chosen.
    const auto* pages = control<QTabWidget>(u"PageControl1"_s);
    QVERIFY(!MarkedOutOfDate(*pages, kSpeedVersusSize));
    RadioItem(*authors, u"KRT"_s)->click();
    QVERIFY(MarkedOutOfDate(*pages, kSpeedVersusSize));
    RadioItem(*authors, u"TWF"_s)->click();
    QVERIFY(!MarkedOutOfDate(*pages, kSpeedVersusSize));
}

// SSE2:KRT on the example tries penalties up to 14; the challenge's penalty is 2.
void TestMainForm::speedVersusSizeLeavesTheChallengesPenaltyAndRanking() {
    loadExample();
    click(u"CalcWinnerButton"_s);
    // The text is a picture of the workspace after scoring. If it is still equal later, the
    // analysis has changed nothing that the JSON holds.
    const std::string scored = WorkspaceToJson(m_window->form().workspace(), std::nullopt);
    // Kept to show below that Get Winners still picks the same function after an analysis that
    // tried other penalties.
    const QString ia32SizePenaltyWinner = cell(u"WinnersStringGrid"_s, 6, 1);
    QVERIFY(!ia32SizePenaltyWinner.isEmpty());

    RadioItem(*control<QGroupBox>(u"InstructionsetRadioGroup"_s), u"SSE2"_s)->click();
    RadioItem(*control<QGroupBox>(u"AuthorRadioGroup"_s), u"KRT"_s)->click();
    // The first button calculates from the loaded tables and the second loads the folder again
    // first. Both have to leave the same scored state, so the same checks run after each.
    for (const QString& button : {u"CalculateSpeedVersusSizeTableButton"_s, u"LoadAndDoButton"_s}) {
        click(button);
        QCOMPARE(m_window->prompts.errors, QStringList());
        QCOMPARE(control<QLineEdit>(u"PenaltyForSizeLabeledEdit2"_s)->text(), u"14"_s);
        QCOMPARE(control<QLineEdit>(u"PenaltyForSizeLabeledEdit"_s)->text(), u"2"_s);
        QCOMPARE(WorkspaceToJson(m_window->form().workspace(), std::nullopt), scored);
        // The Winners page's Get Winners ranks nothing: it picks from the challenge's ranking.
        click(u"GetWinnersButton"_s);
        QCOMPARE(cell(u"WinnersStringGrid"_s, 6, 1), ia32SizePenaltyWinner);
        QCOMPARE(WorkspaceToJson(m_window->form().workspace(), std::nullopt), scored);
    }
}

// ... and keeps the tooltip naming its command, and its mnemonic.
void TestMainForm::aFailedAnalysisKeepsItsRunningCaption() {
    loadExample();
    click(u"CalculateBlendedButton"_s);
    RadioItem(*control<QGroupBox>(u"AuthorRadioGroup"_s), u"ZIV"_s)->click();  // no function in the example
    click(u"CalculateSpeedVersusSizeTableButton"_s);
    m_window->form().workspace().settings.resultFolder.clear();
    click(u"LoadAndDoButton"_s);
    click(u"LoadAndRunButton"_s);

    QCOMPARE(m_window->prompts.errors,
             QStringList({u"No function matches the chosen instruction set and author."_s,
                          u"No file path selected - please go to options and select one."_s,
                          u"No file path selected - please go to options and select one."_s}));
    for (const QString& name :
         {u"CalculateSpeedVersusSizeTableButton"_s, u"LoadAndDoButton"_s, u"LoadAndRunButton"_s}) {
        QCOMPARE(control(name)->text(), u"Running"_s);
    }
    QCOMPARE(control(u"LoadAndDoButton"_s)->toolTip(), u"Load Data And Calculate"_s);
    QCOMPARE(control(u"LoadAndDoButton"_s)->shortcut(), QKeySequence(u"Alt+N"_s));
    QCOMPARE(control(u"LoadAndRunButton"_s)->toolTip(), u"Load Data and Calculate"_s);
}

void TestMainForm::theChartSavesFromItsContextMenu() {
    openExample();
    click(u"LoadAndDoButton"_s);
    auto* chart = control<QChartView>(u"SpeedVersusSizeChart"_s);
    QCOMPARE(chart->contextMenuPolicy(), Qt::ActionsContextMenu);
    const std::string svg = m_window->folder.path() + "/chart.svg";
    m_window->prompts.nextFile = ToQString(svg);

    ContextMenuAction(*chart, u"Save Chart As..."_s)->trigger();

    QCOMPARE(m_window->prompts.chooserFolders, QStringList({ToQString(m_window->folder.path())}));
    QVERIFY(Contains(testing::ReadFile(svg), "Move_NQD_IA32_1"));
    const QString png = ToQString(m_window->folder.path() + "/chart.png");
    m_window->prompts.nextFile = png;
    ContextMenuAction(*chart, u"Save Chart As..."_s)->trigger();
    const QString unlike = testing::SvgDrawnUnlikeThePng(ToQString(svg), png);
    QVERIFY2(unlike.isEmpty(), qPrintable(unlike));

    m_window->prompts.nextFile = ToQString(m_window->folder.path() + "/missing/chart.png");
    ContextMenuAction(*chart, u"Save Chart As..."_s)->trigger();
    QCOMPARE(m_window->prompts.errors, QStringList({u"Unable to write to "_s + m_window->prompts.nextFile +
                                                    u": the folder does not exist."_s}));
}

namespace {

// Every result file of the folder lists `copy` once more, with the figures of `original`, and
// so does the function sizes file.
void AddCopyOfFunction(const std::string& folder, const std::string& original, const std::string& copy) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string path = entry.path().string();
        if (!Contains(path, "_Benchmark_") && !Contains(path, "_FunctionSizes")) {
            continue;
        }
        const std::string text = testing::ReadFile(path);
        // As in addFunctionLike, the line break and the tab around the name make it match as a
        // whole. The function must be listed below the first line.
        const size_t start = text.find("\n" + original + "\t") + 1;
        const std::string line = text.substr(start, text.find('\n', start) - start + 1);
        // The row goes to the end of the file, which therefore has to end with a line break.
        // Binary mode keeps the line ending copied with the row as it is. Everything after the
        // name is taken over, so both functions have equal figures.
        std::ofstream(path, std::ios::app | std::ios::binary) << copy << line.substr(original.size());
    }
}

}  // namespace

void TestMainForm::loadAndRunFillsTheThreeLists() {
    openExample();
    // The copy has to be in the files before the command runs, as the command loads them itself.
    AddCopyOfFunction(m_window->folder.path(), "Move_KRT_SSE2_3", "Move_KRT_SSE2_9");

    click(u"LoadAndRunButton"_s);

    QCOMPARE(m_window->prompts.errors, QStringList());
    QCOMPARE(control(u"LoadAndRunButton"_s)->text(), u"Done"_s);
    const auto column = [this](const QString& grid) {
        QStringList names;
        for (int row = 0; row < control<QTableView>(grid)->model()->rowCount(); ++row) {
            names.append(cell(grid, row, 0));
        }
        return names;
    };
    const QStringList keep = column(u"FunctionsToKeepStringGrid"_s);
    const QStringList candidates = column(u"FunctionsToRemoveStringGrid"_s);
    QVERIFY(keep.size() > 60);
    QVERIFY(keep.contains(u"Move_KRT_SSE2_3"_s));
    // With equal figures there is no need for both functions. The one listed earlier is kept, and
    // the copy at the end of the files becomes a candidate for removal.
    QVERIFY(!keep.contains(u"Move_KRT_SSE2_9"_s));
    QVERIFY2(candidates.contains(u"Move_KRT_SSE2_9"_s), qPrintable(candidates.join(u' ')));
    // The text box repeats the candidates of the grid, one on each line and in the same order.
    QCOMPARE(control<QTextEdit>(u"FunctionsToRemoveRichEdit"_s)->toPlainText(), candidates.join(u'\n'));
}

void TestMainForm::weightsCalculateLoadsAndFillsTheSumsAndWeights() {
    openExample();

    click(u"CalculateButton"_s);

    QCOMPARE(m_window->prompts.errors, QStringList());
    // Nothing was loaded before the click, so the filled Penryn table shows that the command loads
    // the folder on its own.
    QVERIFY(control<QTableView>(u"PenrynStringGrid"_s)->model()->rowCount() > 1);
    QStringList sums;
    QStringList weights;
    // Columns 1 to 3 are the sub-benchmarks, since column 0 holds the names. Row 7 has the sums
    // and row 8 the weights.
    for (int col = 1; col <= 3; ++col) {
        sums.append(cell(u"SubBenchWeightsStringGrid"_s, 7, col));
        weights.append(cell(u"SubBenchWeightsStringGrid"_s, 8, col));
    }
    QCOMPARE(cell(u"SubBenchWeightsStringGrid"_s, 0, 1), u"Subbench1"_s);
    QCOMPARE(cell(u"SubBenchWeightsStringGrid"_s, 6, 0), u"AMD 64"_s);
    QCOMPARE(sums, QStringList({u"4032"_s, u"6842"_s, u"10515"_s}));
    // The weights agree with each sum divided by the mean of the three: (4032 + 6842 + 10515) / 3
    // is about 7129.7, so 4032 gives 0.57, 6842 gives 0.96 and 10515 gives 1.47.
    QCOMPARE(weights, QStringList({u"0.57"_s, u"0.96"_s, u"1.47"_s}));
    // The rows of sums and weights are labelled where the others show their number.
    const QAbstractItemModel* grid = control<QTableView>(u"SubBenchWeightsStringGrid"_s)->model();
    const QStringList rowHeadings{grid->headerData(6, Qt::Vertical).toString(),
                                  grid->headerData(7, Qt::Vertical).toString(),
                                  grid->headerData(8, Qt::Vertical).toString()};
    // Row numbers are shown from 1, so row 6 reads "7".
    QCOMPARE(rowHeadings, QStringList({u"7"_s, u"Sum"_s, u"Weight"_s}));
}

void TestMainForm::closingWritesTheSettings() {
    m_window->form().workspace().settings.resultFolder = "/data/challenges/Move";

    QVERIFY(m_window->form().close());

    // The settings file lies in the test's own folder, and it must hold the folder set just before
    // closing.
    const std::string settings = testing::ReadFile(m_window->folder.path() + "/Tallyforge.Ini");
    QVERIFY(Contains(settings, "FilePathLabeledEditText=/data/challenges/Move"));
}

void TestMainForm::closingStaysOpenWhenTheSettingsCannotBeWritten() {
    const QString settingsPath = ToQString(m_window->folder.path()) + u"/missing/Tallyforge.Ini"_s;
    m_window->startWith(settingsPath);

    QVERIFY(!m_window->form().close());

    QVERIFY(m_window->form().isVisible());
    QCOMPARE(m_window->prompts.errors,
             QStringList({u"Unable to write to "_s + settingsPath + u": the folder does not exist."_s}));
}

namespace {

// The table's rows from `firstRow` to `lastRow` and columns from `firstCol` to `lastCol` as
// a spreadsheet pastes them.
QString TabSeparated(const Table& table, int firstRow, int lastRow, int firstCol, int lastCol) {
    QString text;
    for (int row = firstRow; row <= lastRow; ++row) {
        QStringList cells;
        for (int col = firstCol; col <= lastCol; ++col) {
            cells.append(ToQString(table.cell(col, row).str()));
        }
        text += cells.join(u'\t') + u'\n';
    }
    return text;
}

// Answers no to every question, and notes the cursor the program shows as it asks.
class CursorNotingInteraction : public Interaction {
public:
    bool askYesNo(Question, const std::string&, const std::string&) override {
        const QCursor* cursor = QApplication::overrideCursor();
        shapes.append(cursor ? cursor->shape() : Qt::BlankCursor);
        return false;
    }
    void showListComparison(const ListComparison&) override {}
    void showWarning(const std::string&) override {}

    QList<Qt::CursorShape> shapes;
};

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    // The widget does not own the counter, and the counter must exist for as long as paints are to
    // be counted. Qt takes a destroyed filter off the widget by itself.
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == QEvent::Paint ? 1 : 0;
        // Returning false passes the event on, so the widget still paints; true would swallow it.
        return false;
    }
    int count = 0;
};

}  // namespace

void TestMainForm::tablesCopyTheSelectionForASpreadsheet() {
    loadExample();
    control<QTabWidget>(u"PageControl1"_s)->setCurrentIndex(0);
    auto* view = control<QTableView>(u"PenrynStringGrid"_s);
    // The keys below go through the table's shortcuts, which need an active window and the focus
    // in the table. Both can take a moment, so the test waits for them.
    m_window->form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m_window->form()));
    view->setFocus();
    QTRY_VERIFY(view->hasFocus());
    const Table& penryn = m_window->form().workspace().targets[kPenryn].table;

    view->setCurrentIndex(view->model()->index(1, 0));
    // Rows 1 to 3 and columns 0 to 2, nine cells in all. ClearAndSelect drops whatever
    // setCurrentIndex had selected, so only this block is copied.
    view->selectionModel()->select(QItemSelection(view->model()->index(1, 0), view->model()->index(3, 2)),
                                   QItemSelectionModel::ClearAndSelect);
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), TabSeparated(penryn, 1, 3, 0, 2));

    QCOMPARE(view->contextMenuPolicy(), Qt::ActionsContextMenu);
    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    ContextMenuAction(*view, u"Copy"_s)->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(),
             TabSeparated(penryn, 0, penryn.rowCount() - 1, 0, penryn.colCount() - 1));

    // Ctrl+A had selected the whole table already. Clearing it first means that the full count
    // below can only come from the menu entry.
    view->clearSelection();
    ContextMenuAction(*view, u"Select All"_s)->trigger();
    QCOMPARE(view->selectionModel()->selectedIndexes().size(), penryn.rowCount() * penryn.colCount());
}

// The view is widened for a heading where the grid has room; the table keeps the widths that
// the workbook copies.
void TestMainForm::headingsFitOnOneLineWhereThePageHasRoom() {
    loadExample();
    click(u"CalculateBlendedButton"_s);
    click(u"CalculateBlendedSizePenaltyButton"_s);
    auto* pages = control<QTabWidget>(u"PageControl1"_s);
    // The text fits on one line when the label is at least as wide as the text drawn in the
    // label's own font.
    const auto onOneLine = [this](const QString& name) {
        const auto* label = control<QLabel>(name);
        return label->width() >= label->fontMetrics().horizontalAdvance(label->text());
    };
    const QStringList blendedSizePenalty{u"BlendedSizePenaltyCol7Label"_s, u"BlendedSizePenaltyCol3Label"_s,
                                         u"BlendedSizePenaltyCol10Label"_s};
    pages->setCurrentIndex(7);
    for (const QString& name : blendedSizePenalty) {
        // The columns get their widths once the page is laid out, so each heading is checked again
        // until it fits or the time is up.
        QTRY_VERIFY2(onOneLine(name), qPrintable(name));
    }
    QCOMPARE(control<QLabel>(u"BlendedSizePenaltyCol7Label"_s)->toolTip(), u"AMD 64 X2"_s);
    // Column 6 is the one under BlendedSizePenaltyCol7Label. The view may have widened it, but the
    // table's own width must still be 50.
    QCOMPARE(m_window->form().workspace().rankings.blendedSizePenalty.colWidth(6), 50);
    pages->setCurrentIndex(10);
    QTRY_VERIFY(onOneLine(u"StringGrid2Col2Label"_s));
}

void TestMainForm::commandsShowTheWaitCursorWhileTheyRun() {
    m_window->folder.copyExample();
    std::filesystem::remove(m_window->folder.path() + "/Move_1.3_FunctionSizes.txt");
    CursorNotingInteraction asking;
    TMainForm form(MainFormSetup{m_window->settingsPath(), &asking, &m_window->prompts});
    form.enterFolder(ToQString(m_window->folder.path()));

    form.loadAll();

    QVERIFY(!asking.shapes.isEmpty());
    QCOMPARE(asking.shapes, QList<Qt::CursorShape>(asking.shapes.size(), Qt::WaitCursor));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

// Whatever the failed command wrote shows behind its error box, not the tables before it.
void TestMainForm::aFailedCommandIsShownAndPaintedBeforeItsError() {
    loadExample();
    control<QTabWidget>(u"PageControl1"_s)->setCurrentIndex(0);
    auto* view = control<QTableView>(u"PenrynStringGrid"_s);
    QTRY_VERIFY(view->viewport()->isVisible());
    // Found before any target's file, after every target table was emptied.
    m_window->folder.write("Move_1.3_Benchmark_386.txt", "");
    // Handles the paints still waiting from loading and turning the page, so the counter starts
    // with those of the command alone.
    QApplication::processEvents();
    PaintCounter paints(*view->viewport());
    int paintsBeforeError = -1;
    int rowsBeforeError = -1;  // as the view shows them
    // Runs when the error is reported, so both values show the window at that moment and not after
    // the command. They start at -1, which would remain if no error came.
    m_window->prompts.onError = [&] {
        paintsBeforeError = paints.count;
        rowsBeforeError = view->verticalHeader()->count();
    };

    m_window->form().loadAll();

    QCOMPARE(m_window->prompts.errors.size(), 1);
    QVERIFY2(m_window->prompts.errors.front().startsWith(u"Unknown benchmark file found: "_s),
             qPrintable(m_window->prompts.errors.front()));
    // An emptied table has one row. The view already shows it, so it was brought up to date before
    // the error and no longer shows the rows loaded earlier.
    QCOMPARE(rowsBeforeError, 1);
    QVERIFY(paintsBeforeError > 0);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

// Closing the options empties the winners and points: no points are given from the emptied
// winners and no workbook without them replaces the one written before, not even when the
// command is called as a chain would call it.
void TestMainForm::noPointsOrWorkbookFromWinnersTheOptionsEmptied() {
    const std::string workbook = doAllOnExample();

    // Accepting the options counts as a change even though nothing was altered in them.
    m_window->form().optionsForm().done(QDialog::Accepted);

    QVERIFY(control(u"GetWinnersButton"_s)->isEnabled());
    for (const QString& name : {u"GivePointsButton"_s, u"CreateSpreadsheetsButton"_s, u"RunButton"_s}) {
        QVERIFY2(!control(name)->isEnabled(), qPrintable(name));
        // The button is disabled, so this click must have no effect; the empty points grid below
        // confirms it for Give Points.
        click(name);
    }
    QCOMPARE(cell(u"PointsStringGrid"_s, 0, 0), QString());
    expectNoWorkbookWritten(workbook, u"the winners are"_s);

    // Both rankings are still current, so the winners and the points are enough to allow the
    // workbook again.
    click(u"GetWinnersButton"_s);
    click(u"GivePointsButton"_s);
    QVERIFY(control(u"CreateSpreadsheetsButton"_s)->isEnabled());
}

// SubBenchWeight's "Calculate" loads the folder again, which empties both rankings.
void TestMainForm::weightsLoadingAgainLeaveNoWorkbookToWrite() {
    const std::string workbook = doAllOnExample();

    click(u"CalculateButton"_s);

    QVERIFY(!cell(u"SubBenchWeightsStringGrid"_s, 1, 1).isEmpty());
    QVERIFY(!control(u"CreateSpreadsheetsButton"_s)->isEnabled());
    // Several results are out of date here, but the message names the blended ranking, which comes
    // before the others in the chain.
    expectNoWorkbookWritten(workbook, u"the blended ranking is"_s);
}

// A cell the user edits in the size-penalised ranking is what Get Winners reads next: the
// winners and points computed before it are out of date until they are computed again.
void TestMainForm::editingTheSizePenalisedRankingLeavesNoWorkbookToWrite() {
    const std::string workbook = doAllOnExample();
    QAbstractItemModel* ranking = control<QTableView>(u"BlendedSizePenaltyStringGrid"_s)->model();

    // This goes through the grid's model, as an edit by the user does. It returns true because
    // this is one of the editable grids.
    QVERIFY(ranking->setData(ranking->index(1, 9), u"9999"_s));

    for (const QString& name : {u"GivePointsButton"_s, u"CreateSpreadsheetsButton"_s, u"RunButton"_s}) {
        QVERIFY2(!control(name)->isEnabled(), qPrintable(name));
    }
    QVERIFY(MarkedOutOfDate(*control<QTabWidget>(u"PageControl1"_s), kWinners));
    // The ranking itself counts as current after the edit, since it holds what the user wants. The
    // winners are the first result to be out of date, so they are the one named.
    expectNoWorkbookWritten(workbook, u"the winners are"_s);

    click(u"GetWinnersButton"_s);
    click(u"GivePointsButton"_s);
    QVERIFY(control(u"CreateSpreadsheetsButton"_s)->isEnabled());
}

// The caption names the new folder at once; the tables of the old one score and write nothing
// until the new folder is loaded.
void TestMainForm::anotherFolderScoresAndWritesNothingUntilItIsLoaded() {
    const std::string workbook = doAllOnExample();
    testing::TempFolder other;
    other.copyExample();

    TOptionsForm& options = m_window->form().optionsForm();
    auto* path = testing::FindControl<QLineEdit>(options, u"FilePathLabeledEdit"_s);
    // With the old path selected, the typed one replaces it and is not added to it.
    path->selectAll();
    QTest::keyClicks(path, ToQString(other.path()));
    options.done(QDialog::Accepted);

    QCOMPARE(m_window->form().windowTitle(),
             u"Brenvik Tallyforge 2008 version 1.3.0  -  "_s + ToQString(other.path()));
    for (const auto& [name, reads] : kButtonReads) {
        // Every button that reads a result reads the tables among others, so all of these are
        // disabled while the tables belong to the old folder.
        if (!reads.empty()) {
            QVERIFY2(!control(name)->isEnabled(), qPrintable(name));
        }
    }
    // Called directly, because the button is disabled. It must not raise an error of its own: the
    // helper on the next line expects its own message to be the only one.
    m_window->form().rankAndGivePoints();
    expectNoWorkbookWritten(workbook, u"the loaded tables are"_s);
    // The new folder must not get a workbook made from the old folder's figures either.
    QVERIFY(!std::filesystem::exists(other.path() + "/MoveBenchmark13.xls"));

    click(u"LoadAllButton"_s);
    click(u"CalcWinnerButton"_s);
    QVERIFY(control(u"CreateSpreadsheetsButton"_s)->isEnabled());
}

std::string TestMainForm::doAllOnExample() {
    openExample();
    click(u"DoAllButton"_s);
    // The path is put together here and not read from the window. Errors are not checked either,
    // so a caller that needs a written workbook finds out when it reads the file.
    return m_window->folder.path() + "/MoveBenchmark13.xls";
}

void TestMainForm::expectNoWorkbookWritten(const std::string& workbook, const QString& outOfDate) {
    // Read before the command, so that the comparison at the end shows whether the file was
    // touched. The workbook must already exist.
    const std::string written = testing::ReadFile(workbook);
    m_window->form().createSpreadsheets();
    // The list has to hold exactly this message, so no error may have been recorded earlier in the
    // test.
    QCOMPARE(m_window->prompts.errors, QStringList({kWorkbookNotWritten.arg(outOfDate)}));
    QCOMPARE(testing::ReadFile(workbook), written);
}

// A text file that is no result file fails naming it, and the challenge, its tables and the
// next workbook's name stay as they were.
void TestMainForm::loadFileOfANonResultFileChangesNothing() {
    const std::string workbook = doAllOnExample();
    // The line looks like one from a result file, so it is the name alone, without "Benchmark",
    // that makes the file unfit.
    const std::string notes = m_window->folder.write("notes.txt", "Move_New_SSE2_1\t1\r\n");
    const QString firstFunction = cell(u"PenrynStringGrid"_s, 0, 0);
    control<QTabWidget>(u"PageControl1"_s)->setCurrentIndex(0);
    m_window->prompts.nextFile = ToQString(notes);

    click(u"LoadFileButton"_s);

    QCOMPARE(m_window->prompts.errors,
             QStringList(
                 {ToQString(notes) + u" is not a result file: its name does not contain \"Benchmark\""_s}));
    QCOMPARE(control<QLineEdit>(u"ChallengeNameEdit"_s)->text(), u"Move"_s);
    QCOMPARE(cell(u"PenrynStringGrid"_s, 0, 0), firstFunction);
    QVERIFY(control(u"CreateSpreadsheetsButton"_s)->isEnabled());
    click(u"CreateSpreadsheetsButton"_s);
    // This would be the workbook's name if the challenge's name had been lost: an empty name in
    // place of Move gives Benchmark13.xls.
    QVERIFY(!std::filesystem::exists(m_window->folder.path() + "/Benchmark13.xls"));
    QVERIFY(std::filesystem::exists(workbook));
}

// After each kind of change, every button of every page and of the bottom bar is enabled
// exactly when what it reads is current.
void TestMainForm::everyEnabledButtonReadsOnlyCurrentResults() {
    testing::TempFolder other;
    other.copyExample();
    TOptionsForm& options = m_window->form().optionsForm();
    Workspace& workspace = m_window->form().workspace();
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"start", [] {}},
        {"Do All", [this] { openExample(), click(u"DoAllButton"_s); }},
        {"Load All", [this] { click(u"LoadAllButton"_s); }},
        {"the blended ranking", [this] { click(u"CalculateBlendedButton"_s); }},
        {"the Get Winners chain", [this] { click(u"CalcWinnerButton"_s); }},
        {"options closed", [&options] { options.done(QDialog::Accepted); }},
        {"winners again", [this] { click(u"GetWinnersButton"_s); }},
        {"Exclude RTL Function ticked",
         [&options] {
             testing::FindControl<QCheckBox>(options, u"ExcludeRTLFunctionCheckBox"_s)->setChecked(true);
         }},
        {"options closed again", [&options] { options.done(QDialog::Accepted); }},
        {"the Get Winners chain again", [this] { click(u"CalcWinnerButton"_s); }},
        {"penalty typed",
         [this] { QTest::keyClicks(control<QLineEdit>(u"PenaltyForSizeLabeledEdit"_s), u"0"_s); }},
        {"size penalty again", [this] { click(u"CalculateBlendedSizePenaltyButton"_s); }},
        {"an analysis", [this] { click(u"LoadAndRunButton"_s); }},
        {"another one", [this] { click(u"LoadAndDoButton"_s); }},
        {"a file loaded",
         [this] {
             control<QTabWidget>(u"PageControl1"_s)->setCurrentIndex(0);
             m_window->prompts.nextFile =
                 ToQString(SourcePath("examples/Move/Move_1.3_Benchmark_Conroe.txt"));
             click(u"LoadFileButton"_s);
         }},
        {"Load All again", [this] { click(u"LoadAllButton"_s); }},
        {"another folder", [this, &other] { m_window->form().enterFolder(ToQString(other.path())); }},
        {"the other folder loaded", [this] { click(u"DoAllButton"_s); }},
    };
    for (const auto& [change, apply] : changes) {
        apply();
        QVERIFY2(m_window->prompts.errors.isEmpty(), qPrintable(m_window->prompts.errors.join(u' ')));
        std::set<QString> walked;
        auto* pages = control<QTabWidget>(u"PageControl1"_s);
        std::vector<QWidget*> places{control<QWidget>(u"CalcWinnerButton"_s)->parentWidget(),
                                     control<QWidget>(u"SpeedButton1"_s)->parentWidget()};
        for (int page = 0; page < pages->count(); ++page) {
            places.push_back(pages->widget(page));
        }
        for (QWidget* place : places) {
            for (QAbstractButton* button : place->findChildren<QAbstractButton*>()) {
                if (qobject_cast<QRadioButton*>(button) != nullptr ||
                    button->inherits("QTableCornerButton")) {
                    continue;
                }
                const QString name = button->objectName();
                const auto reads = kButtonReads.find(name);
                QVERIFY2(reads != kButtonReads.end(), qPrintable(u"a button not walked: "_s + name));
                walked.insert(name);
                bool allCurrent = true;
                for (Result result : reads->second) {
                    allCurrent = allCurrent && IsCurrent(workspace, result);
                }
                QVERIFY2(button->isEnabled() == allCurrent,
                         qPrintable(u"after "_s + QString::fromUtf8(change) + u": "_s + name));
            }
        }
        QCOMPARE(walked.size(), kButtonReads.size());
    }
    // The walk went through both states of the buttons that can be disabled.
    QVERIFY(control(u"CreateSpreadsheetsButton"_s)->isEnabled());
}

// A page whose results were computed from inputs that changed since, or that a failed
// command left half written, says so in its caption until they are calculated again.
void TestMainForm::pagesShowWhenTheirResultsAreOutOfDate() {
    auto* pages = control<QTabWidget>(u"PageControl1"_s);
    openExample();
    click(u"CalculateButton"_s);
    click(u"CalcWinnerButton"_s);
    click(u"CalculateSpeedVersusSizeTableButton"_s);
    QVERIFY(!MarkedOutOfDate(*pages, kSpeedVersusSize));
    QVERIFY(!MarkedOutOfDate(*pages, kSubBenchWeight));

    testing::TempFolder other;
    other.copyExample();
    m_window->form().enterFolder(ToQString(other.path()));
    for (int page = 0; page < pages->count(); ++page) {
        QCOMPARE(MarkedOutOfDate(*pages, page), page != kFunctionsToRemove && page != kComparison);
    }
    QCOMPARE(pages->tabBar()->tabTextColor(kSpeedVersusSize), QColor(Qt::darkRed));
    click(u"DoAllButton"_s);
    QVERIFY(!MarkedOutOfDate(*pages, 0));
    QVERIFY(!MarkedOutOfDate(*pages, kWinners));
    QVERIFY(MarkedOutOfDate(*pages, kSpeedVersusSize));
    QVERIFY(MarkedOutOfDate(*pages, kSubBenchWeight));
    QVERIFY2(!MarkedOutOfDate(*pages, kFunctionsToRemove), "never calculated");

    click(u"CalculateSpeedVersusSizeTableButton"_s);
    QVERIFY(!MarkedOutOfDate(*pages, kSpeedVersusSize));
    RadioItem(*control<QGroupBox>(u"AuthorRadioGroup"_s), u"ZIV"_s)->click();  // no function in the example
    click(u"CalculateSpeedVersusSizeTableButton"_s);
    QCOMPARE(m_window->prompts.errors.size(), 1);
    QVERIFY(MarkedOutOfDate(*pages, kSpeedVersusSize));
}

namespace {

// The window with its own answers (GuiInteraction) on `folder`, which asks nothing.
std::unique_ptr<TMainForm> WindowAnsweringItself(testing::MainFormHarness& harness,
                                                 const std::string& folder) {
    auto form = std::make_unique<TMainForm>(MainFormSetup{harness.settingsPath(), nullptr, &harness.prompts});
    form->show();
    form->enterFolder(ToQString(folder));
    form->workspace().settings.authorsFileName = folder + "/Authors.Ini";
    return form;
}

// Calls `look` from the window's event loop once the command that is about to start shows
// its first stage (or has ended without one). The command waits for each stage to show, so
// `look` sees the first.
void WhenTheFirstStageShows(TMainForm& form, const std::function<void()>& look) {
    QTimer::singleShot(0, &form, [&form, look] {
        if (!form.busy() || !form.progress().stage().isEmpty()) {
            look();
        } else {
            WhenTheFirstStageShows(form, look);
        }
    });
}

}  // namespace

// The template's sizes are all 9999: every run that loads them says so, naming the file, before
// it writes the workbook; the window's own warning boxes repeat it each time.
void TestMainForm::placeholderSizesAreSaidOnEveryRunBeforeTheWrite() {
    openExample();
    const std::string sizes = m_window->folder.path() + "/Move_1.3_FunctionSizes.txt";
    std::filesystem::remove(sizes);
    m_window->interaction = testing::ScriptedInteraction({true});
    click(u"LoadAllButton"_s);
    const std::string warning =
        "The sizes in " + sizes +
        " are the template's placeholders: the size-penalty "
        "results (the size-penalised ranking, its winners and points, speed versus "
        "size) mean nothing until the real sizes are entered there and it is loaded again";
    QCOMPARE(m_window->interaction.warnings(), std::vector<std::string>{warning});
    QVERIFY2(m_window->prompts.informations.isEmpty(), "one box for one fact");

    const std::unique_ptr<TMainForm> form = WindowAnsweringItself(*m_window, m_window->folder.path());
    const std::string workbook = m_window->folder.path() + "/MoveBenchmark13.xls";
    QList<bool> writtenBeforeWarning;
    m_window->prompts.onWarning = [&] { writtenBeforeWarning.append(std::filesystem::exists(workbook)); };
    for (int run = 0; run < 2; ++run) {
        std::filesystem::remove(workbook);
        form->doAll();
        QVERIFY(std::filesystem::exists(workbook));
    }
    QCOMPARE(m_window->prompts.warnings, QStringList({ToQString(warning), ToQString(warning)}));
    QCOMPARE(writtenBeforeWarning, QList<bool>({false, false}));
    QCOMPARE(m_window->prompts.errors, QStringList());
}

// Without a sizes file the only question is whether to create the template; the list check's
// question about the file is not asked, also not by the weights' "Calculate", which loads.
void TestMainForm::withoutSizesFileOnlyTheTemplateIsAsked() {
    openExample();
    std::filesystem::remove(m_window->folder.path() + "/Move_1.3_FunctionSizes.txt");
    for (const QString& button : {u"LoadAllButton"_s, u"CalculateButton"_s}) {
        // A new script for each round, with no answers prepared and an empty list of questions.
        // The second round still has to ask for the template, so the first must not have created
        // the file.
        m_window->interaction = testing::ScriptedInteraction();
        click(button);
        QCOMPARE(m_window->interaction.questions().size(), size_t{1});
        QCOMPARE(m_window->interaction.questions()[0].text, std::string(kTemplateQuestion));
        QVERIFY(m_window->interaction.comparisons().empty());
        // The check has run and found differences, which are kept in the workspace. Only the
        // question about them is left out.
        QVERIFY(!m_window->form().workspace().listCheck.empty());
    }
}

// While Do All runs the window shows its stage and handles events (timers, painting), and
// the user's clicks start no other command.
void TestMainForm::doAllShowsItsProgressAndKeepsHandlingEvents() {
    m_window->folder.copyExample();
    const std::unique_ptr<TMainForm> form = WindowAnsweringItself(*m_window, m_window->folder.path());
    auto* loadAll = testing::FindControl<QAbstractButton>(*form, u"LoadAllButton"_s);
    QSignalSpy loadAllClicked(loadAll, &QAbstractButton::clicked);
    struct {
        bool ran = false;
        bool shown = false;
        QString stage;
        bool busy = false;
    } seen;
    WhenTheFirstStageShows(*form, [&] {
        seen.ran = true;
        seen.shown = form->progress().isVisible();
        seen.stage = form->progress().stage();
        seen.busy = form->busy();
        QTest::mouseClick(loadAll, Qt::LeftButton);
        form->close();
    });

    form->doAll();

    QVERIFY(seen.ran);
    QVERIFY(seen.shown);
    QCOMPARE(seen.stage, u"Loading Phenom"_s);
    QVERIFY(seen.busy);
    QCOMPARE(loadAllClicked.count(), 0);
    QVERIFY2(form->isVisible(), "closing waits for the command");
    QVERIFY(!form->progress().isVisible());
    QVERIFY(!form->busy());
    QCOMPARE(m_window->prompts.errors, QStringList());
    QCOMPARE(m_window->prompts.informations.size(), 1);
}

namespace {

// Every key of the main window that starts something: its shortcuts and the mnemonics of
// its buttons.
QList<QKeyCombination> KeysOf(const TMainForm& form) {
    QList<QKeyCombination> keys{Qt::CTRL | Qt::Key_O,      Qt::Key_F1,
                                Qt::CTRL | Qt::Key_Tab,    Qt::CTRL | Qt::Key_PageDown,
                                Qt::CTRL | Qt::Key_PageUp, Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab};
    for (const QAbstractButton* button : form.findChildren<QAbstractButton*>()) {
        if (const QKeySequence mnemonic = QKeySequence::mnemonic(button->text()); !mnemonic.isEmpty()) {
            keys.append(mnemonic[0]);
        }
    }
    return keys;
}

}  // namespace

// While a command rewrites the workspace, the pages, which read it as they paint, are hidden
// behind a picture of themselves that keeps the focus; then they are back, the focus with them.
void TestMainForm::pagesShowAPictureOfThemselvesWhileACommandRuns() {
    m_window->folder.copyExample();
    const std::unique_ptr<TMainForm> form = WindowAnsweringItself(*m_window, m_window->folder.path());
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    auto* pages = testing::FindControl<QTabWidget>(*form, u"PageControl1"_s);
    pages->setCurrentIndex(0);
    auto* grid = testing::FindControl<QTableView>(*form, u"PenrynStringGrid"_s);
    grid->setFocus();
    QTRY_VERIFY(grid->hasFocus());
    auto* picture = testing::FindControl<QLabel>(*form, u"StillPicture"_s);
    struct {
        bool pagesShown = true;
        bool pictureShown = false;
        QSize pictureSize;
        bool pictureFocused = false;
    } seen;
    WhenTheFirstStageShows(*form, [&] {
        seen.pagesShown = pages->isVisible();
        seen.pictureShown = picture->isVisible();
        seen.pictureSize = picture->pixmap().deviceIndependentSize().toSize();
        seen.pictureFocused = picture->hasFocus();
    });

    form->doAll();

    QVERIFY(!seen.pagesShown);
    QVERIFY(seen.pictureShown);
    QCOMPARE(seen.pictureSize, pages->size());
    QVERIFY(seen.pictureFocused);
    QVERIFY(pages->isVisible());
    QVERIFY(!picture->isVisible());
    QVERIFY(picture->pixmap().isNull());
    QVERIFY(grid->hasFocus());
    QCOMPARE(m_window->prompts.errors, QStringList());
}

// While Do All runs on a large folder, every key, button and dialog of the window is tried:
// nothing opens or starts, no setting changes, and the workbook goes into the folder loaded.
void TestMainForm::aBusyWindowStartsNothingAndWritesTheLoadedFolder() {
    WriteGeneratedChallenge(m_window->folder.path(), 100'000);
    testing::TempFolder other;
    other.copyExample();
    const std::unique_ptr<TMainForm> form = WindowAnsweringItself(*m_window, m_window->folder.path());
    form->workspace().settings.workbookFormat = WorkbookFormat::Xlsx;
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    auto* pages = testing::FindControl<QTabWidget>(*form, u"PageControl1"_s);
    const int page = pages->currentIndex();
    const QString caption = form->windowTitle();

    QStringList opened;  // the windows that opened meanwhile, closed again at once
    QTimer watch;
    connect(&watch, &QTimer::timeout, form.get(), [&opened] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            opened.append(modal->objectName());
            modal->close();
        }
    });
    watch.start(5);
    struct {
        QString stage;
        int keys = 0;
        int buttons = 0;
    } tried;
    WhenTheFirstStageShows(*form, [&] {
        tried.stage = form->progress().stage();
        for (const QKeyCombination key : KeysOf(*form)) {
            QTest::keyClick(form.get(), key.key(), key.keyboardModifiers());
            ++tried.keys;
        }
        // The buttons shown are clicked, those of the other pages pressed as a chain would.
        for (QAbstractButton* button : form->findChildren<QAbstractButton*>()) {
            if (button->objectName() == u"CloseBitBtn"_s) {
                continue;
            }
            if (button->isVisible()) {
                QTest::mouseClick(button, Qt::LeftButton);
            }
            button->click();
            ++tried.buttons;
        }
        form->openOptions();
        form->showAbout();
        form->loadFile();
        form->enterFolder(ToQString(other.path()));
        ContextMenuAction(*testing::FindControl<QChartView>(*form, u"SpeedVersusSizeChart"_s),
                          u"Save Chart As..."_s)
            ->trigger();
        form->rankAndGivePoints();
        form->createSpreadsheets();
    });

    form->doAll();

    QVERIFY2(tried.stage.startsWith(u"Loading"_s), qPrintable(tried.stage));
    QVERIFY(tried.keys > 10);
    QVERIFY(tried.buttons > 10);
    QCOMPARE(opened, QStringList());
    QCOMPARE(m_window->prompts.chooserFolders, QStringList());
    QCOMPARE(m_window->prompts.errors, QStringList());
    QCOMPARE(pages->currentIndex(), page);
    QCOMPARE(form->windowTitle(), caption);
    QCOMPARE(form->workspace().settings.resultFolder, m_window->folder.path());
    const std::string workbook = m_window->folder.path() + "/FillBenchmark10.xlsx";
    QCOMPARE(m_window->prompts.informations,
             QStringList({u"Create Spreadsheets: Workbook written to "_s + ToQString(workbook)}));
    QVERIFY(std::filesystem::exists(workbook));
    QVERIFY(!std::filesystem::exists(other.path() + "/FillBenchmark10.xlsx"));
    QVERIFY(!std::filesystem::exists(other.path() + "/MoveBenchmark13.xls"));
    QVERIFY(testing::FindControl<QAbstractButton>(*form, u"CreateSpreadsheetsButton"_s)->isEnabled());
    for (int index = 0; index < pages->count(); ++index) {
        QVERIFY2(!MarkedOutOfDate(*pages, index), qPrintable(pages->tabText(index)));
    }
}

// Close while a command runs asks; the window closes once the command has ended and said
// what it wrote, not before.
void TestMainForm::closingDuringACommandAsksAndClosesWhenItHasEnded() {
    m_window->folder.copyExample();
    const std::unique_ptr<TMainForm> form = WindowAnsweringItself(*m_window, m_window->folder.path());
    struct {
        QStringList questions;
        bool visible = false;
    } seen;
    QTimer::singleShot(0, form.get(), [&] {
        QTest::mouseClick(testing::FindControl<QAbstractButton>(*form, u"CloseBitBtn"_s), Qt::LeftButton);
        form->close();
        seen.questions = m_window->prompts.questions;
        seen.visible = form->isVisible();
    });

    form->doAll();

    QCOMPARE(seen.questions,
             QStringList({u"Close: A command is running. Close the window when it has ended?"_s}));
    QVERIFY(seen.visible);
    QCOMPARE(m_window->prompts.informations.size(), 1);
    QTRY_VERIFY(!form->isVisible());
    QVERIFY(std::filesystem::exists(m_window->folder.path() + "/Tallyforge.Ini"));
}

// A batch run holds the folder's output lock: Do All says that it waits, handles events
// meanwhile and writes nothing, then writes once the lock is free.
void TestMainForm::theWindowWaitsForARunThatWritesToTheFolder() {
    openExample();
    const std::string workbook = m_window->folder.path() + "/MoveBenchmark13.xls";
    std::optional<OutputLock> otherRun;
    otherRun.emplace(std::vector{m_window->folder.path()}, [](const std::string&) {});
    struct {
        QString stage;
        bool written = true;
    } whileHeld;
    QTimer::singleShot(0, &m_window->form(), [&] {
        whileHeld.stage = m_window->form().progress().stage();
        whileHeld.written = std::filesystem::exists(workbook);
        otherRun.reset();
    });

    click(u"DoAllButton"_s);

    QCOMPARE(whileHeld.stage,
             u"Waiting for another run that writes to "_s + ToQString(m_window->folder.path()) + u" ..."_s);
    QVERIFY(!whileHeld.written);
    QCOMPARE(m_window->prompts.errors, QStringList());
    QVERIFY(std::filesystem::exists(workbook));
}

// The window opens at its designed size where the screen has room, grows with the tables and
// does not shrink below it; on a smaller screen (a 200% scale) it fits the screen.
void TestMainForm::fitsTheScreen() {
    TMainForm& form = m_window->form();
    const QSize room = form.screen()->availableGeometry().size();
    QVERIFY(form.frameGeometry().width() <= room.width());
    QVERIFY(form.frameGeometry().height() <= room.height());
    // On a small screen the window cannot keep its designed size, so only the two checks above
    // apply. The limits leave some room around 947 by 626 for the frame.
    if (room.width() < 1000 || room.height() < 700) {
        return;
    }
    QCOMPARE(form.size(), QSize(947, 626));
    auto* penryn = control<QTableView>(u"PenrynStringGrid"_s);
    control<QTabWidget>(u"PageControl1"_s)->setCurrentIndex(0);
    QTRY_VERIFY(penryn->isVisible());
    const QSize tableBefore = penryn->size();
    form.resize(1300, 900);
    QTRY_COMPARE(form.size(), QSize(1300, 900));
    // The window grows by 1300 - 947 = 353 in width and 900 - 626 = 274 in height. Asking for more
    // than 300 and 200 means that the table takes up most of it.
    QTRY_VERIFY(penryn->width() > tableBefore.width() + 300 && penryn->height() > tableBefore.height() + 200);
    // Smaller than the designed size in both directions, so the window has to stop at 947 by 626.
    form.resize(600, 400);
    QTRY_COMPARE(form.size(), QSize(947, 626));
}

void TestMainForm::closingAsksWhenAnalysesWouldBeLost() {
    openExample();
    click(u"DoAllButton"_s);
    QVERIFY2(m_window->form().close(), "nothing to lose: no question");
    // Closing only hides the window, so it can be shown again for the next case.
    m_window->form().show();
    QCOMPARE(m_window->prompts.questions, QStringList());

    // An analysis is what would be lost by closing: neither the workbook nor Do All covers it, so
    // from now on closing has to ask.
    click(u"LoadAndRunButton"_s);
    QCOMPARE(m_window->prompts.errors, QStringList());
    m_window->prompts.answer = false;
    QCOMPARE(control(u"CloseBitBtn"_s)->shortcut(), QKeySequence(u"Alt+C"_s));
    click(u"CloseBitBtn"_s);
    QCOMPARE(m_window->prompts.questions.size(), 1);
    QVERIFY(m_window->prompts.questions[0].startsWith(u"Close: "_s));
    QVERIFY(m_window->form().isVisible());

    m_window->prompts.answer = true;
    QVERIFY(m_window->form().close());
    // The list is not cleared in between, so 2 means one question for each attempt to close with
    // an analysis open.
    QCOMPARE(m_window->prompts.questions.size(), 2);
    QVERIFY(!m_window->form().isVisible());
}

// Ctrl+Tab and Ctrl+PageDown turn to the next page, Ctrl+Shift+Tab and Ctrl+PageUp to the one
// before, also while a table has the focus.
void TestMainForm::pagesTurnWithTheKeyboardAlsoFromATable() {
    loadExample();
    auto* pages = control<QTabWidget>(u"PageControl1"_s);
    pages->setCurrentIndex(0);
    m_window->form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m_window->form()));
    auto* view = control<QTableView>(u"PenrynStringGrid"_s);
    view->setFocus();
    QTRY_VERIFY(view->hasFocus());
    const struct {
        QKeyCombination key;
        int page;
    } steps[] = {{Qt::CTRL | Qt::Key_Tab, 1},
                 {Qt::CTRL | Qt::Key_PageDown, 2},
                 {Qt::CTRL | Qt::Key_PageUp, 1},
                 {Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, 0},
                 {Qt::CTRL | Qt::Key_PageUp, kComparison}};
    for (const auto& step : steps) {
        QTest::keyClick(QApplication::focusWidget(), step.key.key(), step.key.keyboardModifiers());
        QCOMPARE(pages->currentIndex(), step.page);
    }
}

// From the page captions Tab goes through the visible page's tables, then its buttons, then
// the bottom bar, and from the bottom bar back to the top bar.
void TestMainForm::tabFollowsTheScreen() {
    loadExample();
    // Tab passes over disabled buttons. After this chain the buttons in the expected list are
    // enabled, and the Winners page is the visible one.
    click(u"CalcWinnerButton"_s);
    m_window->form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m_window->form()));
    auto* pages = control<QTabWidget>(u"PageControl1"_s);
    pages->tabBar()->setFocus();
    QTRY_VERIFY(pages->tabBar()->hasFocus());
    QStringList reached;
    // One step for each of the 14 names expected. Tab has to leave a table at once and not move
    // from cell to cell, or the first names would repeat.
    for (int step = 0; step < 14; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached.append(QApplication::focusWidget()->objectName());
    }
    QCOMPARE(reached, QStringList({u"WinnersStringGrid"_s, u"GetWinnersButton"_s, u"PointsStringGrid"_s,
                                   u"GivePointsButton"_s, u"LoadFileButton"_s, u"LoadAllButton"_s,
                                   u"CalcWinnerButton"_s, u"CreateSpreadsheetsButton"_s,
                                   u"CreateReportButton"_s, u"DoAllButton"_s, u"CloseBitBtn"_s,
                                   u"SpeedButton1"_s, u"AboutSpeedButton"_s, u"ChallengeNameEdit"_s}));
}

// No two buttons that can be reached on a page, the bottom bar's included, share a mnemonic.
void TestMainForm::mnemonicsDifferOnEachPage() {
    const QStringList clashes = testing::MnemonicClashes(m_window->form());
    QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(u"; "_s)));
    QCOMPARE(control<QWidget>(u"CalcWinnerButton"_s)->parentWidget()->findChildren<QPushButton*>().size(), 7);
}

namespace {

// The widget that has the focus after Tab is pressed from `start` until `reached` holds.
QWidget* TabUntil(QWidget* start, const std::function<bool(QWidget*)>& reached) {
    start->setFocus(Qt::TabFocusReason);
    for (int press = 0; press < 60; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (reached(QApplication::focusWidget())) {
            return QApplication::focusWidget();
        }
    }
    return nullptr;
}

// The entries of the menu that `open` pops up, which is then closed.
QStringList PoppedUpEntries(const std::function<void()>& open) {
    QStringList entries;
    QTimer::singleShot(0, [&entries] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            for (const QAction* action : popup->actions()) {
                entries.append(action->text());
            }
            popup->close();
        }
    });
    open();
    QTest::qWait(50);
    return entries;
}

}  // namespace

// From an empty home the page shown first leads to a folder, and the next start to it again.
void TestMainForm::aFirstRunLeadsToAFolderAndTheNextToTheRecentOnes() {
    auto* pages = control<QTabWidget>(u"PageControl1"_s);
    auto* panel = control<QWidget>(u"FirstRunPanel"_s);
    QVERIFY(panel->isVisible());
    QVERIFY(!control<QWidget>(u"WinnersStringGrid"_s)->isVisible());
    QCOMPARE(pages->tabText(pages->currentIndex()), u"Winners"_s);
    QVERIFY(!control<QWidget>(u"RecentFoldersList"_s)->isVisible());

    m_window->prompts.nextFolder = ToQString(m_window->folder.path());
    m_window->folder.copyExample();
    click(u"ChooseFolderButton"_s);
    QCOMPARE(m_window->prompts.chooserFolders, QStringList{QDir::homePath()});
    QCOMPARE(m_window->prompts.errors, QStringList());
    QVERIFY(!panel->isVisible());
    QVERIFY(control<QWidget>(u"WinnersStringGrid"_s)->isVisible());
    QVERIFY(!cell(u"PenrynStringGrid"_s, 0, 0).isEmpty());
    QVERIFY(control(u"CalcWinnerButton"_s)->isEnabled());

    testing::RecordingPrompts prompts;
    TMainForm next(MainFormSetup{m_window->settingsPath(), &m_window->interaction, &prompts});
    next.show();
    auto* recent = testing::FindControl<QListWidget>(next, u"RecentFoldersList"_s);
    QVERIFY(recent->isVisible());
    QCOMPARE(recent->count(), 1);
    QCOMPARE(recent->item(0)->text(), ToQString(m_window->folder.path()));
    QTest::mouseClick(recent->viewport(), Qt::LeftButton, {},
                      recent->visualItemRect(recent->item(0)).center());
    QCOMPARE(prompts.errors, QStringList());
    QCOMPARE(next.workspace().settings.resultFolder, m_window->folder.path());
    QVERIFY(!testing::FindControl<QWidget>(next, u"FirstRunPanel"_s)->isVisible());
    QVERIFY(IsCurrent(next.workspace(), Result::Tables));
}

void TestMainForm::theOptionsButtonIsLabelledAndEveryPictureNamed() {
    auto* options = control<QToolButton>(u"SpeedButton1"_s);
    QCOMPARE(options->text(), u"&Options"_s);
    QCOMPARE(options->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    QVERIFY(!options->toolTip().isEmpty());
    for (const QToolButton* button : m_window->form().findChildren<QToolButton*>()) {
        if (!button->icon().isNull()) {
            QVERIFY2(!button->accessibleName().isEmpty(), qPrintable(button->objectName()));
        }
    }
    QVERIFY(!control<QWidget>(u"SpeedVersusSizeChart"_s)->accessibleName().isEmpty());
    m_window->form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m_window->form()));
    bool opened = false;
    QTimer::singleShot(200, [this, &opened] {
        opened = m_window->form().optionsForm().isVisible();
        m_window->form().optionsForm().done(QDialog::Accepted);
    });
    QTest::keyClick(&m_window->form(), Qt::Key_O, Qt::AltModifier);
    QTRY_VERIFY(opened);
}

void TestMainForm::theChartTakesFocusAndOpensItsMenuFromTheKeyboard() {
    QTabWidget* pages = showActiveOnPage(kSpeedVersusSize);
    QVERIFY(pages != nullptr);
    auto* chart = control<QWidget>(u"SpeedVersusSizeChart"_s);
    QVERIFY(TabUntil(pages->tabBar(), [chart](QWidget* focus) { return focus == chart; }) != nullptr);

    const QStringList entries{u"Save Chart As..."_s};
    QCOMPARE(PoppedUpEntries([chart] { QTest::keyClick(chart, Qt::Key_F10, Qt::ShiftModifier); }), entries);
    // The desktop sends the menu key to the focused widget as a context menu event.
    QCOMPARE(PoppedUpEntries([chart] {
                 QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(1, 1),
                                           chart->mapToGlobal(QPoint(1, 1)));
                 QApplication::sendEvent(chart, &menuKey);
             }),
             entries);
}

void TestMainForm::tabEntersARadioGroupAtItsCheckedItem() {
    QTabWidget* pages = showActiveOnPage(kSpeedVersusSize);
    QVERIFY(pages != nullptr);
    auto* instructionSets = control<QGroupBox>(u"InstructionsetRadioGroup"_s);
    RadioItem(*instructionSets, u"SSE2"_s)->click();

    QWidget* first =
        TabUntil(pages->tabBar(), [](QWidget* focus) { return qobject_cast<QRadioButton*>(focus); });
    QCOMPARE(first, RadioItem(*instructionSets, u"SSE2"_s));
    QTest::keyClick(first, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), RadioItem(*control<QGroupBox>(u"AuthorRadioGroup"_s), u"All"_s));
}

}  // namespace tallyforge

QTEST_MAIN(tallyforge::TestMainForm)
#include "main_form_test.moc"
