#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <filesystem>
#include <optional>

#include "app/main_form.h"
#include "app/qt_text.h"
#include "core/text.h"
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
    void loadAllFillsTheTablesAndEnablesTheScoring();
    void labelsStandOverTheirColumns();
    void headingEdgesResizeColumnsAndRowNumbersShow();
    void pageButtonsRunTheirStepAndEnableTheNext();
    void bottomGetWinnersShowsTheWinnersPage();
    void doAllWritesTheWorkbookAndEnablesEveryButton();
    void loadFileOnAPageWithoutFileLoadsNothing();
    void loadFileLoadsIntoTheVisibleTargetPage();
    void editableControlsWriteBackIntoTheWorkspace();
    void analysesWithoutCommandSayNotAvailable();
    void closingWritesTheSettings();
    void closingStaysOpenWhenTheSettingsCannotBeWritten();
    void tablesCopyTheSelectionForASpreadsheet();
    void headingsFitOnOneLineWhereThePageHasRoom();
    void commandsShowTheWaitCursorWhileTheyRun();
    void aFailedCommandIsShownAndPaintedBeforeItsError();

private:
    void loadExample();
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

// A copy of the example challenge, opened as the result folder, then "Load All".
void TestMainForm::loadExample() {
    m_window->folder.copyFrom(SourcePath("examples/Move"));
    m_window->form().chooseFolder(ToQString(m_window->folder.path()));
    m_window->form().workspace().settings.authorsFileName = m_window->folder.path() + "/Authors.Ini";
    click(u"LoadAllButton"_s);
    QCOMPARE(m_window->prompts.errors, QStringList());
}

void TestMainForm::startsWithItsPagesAndTheChainsFirstStepsOnly() {
    QCOMPARE(m_window->form().size(), QSize(947, 626));
    QCOMPARE(m_window->form().windowTitle(),
             u"Brenvik Tallyforge 2008 version 1.3.0  -  no directory selected"_s);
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
    m_window->form().workspace().view.enabled.calcWinner = true;
    m_window->form().refresh();
    QVERIFY(control(u"CalcWinnerButton"_s)->isEnabled());

    click(u"LoadAllButton"_s);

    QCOMPARE(m_window->prompts.errors,
             QStringList({u"No file path selected - please go to options and select one."_s}));
    QVERIFY(!control(u"CalcWinnerButton"_s)->isEnabled());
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
    m_window->folder.copyFrom(SourcePath("examples/Move"));
    m_window->form().chooseFolder(ToQString(m_window->folder.path()));
    m_window->form().workspace().settings.authorsFileName = m_window->folder.path() + "/Authors.Ini";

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

    QAbstractItemModel* sizePenalty = control<QTableView>(u"BlendedSizePenaltyStringGrid"_s)->model();
    QVERIFY(sizePenalty->setData(sizePenalty->index(1, 2), u"edited"_s));
    QCOMPARE(m_window->form().workspace().rankings.blendedSizePenalty.cell(2, 1), std::string("edited"));
    QAbstractItemModel* blended = control<QTableView>(u"BlendedStringGrid"_s)->model();
    QVERIFY(!blended->setData(blended->index(1, 2), u"edited"_s));
}

void TestMainForm::analysesWithoutCommandSayNotAvailable() {
    const QStringList buttons{u"CalculateSpeedVersusSizeTableButton"_s, u"LoadAndDoButton"_s, u"RunButton"_s,
                              u"LoadAndRunButton"_s, u"CalculateButton"_s};
    for (const QString& name : buttons) {
        control(name)->click();
    }
    QCOMPARE(m_window->prompts.informations,
             QStringList(buttons.size(), u"Information: This analysis is not available in this version."_s));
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

QAction* ContextMenuAction(const QWidget& view, const QString& text) {
    for (QAction* action : view.actions()) {
        if (action->text() == text) {
            return action;
        }
    }
    qFatal("no context menu entry %s", qPrintable(text));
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
    m_window->folder.copyFrom(SourcePath("examples/Move"));
    std::filesystem::remove(m_window->folder.path() + "/Move_1.3_FunctionSizes.txt");
    CursorNotingInteraction asking;
    TMainForm form(MainFormSetup{m_window->settingsPath(), &asking, &m_window->prompts});
    form.chooseFolder(ToQString(m_window->folder.path()));

    form.LoadAllButtonClick();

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

    m_window->form().LoadAllButtonClick();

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
