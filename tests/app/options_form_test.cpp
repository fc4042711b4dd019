// SPDX-License-Identifier: MIT
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTreeView>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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
// Titles are compared whole, so a change of wording or spacing here shows up in each test that
// checks one. A usable folder follows the dash directly and without quotes.
const QString kCaptionStart = u"Brenvik Tallyforge 2008 version 1.3.0  -  "_s;

// A folder that cannot be entered stands in quotes with the notice after it: for /gone the title
// ends in "/gone" - Invalid directory, please select a new one!
QString InvalidFolderCaption(const QString& folder) {
    return kCaptionStart + u'"' + folder + u"\" - Invalid directory, please select a new one!"_s;
}
}  // namespace

// Drives the options dialog inside a real main form and checks what it leaves in the workspace
// settings, the window title, the settings file and the recorded prompts. Each test gets a fresh
// results folder and harness from init, puts further folders on disk where it needs them, then
// starts the window with a settings text of its own or with none. After that it types, clicks or
// calls the dialog's methods. Most edits reach the workspace while the dialog is still open, so
// the tests tell apart closing, which keeps them, and Escape, which must undo them.
class TestOptionsForm : public QObject {
    Q_OBJECT

private slots:
    // Qt Test knows these three by name: initTestCase runs once before the first test, init and
    // cleanup run around each one. Renamed, they would run as ordinary tests.
    void initTestCase();
    void init();
    void cleanup();

    // Qt Test finds tests through the meta object and runs them in the order declared here, so a
    // new test must be a private slot.
    void startsFromTheSettingsFile();
    void storedFolderWhoseNameIsNoUtf8IsEnteredByItsBytes();
    void storedFolderThatCannotBeEnteredIsReportedAndLeavesNoUsableFolder();
    void namedFolderThatCannotBeEnteredIsNotReplacedByTheStoredOne();
    void openingAFolderTakesItAndForgetsTheChallenge();
    void closingStoresTheTypedPathAndEmptiesWinnersAndPoints();
    void closingOnATypedFolderThatCannotBeEnteredReportsIt();
    void closingDisablesCreateSpreadsheetsUntilGetWinnersRunsAgain();
    void escapeDropsATypedPath();
    void theFolderListShowsTheChosenAndTheTypedFolder();
    void theFolderTreeWatchesOnlyWhileTheDialogShows();
    void everyControlHasItsOwnMnemonic();
    void oneClickOrReturnInTheListOpensTheFolderOnly();
    void escapeUndoesEveryChangeAndTheCloseBoxKeepsThem();
    void noFolderChosenSelectsNoneInTheList();
    void theListKeepsTheChosenFolderInViewAsFoldersAppear();
    void openedFoldersBecomeRecentOnes();

private:
    TMainForm& form() const { return m_window->form(); }
    // Searches below the options dialog, while mainText searches the main form. The default type
    // suits controls that are only clicked.
    template <typename T = QAbstractButton>
    T* control(const QString& name) const {
        return testing::FindControl<T>(form().optionsForm(), name);
    }
    // Opens the dialog as the user does, so that it takes the keys.
    TOptionsForm& openOptions() const {
        // Keys sent to QApplication::focusWidget() need an active window, because without one
        // there is no focus widget. Tests that send keys straight to a known control can do with
        // show() or open().
        TOptionsForm& options = form().optionsForm();
        options.open();
        activate(options);
        return options;
    }
    // QVERIFY leaves the function with a plain return, so it needs a void function and cannot
    // stand in openOptions, which returns a reference.
    static void activate(QWidget& window) {
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
    // Call this only while the dialog shows: the list has its folder model just for that time, and
    // the cast relies on it. With no current folder the result is an empty string.
    QString shownInList() const {
        const auto* list = control<QTreeView>(u"DirectoryListBox1"_s);
        return static_cast<const QFileSystemModel*>(list->model())->filePath(list->currentIndex());
    }
    QString mainText(const QString& name) const {
        return testing::FindControl<QLineEdit>(form(), name)->text();
    }

    // Qt Test runs all tests on one object, so these are optionals that init fills anew. The
    // window is declared after the folder and so is also destroyed before it.
    std::optional<TempFolder> m_results;
    std::optional<testing::MainFormHarness> m_window;
};

void TestOptionsForm::initTestCase() {
    testing::SealTestWorld();
}

void TestOptionsForm::init() {
    // The example files are in place before a window exists. Starting the window is left to the
    // test, because its settings text names this folder and some tests must first add folders to
    // it.
    m_results.emplace();
    m_results->copyExample();
    m_window.emplace();
}

void TestOptionsForm::cleanup() {
    // The window goes first, so that it never outlives the folder it works in.
    m_window.reset();
    m_results.reset();
}

void TestOptionsForm::escapeDropsATypedPath() {
    m_window->start("[Settings]\r\nFilePathLabeledEditText=" + m_results->path() + "\r\n");
    TOptionsForm& options = form().optionsForm();
    options.show();
    auto* path = testing::FindControl<QLineEdit>(options, u"FilePathLabeledEdit"_s);
    // The typed text must replace the stored path. Without the selection it would be added to it,
    // as the next test does on purpose.
    path->selectAll();
    QTest::keyClicks(path, u"/elsewhere"_s);
    // Typing changes the setting at once, before the dialog closes. This check proves that Escape
    // has something to undo.
    QCOMPARE(form().workspace().settings.resultFolder, std::string("/elsewhere"));

    QTest::keyClick(path, Qt::Key_Escape);

    QVERIFY(!options.isVisible());
    QCOMPARE(form().workspace().settings.resultFolder, m_results->path());
    QCOMPARE(path->text(), ToQString(m_results->path()));
    QCOMPARE(form().windowTitle(), kCaptionStart + ToQString(m_results->path()));
    // Typing a folder and dropping it again raises no error prompt.
    QCOMPARE(m_window->prompts.errors, QStringList());
}

// The list opens on the chosen folder and moves to a folder as it is typed; a typed folder the
// dialog closed on is the chosen one the next time.
void TestOptionsForm::theFolderListShowsTheChosenAndTheTypedFolder() {
    // The folder must exist before its path is typed, since the list can only move to a folder on
    // disk.
    std::filesystem::create_directory(m_results->path() + "/typed");
    m_window->start("[Settings]\r\nFilePathLabeledEditText=" + m_results->path() + "\r\n");
    TOptionsForm& options = form().optionsForm();
    options.show();
    auto* list = testing::FindControl<QTreeView>(options, u"DirectoryListBox1"_s);
    const auto shown = [list] {
        return static_cast<const QFileSystemModel*>(list->model())->filePath(list->currentIndex());
    };
    // QFileSystemModel reads folders in the background, so the current row and its place in the
    // view are waited for rather than checked once.
    QTRY_COMPARE(shown(), ToQString(m_results->path()));
    QTRY_VERIFY(list->visualRect(list->currentIndex()).intersects(list->viewport()->rect()));

    auto* path = testing::FindControl<QLineEdit>(options, u"FilePathLabeledEdit"_s);
    // The keys go to the end of the stored path, so a folder /tmp/x becomes /tmp/x/typed.
    QTest::keyClicks(path, u"/typed"_s);
    QTRY_COMPARE(shown(), ToQString(m_results->path() + "/typed"));
    options.done(QDialog::Accepted);

    options.show();
    QTRY_COMPARE(shown(), ToQString(m_results->path() + "/typed"));
    options.done(QDialog::Accepted);
}

void TestOptionsForm::startsFromTheSettingsFile() {
    m_window->start("[Settings]\r\nFilePathLabeledEditText=" + m_results->path() +
                    "\r\nExcludeRTLFunctionCheckBoxChecked=1\r\n");

    const QString folder = ToQString(m_results->path());
    QCOMPARE(m_window->prompts.errors, QStringList());
    QCOMPARE(control<QLineEdit>(u"FilePathLabeledEdit"_s)->text(), folder);
    QVERIFY(control<QCheckBox>(u"ExcludeRTLFunctionCheckBox"_s)->isChecked());
    // Neither of these two keys is in the settings text above, and a missing key must read as off.
    QVERIFY2(!control<QCheckBox>(u"AlsoWriteWebPageCheckBox"_s)->isChecked(), "a file without the key");
    QVERIFY2(!control<QCheckBox>(u"AlsoWriteCsvCheckBox"_s)->isChecked(), "a file without the key");
    QCOMPARE(form().windowTitle(), kCaptionStart + folder);
    // The settings text names no challenge, yet the name and version are there right after the
    // start. A folder picked later in the dialog leaves the name empty instead, as
    // openingAFolderTakesItAndForgetsTheChallenge checks.
    QCOMPARE(mainText(u"ChallengeNameEdit"_s), u"Move"_s);
    QCOMPARE(mainText(u"ChallengeVersionNumberEdit"_s), u"1.3"_s);
    QCOMPARE(form().optionsForm().size(), QSize(392, 569));
    QCOMPARE(form().optionsForm().windowTitle(), u"Options"_s);
}

// The settings file keeps the folder's bytes; the next start enters that folder, not the one
// its name reads as, and keeps it for the next settings file.
void TestOptionsForm::storedFolderWhoseNameIsNoUtf8IsEnteredByItsBytes() {
    // A lone E9 byte is é in Latin-1 but an incomplete sequence in UTF-8. Turned into a QString
    // and back it would not give the same byte, so the test keeps this path in a std::string
    // throughout.
    const std::string folder = m_results->path() + "/caf\xE9";
    std::filesystem::create_directory(folder);
    // Without the recursive option this copies just the files that lie directly in the example
    // folder.
    std::filesystem::copy(SourcePath("examples/Move"), folder);
    m_window->start("[Settings]\r\nFilePathLabeledEditText=" + folder + "\r\n");

    QCOMPARE(m_window->prompts.errors, QStringList());
    QCOMPARE(form().workspace().settings.resultFolder, folder);
    QCOMPARE(mainText(u"ChallengeNameEdit"_s), u"Move"_s);
    // Closing takes over the path field, which can show this name only as text. A field the user
    // left alone must not replace the stored bytes.
    form().optionsForm().done(QDialog::Accepted);
    QCOMPARE(form().workspace().settings.resultFolder, folder);
}

void TestOptionsForm::storedFolderThatCannotBeEnteredIsReportedAndLeavesNoUsableFolder() {
    const QString missing = ToQString(m_results->path()) + u"/gone"_s;
    m_window->start("[Settings]\r\nFilePathLabeledEditText=" + FromQString(missing) + "\r\n");

    // Comparing the whole list also proves that the failure is reported once and not again by a
    // later step of the start.
    QCOMPARE(m_window->prompts.errors,
             QStringList({u"Cannot enter folder \""_s + missing + u"\". No such file or directory."_s}));
    QCOMPARE(control<QLineEdit>(u"FilePathLabeledEdit"_s)->text(), missing);
    QCOMPARE(form().windowTitle(), InvalidFolderCaption(missing));
}

// As `tallyforge /no/such/folder` starts over a stored folder: "Do All" must not load and
// overwrite the stored folder's workbook.
void TestOptionsForm::namedFolderThatCannotBeEnteredIsNotReplacedByTheStoredOne() {
    m_window->start("[Settings]\r\nFilePathLabeledEditText=" + m_results->path() + "\r\n");
    form().workspace().settings.authorsFileName = m_results->path() + "/Authors.Ini";
    // Real results are loaded first, so that the empty fields and grid further down prove clearing
    // and not just a window that never held anything.
    QTest::mouseClick(testing::FindControl(form(), u"LoadAllButton"_s), Qt::LeftButton);
    QCOMPARE(mainText(u"PenrynCPUTypeLabeledEdit"_s), u"Intel(R) Core(TM)2 Duo CPU E8400 @ 3.00GHz"_s);

    const QString missing = u"/no/such/folder"_s;
    form().enterFolder(missing);

    QCOMPARE(m_window->prompts.errors,
             QStringList({u"Cannot enter folder \"/no/such/folder\". No such file or directory."_s}));
    QCOMPARE(control<QLineEdit>(u"FilePathLabeledEdit"_s)->text(), missing);
    QCOMPARE(form().windowTitle(), InvalidFolderCaption(missing));
    const QAbstractItemModel* penryn =
        testing::FindControl<QTableView>(form(), u"PenrynStringGrid"_s)->model();
    // A cleared grid is one blank cell, not zero rows and columns.
    QCOMPARE(penryn->rowCount(), 1);
    QCOMPARE(penryn->columnCount(), 1);
    QCOMPARE(penryn->index(0, 0).data().toString(), QString());
    QCOMPARE(mainText(u"PenrynCPUTypeLabeledEdit"_s), QString());
    QCOMPARE(mainText(u"ChallengeNameEdit"_s), QString());
    QVERIFY(!testing::FindControl(form(), u"CalcWinnerButton"_s)->isEnabled());

    QTest::mouseClick(testing::FindControl(form(), u"DoAllButton"_s), Qt::LeftButton);
    // The first error came from entering the folder, and Do All adds exactly one more. No success
    // message and no workbook in the stored folder may follow.
    QCOMPARE(m_window->prompts.errors.size(), 2);
    QCOMPARE(m_window->prompts.informations, QStringList());
    QVERIFY(!std::filesystem::exists(m_results->path() + "/MoveBenchmark13.xls"));
    QCOMPARE(form().workspace().settings.resultFolder, std::string("/no/such/folder"));
}

void TestOptionsForm::openingAFolderTakesItAndForgetsTheChallenge() {
    m_window->start();
    Workspace& workspace = form().workspace();
    workspace.challenge.name = "Move";
    workspace.challenge.nameEdit = "Move";
    // This cell stands for results loaded earlier. The test ends by checking that choosing a
    // folder drops the challenge name but leaves the tables alone.
    workspace.targets[kPenryn].table.setCell(0, 0, "Move_KRT_SSE2_1");
    form().refresh();
    form().optionsForm().open();

    auto* folderList = control<QTreeView>(u"DirectoryListBox1"_s);
    const auto* folders = static_cast<const QFileSystemModel*>(folderList->model());
    const QString folder = ToQString(m_results->path());
    // Emitting the signal spares the test from waiting until the row is laid out. A real mouse
    // click is covered by oneClickOrReturnInTheListOpensTheFolderOnly.
    emit folderList->clicked(folders->index(folder));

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
    // Both tables get a value beforehand, so that finding the cells empty after closing means
    // something.
    workspace.rankings.winners.setCell(1, 3, "Move_KRT_SSE2");
    workspace.rankings.points.setCell(0, 0, "Karin Trevelyan");
    form().optionsForm().open();

    const QString folder = ToQString(m_results->path());
    auto* path = control<QLineEdit>(u"FilePathLabeledEdit"_s);
    path->clear();
    QTest::keyClicks(path, folder);
    control<QCheckBox>(u"ExcludeRTLFunctionCheckBox"_s)->click();
    // Index 1 is the xlsx entry, as the stored WorkbookFormat and the workspace value below
    // confirm.
    control<QComboBox>(u"WorkbookFormatComboBox"_s)->setCurrentIndex(1);
    control<QCheckBox>(u"AlsoWriteWebPageCheckBox"_s)->click();
    control<QCheckBox>(u"AlsoWriteCsvCheckBox"_s)->click();
    QTest::mouseClick(control<QPushButton>(u"CloseBitBtn"_s), Qt::LeftButton);

    QVERIFY(!form().optionsForm().isVisible());
    QCOMPARE(m_window->prompts.errors, QStringList());
    // The file is read after the dialog has closed; the workspace is checked as well, since the
    // two could differ.
    const std::string stored = testing::ReadFile(FromQString(m_window->settingsPath()));
    QVERIFY(Contains(stored, "FilePathLabeledEditText=" + m_results->path()));
    QVERIFY(Contains(stored, "ExcludeRTLFunctionCheckBoxChecked=1"));
    QVERIFY(Contains(stored, "WorkbookFormat=xlsx"));
    QVERIFY(Contains(stored, "AlsoWriteWebPage=1"));
    QVERIFY(Contains(stored, "AlsoWriteCsv=1"));
    QVERIFY(workspace.settings.excludeRtlFunction);
    QVERIFY(workspace.settings.alsoWriteWebPage);
    QVERIFY(workspace.settings.alsoWriteCsv);
    QCOMPARE(workspace.settings.workbookFormat, WorkbookFormat::Xlsx);
    QCOMPARE(form().windowTitle(), kCaptionStart + folder);
    QVERIFY(workspace.rankings.winners.cell(1, 3).empty());
    QVERIFY(workspace.rankings.points.cell(0, 0).empty());
    // Emptying clears the cells but leaves the winners table with its 16 rows.
    QCOMPARE(workspace.rankings.winners.rowCount(), 16);
}

// The typed folder is stored as typed, but the window keeps nothing of the folder before.
void TestOptionsForm::closingOnATypedFolderThatCannotBeEnteredReportsIt() {
    m_window->start();
    form().enterFolder(ToQString(m_results->path()));
    // Loading fills the grid and the CPU field, so the last two checks can show that nothing of
    // the earlier folder stays.
    QTest::mouseClick(testing::FindControl(form(), u"LoadAllButton"_s), Qt::LeftButton);
    form().optionsForm().open();

    auto* path = control<QLineEdit>(u"FilePathLabeledEdit"_s);
    path->clear();
    QTest::keyClicks(path, u"/no/such/folder"_s);
    QTest::mouseClick(control<QPushButton>(u"CloseBitBtn"_s), Qt::LeftButton);

    QVERIFY(!form().optionsForm().isVisible());
    QCOMPARE(m_window->prompts.errors,
             QStringList({u"Cannot enter folder \"/no/such/folder\". No such file or directory."_s}));
    QVERIFY(Contains(testing::ReadFile(FromQString(m_window->settingsPath())),
                     "FilePathLabeledEditText=/no/such/folder"));
    QCOMPARE(form().windowTitle(), InvalidFolderCaption(u"/no/such/folder"_s));
    QCOMPARE(testing::FindControl<QTableView>(form(), u"PenrynStringGrid"_s)->model()->rowCount(), 1);
    QCOMPARE(mainText(u"PenrynCPUTypeLabeledEdit"_s), QString());
}

// The workbook would otherwise be written with the emptied winners and points.
void TestOptionsForm::closingDisablesCreateSpreadsheetsUntilGetWinnersRunsAgain() {
    m_window->start();
    form().enterFolder(ToQString(m_results->path()));
    form().workspace().settings.authorsFileName = m_results->path() + "/Authors.Ini";
    const auto click = [this](const QString& name) {
        QTest::mouseClick(testing::FindControl(form(), name), Qt::LeftButton);
    };
    QAbstractButton* createSpreadsheets = testing::FindControl(form(), u"CreateSpreadsheetsButton"_s);
    click(u"LoadAllButton"_s);
    click(u"CalcWinnerButton"_s);
    QVERIFY(createSpreadsheets->isEnabled());

    form().optionsForm().open();
    // Nothing was changed in the dialog. Closing alone empties the rankings, and so must disable
    // the button.
    QTest::mouseClick(control<QPushButton>(u"CloseBitBtn"_s), Qt::LeftButton);
    QVERIFY(!createSpreadsheets->isEnabled());

    click(u"CalcWinnerButton"_s);
    QVERIFY(createSpreadsheets->isEnabled());
    QCOMPARE(m_window->prompts.errors, QStringList());
}

// An idle window does no work while other programs change files in the folders it showed.
void TestOptionsForm::theFolderTreeWatchesOnlyWhileTheDialogShows() {
    m_window->start("[Settings]\r\nFilePathLabeledEditText=" + m_results->path() + "\r\n");
    auto* folderList = control<QTreeView>(u"DirectoryListBox1"_s);
    const auto folderModels = [this] {
        // findChildren searches the whole tree below the dialog, so the count finds a model that
        // is still owned there even when the view no longer uses it. The expected counts are 0
        // before opening, 1 while open and 0 after closing.
        return form().optionsForm().findChildren<QFileSystemModel*>().size();
    };
    QCOMPARE(folderModels(), 0);

    form().optionsForm().open();
    QCOMPARE(folderModels(), 1);
    const auto* folders = qobject_cast<const QFileSystemModel*>(folderList->model());
    QVERIFY(folders != nullptr);
    QCOMPARE(folders->filePath(folderList->currentIndex()), ToQString(m_results->path()));

    QTest::mouseClick(control<QPushButton>(u"CloseBitBtn"_s), Qt::LeftButton);
    QCOMPARE(folderModels(), 0);
    // The view must let go of the model too, so code that reads the list after closing has to
    // expect null.
    QCOMPARE(folderList->model(), nullptr);
}

// Alt with the underlined letter reaches each control; no two share a letter.
void TestOptionsForm::everyControlHasItsOwnMnemonic() {
    m_window->start("[Settings]\r\nFilePathLabeledEditText=" + m_results->path() + "\r\n");
    TOptionsForm& options = openOptions();
    // Alt with a check box's letter also toggles the box, not just focuses it. That is why the
    // three check box settings are expected to be on at the end.
    const std::pair<Qt::Key, QString> keys[] = {
        {Qt::Key_F, u"FilePathLabeledEdit"_s},        {Qt::Key_O, u"DirectoryListBox1"_s},
        {Qt::Key_E, u"ExcludeRTLFunctionCheckBox"_s}, {Qt::Key_R, u"WorkbookFormatComboBox"_s},
        {Qt::Key_W, u"AlsoWriteWebPageCheckBox"_s},   {Qt::Key_L, u"AlsoWriteCsvCheckBox"_s},
    };
    for (const auto& [key, name] : keys) {
        // Each key goes to the control reached by the one before, so the shortcuts are shown to
        // work from anywhere in the dialog.
        QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
        QVERIFY2(QApplication::focusWidget() == control<QWidget>(name), qPrintable(name));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
    // Qt shows a button pressed by its shortcut as held down for a moment before it clicks, so the
    // dialog closes a little later.
    QTRY_VERIFY(!options.isVisible());
    QVERIFY(form().workspace().settings.excludeRtlFunction);
    QVERIFY(form().workspace().settings.alsoWriteWebPage);
    QVERIFY(form().workspace().settings.alsoWriteCsv);
}

// A click on a folder chooses it; Return on one opens it and leaves the dialog open.
void TestOptionsForm::oneClickOrReturnInTheListOpensTheFolderOnly() {
    for (const char* name : {"clicked", "returned"}) {
        std::filesystem::create_directory(m_results->path() + "/" + name);
    }
    m_window->start("[Settings]\r\nFilePathLabeledEditText=" + m_results->path() + "\r\n");
    TOptionsForm& options = openOptions();
    auto* list = control<QTreeView>(u"DirectoryListBox1"_s);
    const auto* folders = static_cast<const QFileSystemModel*>(list->model());
    // The index is looked up anew for each use, because a plain model index should not be kept
    // while the model is still reading and sorting.
    const auto indexOf = [&](const char* name) {
        return folders->index(ToQString(m_results->path()) + u'/' + QLatin1StringView(name));
    };
    QTRY_VERIFY(list->visualRect(indexOf("clicked")).intersects(list->viewport()->rect()));

    // visualRect gives viewport coordinates, so the click must go to the viewport and not to the
    // list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(indexOf("clicked")).center());
    QCOMPARE(form().workspace().settings.resultFolder, m_results->path() + "/clicked");

    list->setFocus();
    // This only moves the current row; the folder is checked after Return.
    list->setCurrentIndex(indexOf("returned"));
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(form().workspace().settings.resultFolder, m_results->path() + "/returned");
    QCOMPARE(control<QLineEdit>(u"FilePathLabeledEdit"_s)->text(),
             ToQString(m_results->path() + "/returned"));
    QVERIFY(options.isVisible());
    options.done(QDialog::Accepted);
}

void TestOptionsForm::escapeUndoesEveryChangeAndTheCloseBoxKeepsThem() {
    std::filesystem::create_directory(m_results->path() + "/other");
    m_window->start("[Settings]\r\nFilePathLabeledEditText=" + m_results->path() + "\r\n");
    Workspace& workspace = form().workspace();
    // Entering another folder forgets the challenge, so a name is set here to see whether Escape
    // brings it back.
    workspace.challenge.name = "Move";
    workspace.challenge.nameEdit = "Move";
    form().refresh();
    // This must be a copy: a reference would follow the edits and compare equal whatever Escape
    // did.
    const Settings before = workspace.settings;
    const QString title = form().windowTitle();
    TOptionsForm& options = openOptions();
    options.enterFolder(ToQString(m_results->path() + "/other"));
    control<QCheckBox>(u"ExcludeRTLFunctionCheckBox"_s)->click();
    control<QCheckBox>(u"AlsoWriteWebPageCheckBox"_s)->click();
    control<QCheckBox>(u"AlsoWriteCsvCheckBox"_s)->click();
    control<QComboBox>(u"WorkbookFormatComboBox"_s)->setCurrentIndex(1);
    // The keys extend the folder just entered to /other/typed, so Escape has to go back past two
    // changes to the folder, not just the last.
    QTest::keyClicks(control<QLineEdit>(u"FilePathLabeledEdit"_s), u"/typed"_s);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);

    QVERIFY(!options.isVisible());
    QCOMPARE(workspace.settings.resultFolder, before.resultFolder);
    QCOMPARE(workspace.settings.excludeRtlFunction, before.excludeRtlFunction);
    QCOMPARE(workspace.settings.alsoWriteWebPage, before.alsoWriteWebPage);
    QCOMPARE(workspace.settings.alsoWriteCsv, before.alsoWriteCsv);
    QCOMPARE(workspace.settings.workbookFormat, before.workbookFormat);
    QCOMPARE(workspace.challenge.name, std::string("Move"));
    QCOMPARE(mainText(u"ChallengeNameEdit"_s), u"Move"_s);
    QCOMPARE(form().windowTitle(), title);
    // Opening again shows that the controls were reset along with the workspace and do not still
    // hold the dropped values.
    openOptions();
    QTRY_COMPARE(shownInList(), ToQString(m_results->path()));
    QCOMPARE(control<QCheckBox>(u"ExcludeRTLFunctionCheckBox"_s)->isChecked(), before.excludeRtlFunction);

    control<QCheckBox>(u"ExcludeRTLFunctionCheckBox"_s)->click();
    // QDialog by default treats closing the window as a rejection, just like Escape. The dialog
    // has to keep the two apart, as this one stores the changes.
    options.close();
    QVERIFY(!options.isVisible());
    QVERIFY(workspace.settings.excludeRtlFunction);
    QVERIFY(testing::ReadFile(FromQString(m_window->settingsPath()))
                .find("ExcludeRTLFunctionCheckBoxChecked=1") != std::string::npos);
}

void TestOptionsForm::noFolderChosenSelectsNoneInTheList() {
    m_window->start();
    openOptions();
    auto* list = control<QTreeView>(u"DirectoryListBox1"_s);
    // A retrying check would pass at once here. The fixed wait gives a late selection time to
    // appear before the test says there is none.
    QTest::qWait(200);
    QVERIFY(!list->currentIndex().isValid());
    QVERIFY(list->selectionModel()->selectedIndexes().isEmpty());
    form().optionsForm().done(QDialog::Accepted);
}

// The list opens on the chosen folder each time, however the reading and sorting of the
// folders on its way falls, also when folders appear above it while it shows.
void TestOptionsForm::theListKeepsTheChosenFolderInViewAsFoldersAppear() {
    // The name sorts after "appeared ...", so folders added later land above it and push its row
    // down.
    const std::string chosen = m_results->path() + "/zz chosen";
    std::filesystem::create_directory(chosen);
    m_window->start("[Settings]\r\nFilePathLabeledEditText=" + chosen + "\r\n");
    auto* list = control<QTreeView>(u"DirectoryListBox1"_s);
    const auto inView = [list] {
        return list->visualRect(list->currentIndex()).intersects(list->viewport()->rect());
    };
    // Where the background reading falls differs from one opening to the next, so a single try
    // could pass by luck. A failure prints the number of the opening.
    for (int opening = 0; opening < 30; ++opening) {
        openOptions();
        QTRY_COMPARE(shownInList(), ToQString(chosen));
        QTest::qWait(20);
        QTRY_VERIFY2(inView(), qPrintable(QString::number(opening)));
        form().optionsForm().done(QDialog::Accepted);
    }

    openOptions();
    QTRY_VERIFY(inView());
    for (int i = 0; i < 200; ++i) {
        // Counting from 1000 keeps the numbers at four digits, from "appeared 1000" to "appeared
        // 1199".
        std::filesystem::create_directory(m_results->path() + "/appeared " + std::to_string(1000 + i));
    }
    const auto* folders = static_cast<const QFileSystemModel*>(list->model());
    // The 200 new folders and the chosen one make 201. The example's files are not counted, so the
    // list holds folders only.
    QTRY_COMPARE(folders->rowCount(folders->index(ToQString(m_results->path()))), 201);
    // Sorting and scrolling may still follow once the rows are there. The view must be right after
    // they settle, so the check comes after a wait and is not retried.
    QTest::qWait(300);
    QVERIFY(inView());
    form().optionsForm().done(QDialog::Accepted);
}

// A folder opened in the list or closed on becomes the first of the recent folders.
void TestOptionsForm::openedFoldersBecomeRecentOnes() {
    const std::string typed = m_results->path() + "/typed";
    std::filesystem::create_directory(typed);
    m_window->start();
    TOptionsForm& options = openOptions();
    options.enterFolder(ToQString(m_results->path()));
    // Entering a folder records it at once, without closing the dialog.
    QCOMPARE(options.recentFolders(), std::vector<std::string>{m_results->path()});
    auto* path = control<QLineEdit>(u"FilePathLabeledEdit"_s);
    path->clear();
    QTest::keyClicks(path, ToQString(typed));
    options.done(QDialog::Accepted);
    // The newest folder comes first, and the partial paths passed through while typing are not
    // recorded. The outer parentheses keep the macro from splitting its arguments at the comma
    // inside the braces.
    QCOMPARE(options.recentFolders(), (std::vector<std::string>{typed, m_results->path()}));
}

}  // namespace tallyforge

// Provides main with a QApplication, which the widgets need. The moc output is included after it
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(tallyforge::TestOptionsForm)
#include "options_form_test.moc"
