// SPDX-License-Identifier: MIT
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/command_summary.h"
#include "app/qt_text_locale.h"
#include "app/window_prompts.h"
#include "core/interaction.h"
#include "core/workspace.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;

namespace tallyforge {

class BlendedPage;
class CommandProgress;
class ComparisonPage;
class FirstRunPanel;
class BlendedSizePenaltyPage;
class FunctionsToRemovePage;
class GuiInteraction;
class SpeedVersusSizePage;
class StillPicture;
class TAboutForm;
class THelperForm;
class TOptionsForm;
class WindowThreadInteraction;
class WinnersPage;
class WorkspacePage;

// What the main window starts with. Tests point the settings file at a temporary folder and
// pass their own answers and boxes.
struct MainFormSetup {
    QString settingsPath;
    Interaction* interaction = nullptr;  // the commands' questions; the window's own boxes when null
    WindowPrompts* prompts = nullptr;    // error and information boxes, the file chooser; real ones when null
};

// The main window. It owns the workspace for the life of the program, shows it on its
// pages, and runs one command per button.
class TMainForm : public QMainWindow {
    Q_OBJECT

public:
    // Creates the main window, then the about box, the options dialog (which reads the
    // settings file) and the list comparison window.
    explicit TMainForm(const MainFormSetup& setup);
    ~TMainForm() override;

    Workspace& workspace() { return m_workspace; }
    TOptionsForm& optionsForm() { return *m_optionsForm; }
    THelperForm& helperForm() { return *m_helperForm; }

    // Handlers. Each one that runs a command has the command's name, first letter lowered
    // (`rankAndGivePoints` runs RankAndGivePoints), and one that only opens, shows or closes
    // says so (`openOptions`); a button member is its handler's name with `Button`. Two handlers
    // so never read alike, whatever the buttons' captions say: the comment above each names the
    // control it stands behind, once.

    // The folder is taken as if the user had entered it in the options dialog; not while a
    // command runs.
    void enterFolder(const QString& folder);
    // The first page's way in (FirstRunPanel's recent folders): the folder is taken as
    // enterFolder takes it and loaded.
    void openChallengeFolder(const QString& folder);
    // ChooseFolderButton of the first page: asks for a folder and opens it.
    void chooseChallengeFolder();

    // Shows every table, field, caption and enabled state of the workspace again.
    void refresh();

    // LoadFileButton, "Load File": the file the user picks, into the page shown.
    void loadFile();
    // LoadAllButton, "Load All".
    void loadAll();
    // CalcWinnerButton, "Get Winners" of the bottom bar: the rankings, winners and points from
    // the tables loaded.
    void rankAndGivePoints();
    // CreateSpreadsheetsButton, "Create Spreadsheets".
    void createSpreadsheets();
    // CreateReportButton, "Create Report".
    void createReport();
    // DoAllButton, "Do All".
    void doAll();
    // CloseBitBtn, "Close".
    void closeWindow();
    // SpeedButton1, "Options", and Ctrl+O.
    void openOptions();
    // AboutSpeedButton and F1.
    void showAbout();
    // CalculateBlendedButton of the Blended page.
    void calculateBlended();
    // CalculateBlendedSizePenaltyButton of the Blended Size Penalty page.
    void calculateBlendedSizePenalty();
    // GetWinnersButton, "Get Winners" of the Winners page: the winners from the rankings as
    // they stand.
    void getWinners();
    // GivePointsButton of the Winners page.
    void givePointsFromAuthorsFile();
    // CalculateSpeedVersusSizeTableButton of the Speed Versus Size page.
    void calculateSpeedVersusSizeTable();
    // LoadAndDoButton of the Speed Versus Size page.
    void loadAndCalculateSpeedVersusSize();
    // RunButton of the Functions To Remove page.
    void findFunctionsToRemove();
    // LoadAndRunButton of the Functions To Remove page.
    void loadAndFindFunctionsToRemove();
    // CalculateButton of the SubBenchWeight page.
    void loadAndCalculateSubBenchWeights();
    // CompareWithButton of the Comparison page: the folder loaded and scored again, compared
    // with the earlier round in the folder the user chooses.
    void loadAndCompareRounds();

    CommandProgress& progress() { return *m_progress; }
    // The status bar's text: the stage of the command under way, or what the last one did.
    QString statusSummary() const;
    // A command is running: nothing else of the program can start, no dialog opens and no
    // setting changes until it has ended.
    bool busy() const { return m_busy; }

    // While a command runs, the user's input to every window of the program, its shortcuts
    // and mnemonics included, waits; only the boxes the command itself opens take it, and the
    // Close button, which asks.
    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    void showEvent(QShowEvent* event) override;
    // Closing, by any means, asks first when analyses would be lost, and writes the settings
    // file; when that fails the window stays. While a command runs it asks whether to close
    // once the command has ended, and then does.
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* makeTopBar();
    void addPages();
    // `catchUps`: the buttons that compute the page's results again, the first enabled of them
    // is the one the out-of-date bar offers. `tab` is what the page control shows for the page:
    // the page itself unless given.
    void addPage(WorkspacePage* page, const QString& caption, std::vector<Result> shows,
                 const std::vector<QPushButton*>& catchUps, QWidget* tab = nullptr);
    // Until a folder is loaded, the page shown first leads to one instead of blank tables.
    void showFirstRunWhileNothingLoaded();
    void addPageShortcuts();
    void orderTabsAsShown();
    // Which results are current shows in the buttons and the page captions.
    void showWhatIsCurrent();
    void showEnabledCommands();
    void markOutOfDatePages();
    // Why the page's results are out of date, in words; empty when they are not.
    QString whyPageIsOutOfDate(size_t page) const;
    // The page reads the function sizes, which are the template's placeholders.
    bool showsPlaceholderSizes(size_t page) const;
    // A button that computes a page's results again, with its designed caption.
    struct CatchUp {
        QPushButton* button;
        QString caption;
    };
    const CatchUp* firstEnabledCatchUp(size_t page) const;
    // A caption that says an analysis is done shows only while its results are current.
    void showCommandCaptions();
    QWidget* makeBottomBar();
    // A push button of the window whose click runs `onClick`.
    QPushButton* makeConnectedButton(const QString& name, const QString& caption, const QString& hint,
                                     void (TMainForm::*onClick)());
    // Where a command runs: beside the window's event loop, so that the window goes on painting
    // however long a step takes, or on the window's thread, for the few that draw with Qt.
    enum class CommandThread { Beside, Window };
    // Runs one command, shows its error if it fails, and refreshes every view; true on success.
    // A command that writes into `outputFolders` holds their output lock while it runs, after
    // waiting, as it says, for another run that holds one. No command starts while another runs.
    bool runCommand(const std::function<void()>& command, const std::vector<std::string>& outputFolders = {},
                    CommandThread thread = CommandThread::Beside);
    // Runs the command as runCommand does; then the status bar says what it did, `done` when
    // it succeeded, and how many warnings it gave, until the next command ends.
    bool runSummarised(const QString& done, const std::function<void()>& command,
                       const std::vector<std::string>& outputFolders = {},
                       CommandThread thread = CommandThread::Beside);
    void summarise(bool succeeded, const QString& done);
    QWidget* makeStatusBar();
    // The status bar's link to the last command's warnings.
    void showWarningsOfLastCommand();
    bool takesInputWhileBusy(const QObject& receiver, const QEvent& event) const;
    void closeOnceIdle();
    void reportWorkbookWritten();
    void reportPageWritten();
    QString lossQuestion() const;
    void noteAnalysesSavedInPage();
    // The chart's "Save Chart As..." action.
    void saveSpeedVersusSizeChart();

    Workspace m_workspace;
    QtTextLocale m_locale;
    std::string m_settingsPath;
    WindowPrompts m_ownPrompts;
    NotingPrompts m_notingPrompts;
    WindowPrompts& m_prompts;
    QTabWidget* m_pageControl = nullptr;
    StillPicture* m_stillPages = nullptr;  // the page control, pictured while a command runs
    QLineEdit* m_challengeNameEdit = nullptr;
    QLineEdit* m_challengeVersionEdit = nullptr;
    std::vector<WorkspacePage*> m_pages;
    std::vector<std::vector<Result>> m_pageResults;  // what each page shows
    std::vector<std::vector<CatchUp>> m_catchUps;    // what computes each page again
    CatchUp m_loadAllCatchUp{};
    std::vector<QPushButton*> m_offeredCatchUps;  // what each page's bar offers now
    BlendedPage* m_blendedPage = nullptr;
    BlendedSizePenaltyPage* m_blendedSizePenaltyPage = nullptr;
    WinnersPage* m_winnersPage = nullptr;
    QStackedWidget* m_winnersTab = nullptr;  // the Winners page or, until a folder is loaded, the way in
    FirstRunPanel* m_firstRunPanel = nullptr;
    SpeedVersusSizePage* m_speedVersusSizePage = nullptr;
    FunctionsToRemovePage* m_functionsToRemovePage = nullptr;
    WorkspacePage* m_functionSizesPage = nullptr;
    ComparisonPage* m_comparisonPage = nullptr;
    QPushButton* m_loadAllButton = nullptr;
    QPushButton* m_rankAndGivePointsButton = nullptr;
    QPushButton* m_createSpreadsheetsButton = nullptr;
    QPushButton* m_createReportButton = nullptr;
    QPushButton* m_closeWindowButton = nullptr;
    CommandProgress* m_progress = nullptr;
    std::unique_ptr<TAboutForm> m_aboutForm;
    std::unique_ptr<TOptionsForm> m_optionsForm;
    std::unique_ptr<THelperForm> m_helperForm;
    std::unique_ptr<GuiInteraction> m_ownInteraction;
    std::unique_ptr<NotingInteraction> m_notingInteraction;
    // The answers of the test's or the window's own interaction, given on the window's thread.
    std::unique_ptr<WindowThreadInteraction> m_windowThreadInteraction;
    Interaction* m_interaction = nullptr;
    QLabel* m_statusSummary = nullptr;
    QStringList m_lastWarnings;  // of the last command, which the status bar counts
    bool m_shownBefore = false;
    bool m_busy = false;
    QPointer<QWidget> m_modalBeforeCommand;  // a modal window open when the command started
    bool m_closeWhenDone = false;
    std::map<Result, long long> m_savedInPage;  // the serial of each analysis the last page holds
};

}  // namespace tallyforge
