#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <optional>

#include "app/main_form.h"
#include "app/options_form.h"
#include "app/qt_text.h"
#include "core/text.h"
#include "support/test_files.h"
#include "window_test_support.h"

using namespace Qt::StringLiterals;

namespace tallyforge {

using testing::SourcePath;
using testing::TempFolder;

namespace {
const QString kCaptionStart = u"Brenvik Tallyforge 2008 version 1.3.0  -  "_s;
}

class TestOptionsForm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startsFromTheSettingsFile();
    void storedFolderThatCannotBeEnteredIsReportedAndKept();
    void openingAFolderTakesItAndForgetsTheChallenge();
    void closingStoresTheTypedPathAndEmptiesWinnersAndPoints();
    void closingDisablesCreateSpreadsheetsUntilGetWinnersRunsAgain();

private:
    TMainForm& form() const { return m_window->form(); }
    template <typename T = QAbstractButton>
    T* control(const QString& name) const {
        return testing::FindControl<T>(form().optionsForm(), name);
    }
    QString mainText(const QString& name) const {
        return testing::FindControl<QLineEdit>(form(), name)->text();
    }

    std::optional<TempFolder> m_results;
    std::optional<testing::MainFormHarness> m_window;
};

void TestOptionsForm::initTestCase() {
    testing::SealTestWorld();
}

void TestOptionsForm::init() {
    m_results.emplace();
    m_results->copyFrom(SourcePath("examples/Move"));
    m_window.emplace();
}

void TestOptionsForm::cleanup() {
    m_window.reset();
    m_results.reset();
}

void TestOptionsForm::startsFromTheSettingsFile() {
    m_window->start("[Settings]\r\nFilePathLabeledEditText=" + m_results->path() +
                    "\r\nExcludeRTLFunctionCheckBoxChecked=1\r\n");

    const QString folder = ToQString(m_results->path());
    QCOMPARE(m_window->prompts.errors, QStringList());
    QCOMPARE(control<QLineEdit>(u"FilePathLabeledEdit"_s)->text(), folder);
    QVERIFY(control<QCheckBox>(u"ExcludeRTLFunctionCheckBox"_s)->isChecked());
    QCOMPARE(form().windowTitle(), kCaptionStart + folder);
    QCOMPARE(mainText(u"ChallengeNameEdit"_s), u"Move"_s);
    QCOMPARE(mainText(u"ChallengeVersionNumberEdit"_s), u"1.3"_s);
    QCOMPARE(form().optionsForm().size(), QSize(392, 569));
    QCOMPARE(form().optionsForm().windowTitle(), u"Options"_s);
}

void TestOptionsForm::storedFolderThatCannotBeEnteredIsReportedAndKept() {
    const QString missing = ToQString(m_results->path()) + u"/gone"_s;
    m_window->start("[Settings]\r\nFilePathLabeledEditText=" + FromQString(missing) + "\r\n");

    QCOMPARE(m_window->prompts.errors.size(), 1);
    QVERIFY2(m_window->prompts.errors.front().contains(missing),
             qPrintable(m_window->prompts.errors.front()));
    QCOMPARE(control<QLineEdit>(u"FilePathLabeledEdit"_s)->text(), missing);
    QCOMPARE(form().windowTitle(), kCaptionStart + missing);
}

void TestOptionsForm::openingAFolderTakesItAndForgetsTheChallenge() {
    m_window->start();
    Workspace& workspace = form().workspace();
    workspace.challenge.name = "Move";
    workspace.challenge.nameEdit = "Move";
    workspace.targets[kPenryn].table.setCell(0, 0, "Move_KRT_SSE2_1");
    form().refresh();
    form().optionsForm().open();

    auto* folderList = control<QTreeView>(u"DirectoryListBox1"_s);
    const auto* folders = static_cast<const QFileSystemModel*>(folderList->model());
    const QString folder = ToQString(m_results->path());
    emit folderList->activated(folders->index(folder));

    QCOMPARE(control<QLineEdit>(u"FilePathLabeledEdit"_s)->text(), folder);
    QCOMPARE(form().windowTitle(), kCaptionStart + folder);
    QCOMPARE(mainText(u"ChallengeNameEdit"_s), QString());
    QVERIFY(workspace.challenge.name.empty());
    QCOMPARE(workspace.targets[kPenryn].table.cell(0, 0), std::string("Move_KRT_SSE2_1"));
    QVERIFY(form().optionsForm().isVisible());
}

void TestOptionsForm::closingStoresTheTypedPathAndEmptiesWinnersAndPoints() {
    m_window->start();
    Workspace& workspace = form().workspace();
    workspace.rankings.winners.setCell(1, 3, "Move_KRT_SSE2");
    workspace.rankings.points.setCell(0, 0, "Karin Trevelyan");
    form().optionsForm().open();

    auto* path = control<QLineEdit>(u"FilePathLabeledEdit"_s);
    path->clear();
    QTest::keyClicks(path, u"/no/such/folder"_s);
    control<QCheckBox>(u"ExcludeRTLFunctionCheckBox"_s)->click();
    control<QComboBox>(u"WorkbookFormatComboBox"_s)->setCurrentIndex(1);
    QTest::mouseClick(control<QPushButton>(u"CloseBitBtn"_s), Qt::LeftButton);

    QVERIFY(!form().optionsForm().isVisible());
    QCOMPARE(m_window->prompts.errors, QStringList());
    const std::string stored = testing::ReadFile(FromQString(m_window->settingsPath()));
    QVERIFY(Contains(stored, "FilePathLabeledEditText=/no/such/folder"));
    QVERIFY(Contains(stored, "ExcludeRTLFunctionCheckBoxChecked=1"));
    QVERIFY(Contains(stored, "WorkbookFormat=xlsx"));
    QVERIFY(workspace.settings.excludeRtlFunction);
    QCOMPARE(workspace.settings.workbookFormat, WorkbookFormat::Xlsx);
    QCOMPARE(form().windowTitle(), kCaptionStart + u"/no/such/folder"_s);
    QVERIFY(workspace.rankings.winners.cell(1, 3).empty());
    QVERIFY(workspace.rankings.points.cell(0, 0).empty());
    QCOMPARE(workspace.rankings.winners.rowCount(), 16);
}

// The workbook would otherwise be written with the emptied winners and points.
void TestOptionsForm::closingDisablesCreateSpreadsheetsUntilGetWinnersRunsAgain() {
    m_window->start();
    form().chooseFolder(ToQString(m_results->path()));
    form().workspace().settings.authorsFileName = m_results->path() + "/Authors.Ini";
    const auto click = [this](const QString& name) {
        QTest::mouseClick(testing::FindControl(form(), name), Qt::LeftButton);
    };
    QAbstractButton* createSpreadsheets = testing::FindControl(form(), u"CreateSpreadsheetsButton"_s);
    click(u"LoadAllButton"_s);
    click(u"CalcWinnerButton"_s);
    QVERIFY(createSpreadsheets->isEnabled());

    form().optionsForm().open();
    QTest::mouseClick(control<QPushButton>(u"CloseBitBtn"_s), Qt::LeftButton);
    QVERIFY(!createSpreadsheets->isEnabled());

    click(u"CalcWinnerButton"_s);
    QVERIFY(createSpreadsheets->isEnabled());
    QCOMPARE(m_window->prompts.errors, QStringList());
}

}  // namespace tallyforge

QTEST_MAIN(tallyforge::TestOptionsForm)
#include "options_form_test.moc"
