#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QtCharts/QChartView>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

#include "app/main_form.h"
#include "app/qt_text.h"
#include "core/text.h"
#include "core/workspace_json.h"
#include "window_test_support.h"

using namespace Qt::StringLiterals;

namespace tallyforge {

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
    void loadAllFillsTheTablesAndEnablesTheScoring();
    void theListCheckAsksOnlyWhenTheNamesDiffer();
    void labelsStandOverTheirColumns();
    void headingEdgesResizeColumnsAndRowNumbersShow();
    void pageButtonsRunTheirStepAndEnableTheNext();
    void bottomGetWinnersShowsTheWinnersPage();
    void doAllWritesTheWorkbookAndEnablesEveryButton();
    void loadFileOnAPageWithoutFileLoadsNothing();
    void loadFileLoadsIntoTheVisibleTargetPage();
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

private:
    void loadExample();
    void openExample();
    void addFunctionLike(const std::string& existing, const std::string& added, bool withSize);
    template <typename T = QAbstractButton>
    T* control(const QString& name) const {
        return testing::FindControl<T>(m_window->form(), name);
    }
    void click(const QString& name) { QTest::mouseClick(control(name), Qt::LeftButton); }
    QString cell(const QString& grid, int row, int col) const {
        return control<QTableView>(grid)->model()->index(row, col).data().toString();
    }

    std::optional<testing::MainFormHarness> m_window;
};

void TestMainForm::initTestCase() {
    testing::SealTestWorld();
}

void TestMainForm::init() {
    m_window.emplace();
    m_window->start();
}

void TestMainForm::cleanup() {
    m_window.reset();
}

// A copy of the example challenge, opened as the result folder with its authors file.
void TestMainForm::openExample() {
    m_window->folder.copyExample();
    m_window->form().chooseFolder(ToQString(m_window->folder.path()));
    m_window->form().workspace().settings.authorsFileName = m_window->folder.path() + "/Authors.Ini";
}

// Every result file of the opened example gets a row `added` like that of `existing`, just
// before it, and the sizes file a line for it when `withSize`.
void TestMainForm::addFunctionLike(const std::string& existing, const std::string& added, bool withSize) {
    for (const auto& entry : std::filesystem::directory_iterator(m_window->folder.path())) {
        const std::string name = entry.path().filename().string();
        const bool isResultFile = name.find("Benchmark") != std::string::npos;
        if (!isResultFile && !(withSize && name.find("FunctionSizes") != std::string::npos)) {
            continue;
        }
        std::string text = testing::ReadFile(entry.path().string());
        const size_t line = text.find("\n" + existing + "\t") + 1;
        const std::string copy = text.substr(line, text.find('\n', line) + 1 - line);
        text.insert(line, added + copy.substr(existing.size()));
        m_window->folder.write(name, text);
    }
}

// The example opened, then "Load All".
void TestMainForm::loadExample() {
    openExample();
    click(u"LoadAllButton"_s);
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
    QCOMPARE(captions,
             QStringList({u"Penryn"_s, u"Northwood"_s, u"Yonah"_s, u"Conroe"_s, u"Phenom"_s, u"AMD 64 X2"_s,
                          u"Blended"_s, u"Blended Size Penalty"_s, u"Winners"_s, u"Function Sizes"_s,
                          u"Speed Versus Size"_s, u"Functions To Remove"_s, u"SubBenchWeight"_s}));
    QCOMPARE(pages->currentIndex(), 8);

    const QStringList disabled{u"CalcWinnerButton"_s,       u"CreateSpreadsheetsButton"_s,
                               u"CalculateBlendedButton"_s, u"CalculateBlendedSizePenaltyButton"_s,
                               u"GetWinnersButton"_s,       u"GivePointsButton"_s};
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
    m_window->form().workspace().view.enabled.rankAndGivePoints = true;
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
    click(u"LoadAllButton"_s);
    QCOMPARE(m_window->prompts.errors,
             QStringList({u"No result files found in "_s + ToQString(folder) + u"."_s}));
    QVERIFY(m_window->interaction.questions().empty());
    QCOMPARE(
        std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 2);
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

void TestMainForm::loadAllFillsTheTablesAndEnablesTheScoring() {
    loadExample();

    for (const QString& name :
         {u"CalculateBlendedButton"_s, u"CalculateBlendedSizePenaltyButton"_s, u"CalcWinnerButton"_s}) {
        QVERIFY2(control(name)->isEnabled(), qPrintable(name));
    }
    QVERIFY(!control(u"GetWinnersButton"_s)->isEnabled());
    QCOMPARE(cell(u"PenrynStringGrid"_s, 0, 0), u"Move_KRT_SSSE3_1"_s);
    QCOMPARE(cell(u"PenrynStringGrid"_s, 0, 5), u"5594"_s);
    QCOMPARE(control<QTableView>(u"PenrynStringGrid"_s)->columnWidth(0), 160);
    QCOMPARE(control<QLabel>(u"PenrynCol2Label"_s)->text(), u"Align"_s);
    QCOMPARE(control<QLineEdit>(u"PenrynCPUTypeLabeledEdit"_s)->text(),
             u"Intel(R) Core(TM)2 Duo CPU E8400 @ 3.00GHz"_s);
    QVERIFY(!control<QLineEdit>(u"PenrynSpeedUpOverRTLLabeledEdit"_s)->text().isEmpty());
    QCOMPARE(cell(u"FunctionSizesStringGrid"_s, 0, 0),
             ToQString(m_window->form().workspace().functionSizes.cell(0, 0)));
    QCOMPARE(control<QLineEdit>(u"PenaltyForSizeLabeledEdit"_s)->text(), u"2"_s);
    QCOMPARE(control<QLineEdit>(u"ChallengeNameEdit"_s)->text(), u"Move"_s);
    QCOMPARE(control<QLineEdit>(u"ChallengeVersionNumberEdit"_s)->text(), u"1.3"_s);
}

// Names that differ only in letter case are different names, also for the list check: the
// check stays silent while the sizes file lists every name, and asks once when it does not.
void TestMainForm::theListCheckAsksOnlyWhenTheNamesDiffer() {
    openExample();
    addFunctionLike("Move_KRT_SSE2_3", "move_krt_sse2_3", true);
    click(u"LoadAllButton"_s);
    QCOMPARE(m_window->prompts.errors, QStringList());
    QVERIFY(m_window->interaction.questions().empty());

    addFunctionLike("Move_KRT_SSE2_3", "move_new_sse2_1", false);
    addFunctionLike("Move_KRT_SSE2_3", "Move_NEW_SSE2_1", false);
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
    const auto columnLeft = [view](int column) {
        return view->viewport()->mapToGlobal(QPoint(view->columnViewportPosition(column), 0)).x();
    };
    const auto labelLeft = [this](int column) {
        return control<QLabel>(u"PenrynCol%1Label"_s.arg(column + 1))->mapToGlobal(QPoint(0, 0)).x();
    };
    QTRY_COMPARE(labelLeft(3), columnLeft(3));

    view->setColumnWidth(1, 900);
    QCOMPARE(labelLeft(2), columnLeft(2));
    QTRY_VERIFY(view->horizontalScrollBar()->maximum() >= 300);
    view->horizontalScrollBar()->setValue(300);
    QCOMPARE(labelLeft(5), columnLeft(5));
    QVERIFY(labelLeft(1) < view->viewport()->mapToGlobal(QPoint(0, 0)).x());
    QCOMPARE(control<QLabel>(u"PenrynCol1Label"_s)->text(), u"Function Name"_s);
}

void TestMainForm::headingEdgesResizeColumnsAndRowNumbersShow() {
    loadExample();
    control<QTabWidget>(u"PageControl1"_s)->setCurrentIndex(0);
    auto* view = control<QTableView>(u"PenrynStringGrid"_s);
    QVERIFY(view->verticalHeader()->isVisible());
    QWidget* strip = control<QLabel>(u"PenrynCol1Label"_s)->parentWidget();
    const auto stripPoint = [view, strip](int viewportX) {
        return strip->mapFromGlobal(view->viewport()->mapToGlobal(QPoint(viewportX, 0))) + QPoint(0, 3);
    };
    QTRY_VERIFY(strip->isVisible());
    const QPoint edge = stripPoint(view->columnViewportPosition(0) + view->columnWidth(0));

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

    click(u"CalculateBlendedButton"_s);
    QCOMPARE(cell(u"BlendedStringGrid"_s, 1, 0), u"Move_KRT_SSE2_3"_s);
    QCOMPARE(cell(u"BlendedSizePenaltyStringGrid"_s, 1, 0), QString());
    QVERIFY(!control(u"GetWinnersButton"_s)->isEnabled());

    click(u"CalculateBlendedSizePenaltyButton"_s);
    QCOMPARE(cell(u"BlendedSizePenaltyStringGrid"_s, 1, 0), u"Move_YV_SSE2_2"_s);
    QVERIFY(control(u"GetWinnersButton"_s)->isEnabled());
    QVERIFY(!control(u"GivePointsButton"_s)->isEnabled());

    click(u"GetWinnersButton"_s);
    QCOMPARE(cell(u"WinnersStringGrid"_s, 0, 1), u"Move_KRT_SSSE3_1"_s);
    QCOMPARE(cell(u"PointsStringGrid"_s, 0, 0), QString());
    QVERIFY(control(u"GivePointsButton"_s)->isEnabled());
    QVERIFY(!control(u"CreateSpreadsheetsButton"_s)->isEnabled());

    click(u"GivePointsButton"_s);
    QCOMPARE(cell(u"PointsStringGrid"_s, 0, 0), u"Karin Trevelyan"_s);
    QVERIFY(control(u"CreateSpreadsheetsButton"_s)->isEnabled());
    QCOMPARE(m_window->prompts.errors, QStringList());
}

void TestMainForm::bottomGetWinnersShowsTheWinnersPage() {
    loadExample();
    auto* pages = control<QTabWidget>(u"PageControl1"_s);
    pages->setCurrentIndex(0);

    click(u"CalcWinnerButton"_s);

    QCOMPARE(m_window->prompts.errors, QStringList());
    QCOMPARE(pages->currentIndex(), 8);
    QVERIFY(!cell(u"WinnersStringGrid"_s, 0, 1).isEmpty());
    QVERIFY(!cell(u"PointsStringGrid"_s, 0, 0).isEmpty());
    QVERIFY(control(u"CreateSpreadsheetsButton"_s)->isEnabled());
}

void TestMainForm::doAllWritesTheWorkbookAndEnablesEveryButton() {
    openExample();

    click(u"DoAllButton"_s);

    QCOMPARE(m_window->prompts.errors, QStringList());
    const std::string workbook = m_window->folder.path() + "/MoveBenchmark13.xls";
    QVERIFY(std::filesystem::exists(workbook));
    QCOMPARE(m_window->prompts.informations,
             QStringList({u"Create Spreadsheets: Workbook written to "_s + ToQString(workbook)}));
    for (QAbstractButton* button : m_window->form().findChildren<QAbstractButton*>()) {
        QVERIFY2(button->isEnabled(), qPrintable(button->objectName()));
    }
    QVERIFY(!cell(u"PointsStringGrid"_s, 0, 3).isEmpty());
}

void TestMainForm::loadFileOnAPageWithoutFileLoadsNothing() {
    m_window->prompts.nextFile = ToQString(SourcePath("examples/Move/Move_1.3_Benchmark_Penryn.txt"));
    control<QTabWidget>(u"PageControl1"_s)->setCurrentIndex(6);

    click(u"LoadFileButton"_s);

    QCOMPARE(m_window->prompts.informations, QStringList({u"Error: Nothing to load for this page"_s}));
    QCOMPARE(m_window->prompts.chooserFolders, QStringList());
    QCOMPARE(m_window->form().workspace().targets[kPenryn].table.rowCount(), 1);
}

void TestMainForm::loadFileLoadsIntoTheVisibleTargetPage() {
    m_window->prompts.nextFile = ToQString(SourcePath("examples/Move/Move_1.3_Benchmark_Conroe.txt"));
    control<QTabWidget>(u"PageControl1"_s)->setCurrentIndex(0);

    click(u"LoadFileButton"_s);

    QCOMPARE(m_window->prompts.chooserFolders, QStringList({QApplication::applicationDirPath()}));
    QCOMPARE(m_window->prompts.errors, QStringList());
    QCOMPARE(control<QLineEdit>(u"PenrynCPUTypeLabeledEdit"_s)->text(),
             u"Intel(R) Core(TM)2 CPU 6600 @ 2.40GHz"_s);
    QVERIFY(control<QTableView>(u"PenrynStringGrid"_s)->model()->rowCount() > 1);
    QVERIFY(m_window->form().workspace().targets[kConroe].table.cell(0, 0).empty());
    QCOMPARE(control<QLineEdit>(u"ChallengeVersionNumberEdit"_s)->text(), QString());
}

void TestMainForm::editableControlsWriteBackIntoTheWorkspace() {
    auto* penalty = control<QLineEdit>(u"PenaltyForSizeLabeledEdit"_s);
    QVERIFY(!penalty->isReadOnly());
    QVERIFY(control<QLineEdit>(u"ChallengeNameEdit"_s)->isReadOnly());
    QTest::keyClicks(penalty, u"25"_s);
    QCOMPARE(m_window->form().workspace().rankings.penaltyForSize, std::string("25"));
    QTest::keyClicks(control<QLineEdit>(u"AMD64X2CPUTypeLabeledEdit"_s), u"Athlon"_s);
    QCOMPARE(m_window->form().workspace().targets[kAmd64X2].cpuType, std::string("Athlon"));

    // Only these three grids let the user edit cells.
    Workspace& workspace = m_window->form().workspace();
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
    QCOMPARE(grid->model()->rowCount(), 26);
    QCOMPARE(grid->model()->columnCount(), 5);
    const QStringList row2{cell(u"StringGrid2"_s, 2, 0), cell(u"StringGrid2"_s, 2, 1),
                           cell(u"StringGrid2"_s, 2, 2), cell(u"StringGrid2"_s, 2, 3),
                           cell(u"StringGrid2"_s, 2, 4)};
    QCOMPARE(row2, QStringList({u"2"_s, u"Move_IA32_GHX_1"_s, u"114"_s, u"3874"_s, u"98"_s}));
    QCOMPARE(grid->columnWidth(1), 150);
    auto* summary = control<QTextEdit>(u"RichEdit1"_s);
    QCOMPARE(summary->toPlainText(),
             u"SizePenalty\tWinnerFunction\tSize\tSpeed\tRelativeSpeed\n"
             u"0-1\tMove_KRT_IA32_4\t164\t3966\t100\n"
             u"2-10\tMove_IA32_GHX_1\t114\t3874\t98\n"
             u"11-24\tMove_NQD_IA32_1\t98\t3711\t94\n"
             u"25-25\tMove_Pas_TWF_1\t79\t3247\t82"_s);
    QCOMPARE(summary->document()->defaultTextOption().tabs().size(), 4);
    QCOMPARE(control<QLineEdit>(u"PenaltyForSizeLabeledEdit2"_s)->text(), u"25"_s);
    QCOMPARE(control<QLineEdit>(u"PenaltyForSizeLabeledEdit"_s)->text(), u"2"_s);
    QCOMPARE(control(u"LoadAndDoButton"_s)->text(), u"Done"_s);
    QCOMPARE(control(u"CalculateSpeedVersusSizeTableButton"_s)->text(), u"Done"_s);
    QVERIFY(control(u"GetWinnersButton"_s)->isEnabled());

    auto* chart = control<QChartView>(u"SpeedVersusSizeChart"_s);
    QCOMPARE(chart->chart()->series().size(), 8);  // the speed and the size of four runs
    QCOMPARE(chart->chart()->series().constFirst()->name(), u"Move_KRT_IA32_4"_s);
}

namespace {

QAction* ContextMenuAction(const QWidget& view, const QString& text) {
    for (QAction* action : view.actions()) {
        if (action->text() == text) {
            return action;
        }
    }
    qFatal("no context menu entry %s", qPrintable(text));
}

QAbstractButton* RadioItem(const QWidget& group, const QString& text) {
    for (QAbstractButton* item : group.findChildren<QAbstractButton*>()) {
        if (item->text() == text) {
            return item;
        }
    }
    qFatal("no radio item %s", qPrintable(text));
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
    QCOMPARE(control(u"LoadAndDoButton"_s)->text(), u"Load Data And Calculate"_s);
}

// SSE2:KRT on the example tries penalties up to 14; the challenge's penalty is 2.
void TestMainForm::speedVersusSizeLeavesTheChallengesPenaltyAndRanking() {
    loadExample();
    click(u"CalcWinnerButton"_s);
    const std::string scored = WorkspaceToJson(m_window->form().workspace(), std::nullopt);
    const QString ia32SizePenaltyWinner = cell(u"WinnersStringGrid"_s, 6, 1);
    QVERIFY(!ia32SizePenaltyWinner.isEmpty());

    RadioItem(*control<QGroupBox>(u"InstructionsetRadioGroup"_s), u"SSE2"_s)->click();
    RadioItem(*control<QGroupBox>(u"AuthorRadioGroup"_s), u"KRT"_s)->click();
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

void TestMainForm::aFailedAnalysisKeepsItsRunningCaption() {
    click(u"CalculateSpeedVersusSizeTableButton"_s);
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

    m_window->prompts.nextFile = ToQString(m_window->folder.path() + "/missing/chart.png");
    ContextMenuAction(*chart, u"Save Chart As..."_s)->trigger();
    QCOMPARE(m_window->prompts.errors,
             QStringList({u"Unable to write to "_s + m_window->prompts.nextFile + u'.'}));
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
        const size_t start = text.find("\n" + original + "\t") + 1;
        const std::string line = text.substr(start, text.find('\n', start) - start + 1);
        std::ofstream(path, std::ios::app | std::ios::binary) << copy << line.substr(original.size());
    }
}

}  // namespace

void TestMainForm::loadAndRunFillsTheThreeLists() {
    openExample();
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
    QVERIFY(!keep.contains(u"Move_KRT_SSE2_9"_s));
    QVERIFY2(candidates.contains(u"Move_KRT_SSE2_9"_s), qPrintable(candidates.join(u' ')));
    QCOMPARE(control<QTextEdit>(u"FunctionsToRemoveRichEdit"_s)->toPlainText(), candidates.join(u'\n'));
}

void TestMainForm::weightsCalculateLoadsAndFillsTheSumsAndWeights() {
    openExample();

    click(u"CalculateButton"_s);

    QCOMPARE(m_window->prompts.errors, QStringList());
    QVERIFY(control<QTableView>(u"PenrynStringGrid"_s)->model()->rowCount() > 1);
    QStringList sums;
    QStringList weights;
    for (int col = 1; col <= 3; ++col) {
        sums.append(cell(u"SubBenchWeightsStringGrid"_s, 7, col));
        weights.append(cell(u"SubBenchWeightsStringGrid"_s, 8, col));
    }
    QCOMPARE(cell(u"SubBenchWeightsStringGrid"_s, 0, 1), u"Subbench1"_s);
    QCOMPARE(cell(u"SubBenchWeightsStringGrid"_s, 6, 0), u"AMD 64"_s);
    QCOMPARE(sums, QStringList({u"4032"_s, u"6842"_s, u"10515"_s}));
    QCOMPARE(weights, QStringList({u"0.57"_s, u"0.96"_s, u"1.47"_s}));
}

void TestMainForm::closingWritesTheSettings() {
    m_window->form().workspace().settings.resultFolder = "/data/challenges/Move";

    QVERIFY(m_window->form().close());

    const std::string settings = testing::ReadFile(m_window->folder.path() + "/Tallyforge.Ini");
    QVERIFY(Contains(settings, "FilePathLabeledEditText=/data/challenges/Move"));
}

void TestMainForm::closingStaysOpenWhenTheSettingsCannotBeWritten() {
    const QString settingsPath = ToQString(m_window->folder.path()) + u"/missing/Tallyforge.Ini"_s;
    m_window->startWith(settingsPath);

    QVERIFY(!m_window->form().close());

    QVERIFY(m_window->form().isVisible());
    QCOMPARE(m_window->prompts.errors, QStringList({u"Unable to write to "_s + settingsPath + u'.'}));
}

namespace {

// The table's rows from `firstRow` to `lastRow` and columns from `firstCol` to `lastCol` as
// a spreadsheet pastes them.
QString TabSeparated(const Table& table, int firstRow, int lastRow, int firstCol, int lastCol) {
    QString text;
    for (int row = firstRow; row <= lastRow; ++row) {
        QStringList cells;
        for (int col = firstCol; col <= lastCol; ++col) {
            cells.append(ToQString(table.cell(col, row)));
        }
        text += cells.join(u'\t') + u'\n';
    }
    return text;
}

// Answers no to every question, and notes the cursor the program shows as it asks.
class CursorNotingInteraction : public Interaction {
public:
    bool askYesNo(const std::string&, const std::string&) override {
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
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
    int count = 0;
};

}  // namespace

void TestMainForm::tablesCopyTheSelectionForASpreadsheet() {
    loadExample();
    control<QTabWidget>(u"PageControl1"_s)->setCurrentIndex(0);
    auto* view = control<QTableView>(u"PenrynStringGrid"_s);
    m_window->form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m_window->form()));
    view->setFocus();
    QTRY_VERIFY(view->hasFocus());
    const Table& penryn = m_window->form().workspace().targets[kPenryn].table;

    view->setCurrentIndex(view->model()->index(1, 0));
    view->selectionModel()->select(QItemSelection(view->model()->index(1, 0), view->model()->index(3, 2)),
                                   QItemSelectionModel::ClearAndSelect);
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), TabSeparated(penryn, 1, 3, 0, 2));

    QCOMPARE(view->contextMenuPolicy(), Qt::ActionsContextMenu);
    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    ContextMenuAction(*view, u"Copy"_s)->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(),
             TabSeparated(penryn, 0, penryn.rowCount() - 1, 0, penryn.colCount() - 1));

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
    const auto onOneLine = [this](const QString& name) {
        const auto* label = control<QLabel>(name);
        return label->width() >= label->fontMetrics().horizontalAdvance(label->text());
    };
    const QStringList blendedSizePenalty{u"BlendedSizePenaltyCol7Label"_s, u"BlendedSizePenaltyCol3Label"_s,
                                         u"BlendedSizePenaltyCol10Label"_s};
    pages->setCurrentIndex(7);
    for (const QString& name : blendedSizePenalty) {
        QTRY_VERIFY2(onOneLine(name), qPrintable(name));
    }
    QCOMPARE(control<QLabel>(u"BlendedSizePenaltyCol7Label"_s)->toolTip(), u"AMD 64 X2"_s);
    QCOMPARE(m_window->form().workspace().rankings.blendedSizePenalty.colWidth(6), 50);
    pages->setCurrentIndex(10);
    QTRY_VERIFY(onOneLine(u"StringGrid2Col2Label"_s));
}

void TestMainForm::commandsShowTheWaitCursorWhileTheyRun() {
    m_window->folder.copyExample();
    std::filesystem::remove(m_window->folder.path() + "/Move_1.3_FunctionSizes.txt");
    CursorNotingInteraction asking;
    TMainForm form(MainFormSetup{m_window->settingsPath(), &asking, &m_window->prompts});
    form.chooseFolder(ToQString(m_window->folder.path()));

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
    QApplication::processEvents();
    PaintCounter paints(*view->viewport());
    int paintsBeforeError = -1;
    int rowsBeforeError = -1;  // as the view shows them
    m_window->prompts.onError = [&] {
        paintsBeforeError = paints.count;
        rowsBeforeError = view->verticalHeader()->count();
    };

    m_window->form().loadAll();

    QCOMPARE(m_window->prompts.errors.size(), 1);
    QVERIFY2(m_window->prompts.errors.front().startsWith(u"Unknown benchmark file found: "_s),
             qPrintable(m_window->prompts.errors.front()));
    QCOMPARE(rowsBeforeError, 1);
    QVERIFY(paintsBeforeError > 0);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

}  // namespace tallyforge

QTEST_MAIN(tallyforge::TestMainForm)
#include "main_form_test.moc"
