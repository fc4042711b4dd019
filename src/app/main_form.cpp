// SPDX-License-Identifier: MIT
#include "app/main_form.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QShortcut>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/about_form.h"
#include "app/command_progress.h"
#include "app/command_thread.h"
#include "app/comparison_page.h"
#include "app/controls.h"
#include "app/first_run_panel.h"
#include "app/fitted_font.h"
#include "app/gui_interaction.h"
#include "app/helper_form.h"
#include "app/options_form.h"
#include "app/override_cursor.h"
#include "app/pages.h"
#include "app/program_files.h"
#include "app/program_icon.h"
#include "app/qt_text.h"
#include "app/qt_text_locale.h"
#include "app/readable_colours.h"
#include "app/speed_versus_size_chart.h"
#include "app/still_picture.h"
#include "app/window_placement.h"
#include "chains/command_chains.h"
#include "chains/compare_rounds.h"
#include "core/file_saving.h"
#include "core/output_lock.h"
#include "core/provenance.h"
#include "loading/function_sizes.h"
#include "loading/load_all.h"
#include "loading/load_file.h"
#include "loading/settings.h"
#include "report/report_page.h"
#include "scoring/blended.h"
#include "scoring/blended_size_penalty.h"
#include "scoring/functions_to_remove.h"
#include "scoring/speed_versus_size.h"
#include "scoring/winners.h"
#include "spreadsheet/csv_sheets.h"
#include "spreadsheet/workbook_layout.h"

namespace tallyforge {

using namespace Qt::StringLiterals;

namespace {

// Builds the program's main window over one workspace and turns its buttons and shortcuts into
// commands on that workspace. A slot hands its command to runSummarised, which runs it through
// runCommand and then writes the outcome in the status line. While a command runs, m_busy and an
// event filter on the application hold back the user's input, and the pages show a still picture.
// Afterwards refresh has the pages read the workspace again, and showWhatIsCurrent sets which
// buttons are enabled, their captions and the out-of-date marks. The constructor's order matters:
// the bottom bar's buttons and progress display have to exist before the pages, the status bar and
// the interaction that use them.
constexpr int kClientWidth = 947;
constexpr int kClientHeight = 626;
constexpr int kMargin = 4;

// The thirteen page captions have to fit the fixed window in one row, without scroll
// buttons, whatever the desktop's font.
void FitPageCaptions(QTabBar& bar, int width) {
    // The style sheet goes on before the font is fitted, because its padding, borders and margins
    // count in the size hint measured below.
    bar.setStyleSheet(
        u"QTabBar::tab { padding: 3px 6px; margin-right: 1px; border: 1px solid palette(mid); border-bottom: "
        u"none;"
        " border-top-left-radius: 3px; border-top-right-radius: 3px; background: palette(button); }"
        " QTabBar::tab:selected { background: palette(base); }"
        " QTabBar::tab:!selected { margin-top: 2px; }"_s);
    QFont font = bar.font();
    font.setStretch(QFont::SemiCondensed);
    // The trial fonts are set on the bar itself, since its own size hint is what is measured. The
    // outer setFont then puts on the font that ShrinkUntilFits returned, whichever one was tried
    // last.
    bar.setFont(ShrinkUntilFits(font, [&bar, width](const QFont& candidate) {
        bar.setFont(candidate);
        return bar.sizeHint().width() <= width;
    }));
}

// A picture button; `caption` shows beside the picture when given, and names the button to
// a screen reader as `accessibleName` does otherwise.
QToolButton* MakeSpeedButton(const QString& name, QStyle::StandardPixmap picture, const QString& hint,
                             const QString& caption, const QString& accessibleName) {
    // Made without a parent: the layout of makeTopBar hands the button to the bar, which then owns
    // it.
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setIcon(QApplication::style()->standardIcon(picture));
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setAccessibleName(accessibleName);
    if (!caption.isEmpty()) {
        button->setText(caption);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    return button;
}

// The field is only for showing: refresh writes the challenge's name and version into it from the
// workspace. The width is in pixels.
QLineEdit* MakeChallengeField(const QString& name, int width) {
    auto* field = new QLineEdit;
    field->setObjectName(name);
    field->setReadOnly(true);
    field->setFixedWidth(width);
    return field;
}

// The window opens at its designed size and can grow; on a screen too small for it (a high
// scale on a laptop) it opens as large as the screen allows and may shrink to that.
void SizeToDesignWithinScreen(QWidget& window) {
    const QSize size = SizeWithinScreen(window, QSize(kClientWidth, kClientHeight));
    window.setMinimumSize(size);
    window.resize(size);
}

// Gives a caption without its mnemonic mark: "Get &Winners" becomes "Get Winners". The argument is
// taken by value because remove changes the string it is called on.
QString PlainCaption(QString caption) {
    return caption.remove(u'&');
}

// Shows the caption a command gave its button. Another caption than the designed one ("Running",
// "Done") keeps the button's mnemonic and names its command in the tooltip.
void ShowCommandCaption(QPushButton& button, const std::string& caption, const QString& designed) {
    const QString shown = TranslatedCaption(designed);
    // The command's caption is compared with the designed one before translation and without its
    // ampersand, so the test gives the same answer in each language of the window.
    if (ToQString(caption) == PlainCaption(designed)) {
        button.setText(shown);
        button.setToolTip(QString());
    } else {
        button.setText(TranslatedCaption(ToQString(caption)));
        button.setToolTip(PlainCaption(shown));
        // Has to follow setText, which sets the button's shortcut from the new text and so clears
        // it for a caption without a mnemonic, such as "Running".
        button.setShortcut(QKeySequence::mnemonic(shown));
    }
}

// Names the kinds of event that eventFilter swallows during a command. Paint, timer and close
// events fall to the default and go through, so the window keeps painting and a request to close
// still reaches closeEvent. ShortcutOverride is listed beside KeyPress because Qt sends it ahead
// of the key press itself.
bool IsUserInput(const QEvent& event) {
    switch (event.type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::Drop:
            return true;
        default:
            return false;
    }
}

// The widgets of `page` that Tab reaches, column by column from the left, each from the top,
// as the page shows them. A radio item is one of them while it is the checked one of its group.
std::vector<QWidget*> TabStopsOf(QWidget& page) {
    std::vector<QWidget*> stops;
    for (QWidget* child : page.findChildren<QWidget*>()) {
        // A radio item is taken whatever its focus policy says at this moment, because the chain
        // is built once while the checked item of a group can change later.
        const bool reached = (child->focusPolicy() & Qt::TabFocus) != 0 || qobject_cast<QRadioButton*>(child);
        // A widget with a focus proxy passes its focus on, so it is no stop of its own; the proxy
        // is found as a child itself if it lies on the page.
        if (reached && child->focusProxy() == nullptr) {
            stops.push_back(child);
        }
    }
    // Pairs compare by x first and by y only when x is equal: a widget at (10, 200) comes before
    // one at (300, 20). The corners are mapped to the page, so widgets nested in different
    // containers can be compared.
    const auto place = [&page](const QWidget* widget) {
        const QPoint corner = widget->mapTo(&page, QPoint(0, 0));
        return std::pair(corner.x(), corner.y());
    };
    std::stable_sort(stops.begin(), stops.end(),
                     [&place](const QWidget* a, const QWidget* b) { return place(a) < place(b); });
    return stops;
}

// The widget that `receiver` is or belongs to: a shortcut or an action lives on a widget.
const QWidget* OwningWidget(const QObject* receiver) {
    // Climbs the parents until a widget turns up. The result is null when the chain ends without
    // one, and takesInputWhileBusy refuses the input in that case.
    while (receiver != nullptr && !receiver->isWidgetType()) {
        receiver = receiver->parent();
    }
    return static_cast<const QWidget*>(receiver);
}

// An analysis that closing the window can lose, as lossQuestion names it. `plural` chooses between
// "are" and "is" when this is the one analysis named.
struct AnalysisName {
    Result result;
    const char* name;  // translated where it is shown
    bool plural;
};

// The order here is the order in the question. The names begin in lower case because they may
// stand in the middle of the sentence; lossQuestion raises the first letter of the whole list.
const AnalysisName kAnalysisNames[] = {
    {Result::SpeedVersusSize, QT_TRANSLATE_NOOP("tallyforge::TMainForm", "the speed-versus-size table"),
     false},
    {Result::FunctionsToRemove, QT_TRANSLATE_NOOP("tallyforge::TMainForm", "the functions to remove"), true},
    {Result::SubBenchWeights, QT_TRANSLATE_NOOP("tallyforge::TMainForm", "the weights"), true},
};

// The result's enum value is the index into the stamps, so the two have to stay in step. The
// callers compare serials for equality, to tell whether the analysis held now is the one that was
// saved.
long long SerialOf(const Workspace& workspace, Result result) {
    return workspace.provenance.stamps[static_cast<size_t>(result)].serial;
}

// The name is worked out from the workspace at the moment of the call, so a command that loads
// another folder has to finish before this text is made, as in doAll. The context is spelled out
// because a free function has no tr of its own.
QString WorkbookWritten(const Workspace& workspace) {
    return QCoreApplication::translate("tallyforge::TMainForm", "Workbook written to %1")
        .arg(ToQString(WorkbookFileName(workspace)));
}

QString CsvFilesWritten(const Workspace& workspace) {
    return QCoreApplication::translate("tallyforge::TMainForm", "CSV files written to %1")
        .arg(ToQString(CsvFolderBesideWorkbook(workspace)));
}

QString ReportWritten(const Workspace& workspace) {
    return QCoreApplication::translate("tallyforge::TMainForm", "Report written to %1")
        .arg(ToQString(ReportFileName(workspace)));
}

// The folder whose file a save of `path` replaces, when it replaces one.
std::vector<std::string> FolderReplacedBy(const std::string& path) {
    // An empty list means that the save replaces no folder's file, and runCommand then gets no
    // folder to lock.
    if (std::optional<std::string> folder = FolderOfSave(path)) {
        return {std::move(*folder)};
    }
    return {};
}

}  // namespace

// Prompts given in the setup are used in place of the window's own. Either way m_prompts is built
// on m_notingPrompts, from which summarise later takes the text of a command's error for the
// status line.
TMainForm::TMainForm(const MainFormSetup& setup)
    : m_settingsPath(FromQString(setup.settingsPath)),
      m_notingPrompts(setup.prompts ? *setup.prompts : m_ownPrompts),
      m_prompts(m_notingPrompts) {
    setObjectName(u"MainForm"_s);
    setWindowIcon(ProgramIcon());
    m_workspace.settings.authorsFileName = DefaultAuthorsFileName();
    m_workspace.settings.userAuthorsFileName = UserAuthorsFileName();

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->addWidget(makeTopBar());
    m_pageControl = new QTabWidget;
    m_pageControl->setObjectName(u"PageControl1"_s);
    // The pages' out-of-date bars offer the bottom bar's buttons.
    QWidget* bottomBar = makeBottomBar();
    // addPages needs the bottom bar's buttons already made: addPage stores their pointers as the
    // pages' catch-up offers and reads their captions at once.
    addPages();
    // Comes after addPages because the tab bar's size hint covers the captions it holds by then.
    // The width left for them is 947 - 2 * 4 - 8 = 931 pixels.
    FitPageCaptions(*m_pageControl->tabBar(), kClientWidth - 2 * kMargin - 8);
    // The page control sits inside this widget, which takes its place in the layout, so runCommand
    // can freeze all the pages with one call and thaw them again.
    m_stillPages = new StillPicture(m_pageControl);
    layout->addWidget(m_stillPages, 1);
    layout->addWidget(bottomBar);
    setCentralWidget(central);
    // Connects to m_progress, which makeBottomBar has made, so it cannot move above that call.
    makeStatusBar();
    SizeToDesignWithinScreen(*this);
    CentreOnScreen(*this);
    addPageShortcuts();

    m_aboutForm = std::make_unique<TAboutForm>();
    m_optionsForm = std::make_unique<TOptionsForm>(m_workspace, m_settingsPath, m_prompts);
    // A change of the workspace needs the pages filled again. An edited setting needs only the
    // marks, captions and enabled buttons worked out anew.
    connect(m_optionsForm.get(), &TOptionsForm::workspaceChanged, this, &TMainForm::refresh);
    connect(m_optionsForm.get(), &TOptionsForm::settingsEdited, this, &TMainForm::showWhatIsCurrent);
    m_helperForm = std::make_unique<THelperForm>();
    // The interactions are layered. A command talks to m_windowThreadInteraction, that to
    // m_notingInteraction, whose warnings summarise takes, and that to the setup's interaction or
    // else this one. Each layer is built on the one before, so the order of construction counts;
    // this one also needs the helper form and the progress display.
    m_ownInteraction = std::make_unique<GuiInteraction>(*this, m_prompts, *m_helperForm, *m_progress);
    m_notingInteraction =
        std::make_unique<NotingInteraction>(setup.interaction ? *setup.interaction : *m_ownInteraction);
    m_windowThreadInteraction = std::make_unique<WindowThreadInteraction>(*this, *m_notingInteraction);
    m_interaction = m_windowThreadInteraction.get();

    m_pageControl->setCurrentWidget(m_winnersTab);
    // The first refresh needs everything above: it fills the pages, sets the buttons and chooses
    // between the winners page and the first-run panel in the tab just selected.
    refresh();
}

// The pages hold references into the workspace, a member, which would go before the base class
// deletes its child widgets.
TMainForm::~TMainForm() {
    // takeCentralWidget gives up the window's ownership, so the base class does not delete the
    // pages a second time.
    delete takeCentralWidget();
}

// Sets the folder without loading anything, unlike openChallengeFolder. While a command runs the
// call is dropped, since the command may be reading the settings it would change.
void TMainForm::enterFolder(const QString& folder) {
    if (m_busy) {
        return;
    }
    m_optionsForm->enterFolder(folder);
}

void TMainForm::openChallengeFolder(const QString& folder) {
    // m_busy is tested first, so that enterFolder changes nothing during a command. When
    // enterFolder returns false nothing is loaded.
    if (!m_busy && m_optionsForm->enterFolder(folder)) {
        loadAll();
    }
}

void TMainForm::chooseChallengeFolder() {
    if (m_busy) {
        return;
    }
    // The dialog starts in the present result folder, or in the home folder when none is set. An
    // empty answer leaves everything as it was.
    const QString start = m_workspace.settings.resultFolder.empty()
                              ? QDir::homePath()
                              : FromSystemBytes(m_workspace.settings.resultFolder);
    if (const QString folder = m_prompts.chooseFolder(this, start); !folder.isEmpty()) {
        openChallengeFolder(folder);
    }
}

void TMainForm::showFirstRunWhileNothingLoaded() {
    // Tables that are out of date were loaded once and are still worth showing, so the first-run
    // panel appears only when they are neither current nor out of date.
    const bool nothingLoaded =
        !IsCurrent(m_workspace, Result::Tables) && !IsOutOfDate(m_workspace, Result::Tables);
    if (nothingLoaded) {
        m_firstRunPanel->showRecentFolders(m_optionsForm->recentFolders());
    }
    m_winnersTab->setCurrentWidget(nothingLoaded ? static_cast<QWidget*>(m_firstRunPanel) : m_winnersPage);
}

// Brings the whole window in line with the workspace. It runs after each command, also a failed
// one, and whenever the options form reports a changed workspace, so it must not rely on any
// result being there.
void TMainForm::refresh() {
    setWindowTitle(ToQString(m_workspace.view.caption));
    showFirstRunWhileNothingLoaded();
    ShowText(*m_challengeNameEdit, m_workspace.challenge.nameEdit);
    ShowText(*m_challengeVersionEdit, m_workspace.challenge.versionEdit);
    for (WorkspacePage* page : m_pages) {
        page->refresh();
    }
    showWhatIsCurrent();
}

void TMainForm::showWhatIsCurrent() {
    // Has to come before markOutOfDatePages, which offers on a page's bar the first of its buttons
    // that is enabled at that moment.
    showEnabledCommands();
    showCommandCaptions();
    markOutOfDatePages();
}

void TMainForm::showCommandCaptions() {
    const AnalysisCaptions& captions = m_workspace.view.captions;
    // The table counts as shown only while the radio items still stand as they did when it was
    // computed. Choosing another item therefore takes "Done" off both of its buttons.
    const bool speedVersusSizeShown =
        IsCurrent(m_workspace, Result::SpeedVersusSize) && !m_speedVersusSizePage->showsOtherChoices();
    const bool functionsToRemoveShown = IsCurrent(m_workspace, Result::FunctionsToRemove);
    // The captions and designed texts are held by reference, which is sound because they live in
    // the workspace and in constants that outlast this call.
    const struct {
        QPushButton* button;
        const std::string& caption;
        const QString& designed;
        bool current;
    } shown[] = {
        {m_speedVersusSizePage->calculateSpeedVersusSizeTableButton, captions.calculateSpeedVersusSize,
         kCalculateSpeedVersusSizeCaption, speedVersusSizeShown},
        {m_speedVersusSizePage->loadAndCalculateSpeedVersusSizeButton,
         captions.loadAndCalculateSpeedVersusSize, kLoadAndCalculateSpeedVersusSizeCaption,
         speedVersusSizeShown},
        {m_functionsToRemovePage->loadAndFindFunctionsToRemoveButton, captions.loadAndFindFunctionsToRemove,
         kLoadAndFindFunctionsToRemoveCaption, functionsToRemoveShown},
    };
    for (const auto& [button, caption, designed, current] : shown) {
        // Only "Done" is taken back once the result is no longer current. A caption such as
        // "Running" passes through as the command wrote it.
        const bool staleDone = caption == "Done" && !current;
        ShowCommandCaption(*button, staleDone ? FromQString(PlainCaption(designed)) : caption, designed);
    }
}

// Each button that can be disabled is enabled exactly when what it reads is current.
void TMainForm::showEnabledCommands() {
    // EnabledCommands decides from the workspace alone; this method maps its answers to buttons.
    // The buttons that load files themselves, such as Load All, Do All and the "load and" buttons
    // of the pages, are not in the list and stay enabled.
    const EnabledButtons enabled = EnabledCommands(m_workspace);
    const std::pair<QAbstractButton*, bool> buttons[] = {
        {m_rankAndGivePointsButton, enabled.rankAndGivePoints},
        {m_createSpreadsheetsButton, enabled.createSpreadsheets},
        // The page holds what the workbook holds, so it waits for the same results.
        {m_createReportButton, enabled.createSpreadsheets},
        {m_blendedPage->calculateBlendedButton, enabled.calculateBlended},
        {m_blendedSizePenaltyPage->calculateBlendedSizePenaltyButton, enabled.calculateBlendedSizePenalty},
        {m_winnersPage->getWinnersButton, enabled.getWinners},
        {m_winnersPage->givePointsFromAuthorsFileButton, enabled.givePoints},
        {m_speedVersusSizePage->calculateSpeedVersusSizeTableButton, enabled.calculateSpeedVersusSize},
        {m_functionsToRemovePage->findFunctionsToRemoveButton, enabled.findFunctionsToRemove},
    };
    for (const auto& [button, on] : buttons) {
        button->setEnabled(on);
    }
}

// A page that shows results that are no longer current says so in its caption's colour and
// tooltip, and in a bar across its top, until they are computed again.
void TMainForm::markOutOfDatePages() {
    QTabBar& tabs = *m_pageControl->tabBar();
    // The page's index serves for m_pages, m_offeredCatchUps and the tabs alike, because addPage
    // appends to all of them together.
    for (size_t page = 0; page < m_pages.size(); ++page) {
        QString why = whyPageIsOutOfDate(page);
        const CatchUp* catchUp = why.isEmpty() ? nullptr : firstEnabledCatchUp(page);
        // Placeholder sizes are reported only when nothing else is wrong with the page. The offer
        // is then Load All whatever the page's own list says, since computing again from the same
        // sizes would change nothing.
        if (why.isEmpty() && showsPlaceholderSizes(page)) {
            why =
                tr("The function sizes are the template's placeholders: enter the real sizes in the "
                   "function sizes file and load it again");
            catchUp = &m_loadAllCatchUp;
        }
        // Remembers which button the page's bar offers now, for the catchUpClicked handler made in
        // addPage. Null means that the bar has nothing to click.
        m_offeredCatchUps[page] = catchUp != nullptr ? catchUp->button : nullptr;
        m_pages[page]->showOutOfDate(why, catchUp != nullptr ? catchUp->caption : QString());
        const int index = static_cast<int>(page);
        // An invalid colour gives the tab back its ordinary text colour, so a page that has been
        // brought up to date loses the red.
        tabs.setTabTextColor(
            index, why.isEmpty() ? QColor()
                                 : ReadableOn(QColor(Qt::darkRed), tabs.palette().color(QPalette::Button)));
        tabs.setTabToolTip(index, why.isEmpty() ? QString() : tr("Out of date: ") + why + u"."_s);
    }
}

QString TMainForm::whyPageIsOutOfDate(size_t page) const {
    // The first reason found wins, in the order addPage was given the results: the Winners tab
    // reports on the winners before the points. An empty string as the final answer means that the
    // page is up to date.
    for (Result result : m_pageResults[page]) {
        if (const std::string why = WhyOutOfDate(m_workspace, result); !why.empty()) {
            return ToQString(why);
        }
    }
    // The target pages are added first, so a page index below kTargetCount is also the index of
    // its target.
    if (page < size_t{kTargetCount} && IsSpeedUpOutOfDate(m_workspace, static_cast<TargetIndex>(page))) {
        return tr("A single file was loaded into this table after its speed-up over RTL was worked out");
    }
    // Asked only of a current result: one that is out of date has returned its reason above, and
    // one never computed has no choices to differ from.
    if (m_pages[page] == m_speedVersusSizePage && IsCurrent(m_workspace, Result::SpeedVersusSize) &&
        m_speedVersusSizePage->showsOtherChoices()) {
        return tr("Other radio items are chosen than these were computed for");
    }
    return {};
}

// The pages whose results read the function sizes.
bool TMainForm::showsPlaceholderSizes(size_t page) const {
    const WorkspacePage* shown = m_pages[page];
    const bool readsSizes = shown == m_functionSizesPage || shown == m_blendedSizePenaltyPage ||
                            shown == m_winnersPage || shown == m_speedVersusSizePage;
    // The sizes are examined only once the tables are current, so a window with nothing loaded
    // gives no warning about placeholders.
    return readsSizes && IsCurrent(m_workspace, Result::Tables) &&
           HoldsPlaceholderSizes(m_workspace.functionSizes);
}

// A page's catch-ups stand in order of preference. Blended Size Penalty offers its own button,
// then Get Winners, then Load All: when the first is disabled and the second enabled, the bar
// offers Get Winners. Null when none of them is enabled, and the bar then gets an empty caption.
const TMainForm::CatchUp* TMainForm::firstEnabledCatchUp(size_t page) const {
    for (const CatchUp& catchUp : m_catchUps[page]) {
        if (catchUp.button->isEnabled()) {
            return &catchUp;
        }
    }
    return nullptr;
}

void TMainForm::loadFile() {
    if (m_busy) {
        return;
    }
    // The open page decides which table the file goes into, so its index is read before the dialog
    // and handed on to LoadFile. A page that takes no file ends here with a message.
    const int page = m_pageControl->currentIndex();
    if (!PageTakesFile(page)) {
        m_prompts.showInformation(this, tr("Load File"), tr("Nothing to load for this page"));
        return;
    }
    const QString fileName = m_prompts.chooseTextFile(this, ToQString(m_workspace.settings.resultFolder));
    if (fileName.isEmpty()) {
        return;
    }
    // The file name can be captured by reference because runSummarised returns only after the
    // command has ended.
    runSummarised(tr("Loaded %1").arg(fileName), [this, page, &fileName] {
        LoadFile(m_workspace, page, FromQString(fileName), *m_interaction);
    });
}

// The result folder is passed as an output folder although the command loads from it: runCommand
// then waits for another run that is writing there, rather than reading half of its results.
void TMainForm::loadAll() {
    runSummarised(tr("Loaded %1").arg(ToQString(m_workspace.settings.resultFolder)),
                  [this] { LoadAll(m_workspace, *m_interaction, m_locale); },
                  {m_workspace.settings.resultFolder});
}

void TMainForm::loadAndCompareRounds() {
    if (m_busy) {
        return;
    }
    // The dialog starts at the earlier round compared last, if there is one, and otherwise at the
    // present result folder.
    const std::string start =
        m_workspace.comparison ? m_workspace.comparison->oldFolder : m_workspace.settings.resultFolder;
    const QString earlier = m_prompts.chooseFolder(this, FromSystemBytes(start));
    if (earlier.isEmpty()) {
        return;
    }
    runSummarised(tr("Compared with %1").arg(earlier),
                  [this, folder = FromQString(earlier)] {
                      LoadAndCompareRounds(m_workspace, folder, m_workspace.settings.noisePercent,
                                           *m_interaction, m_locale);
                  },
                  {m_workspace.settings.resultFolder});
}

void TMainForm::rankAndGivePoints() {
    // runSummarised would refuse a second command as well, but only after the page had been
    // turned.
    if (m_busy) {
        return;
    }
    m_pageControl->setCurrentWidget(m_winnersTab);
    runSummarised(tr("Rankings, winners and points computed"),
                  [this] { RankAndGivePoints(m_workspace, *m_interaction, m_locale); });
}

// The text and the folder to lock are worked out before the command runs, which serves here
// because the command loads no other folder. The box follows only a success; a failure has been
// shown by runCommand.
void TMainForm::createSpreadsheets() {
    if (runSummarised(
            WorkbookWritten(m_workspace),
            [this] { CreateSpreadsheets(m_workspace, *m_interaction, m_locale); },
            FolderReplacedBy(WorkbookFileName(m_workspace)))) {
        reportWorkbookWritten();
    }
}

void TMainForm::createReport() {
    if (runSummarised(
            ReportWritten(m_workspace), [this] { CreateReport(m_workspace); },
            FolderReplacedBy(ReportFileName(m_workspace)))) {
        reportPageWritten();
    }
}

void TMainForm::doAll() {
    // A lambda, so that the file names are worked out after the command has loaded its folder.
    // That is also why this method calls runCommand and summarise itself: runSummarised takes a
    // text that is already finished.
    const auto written = [this] {
        QString text = WorkbookWritten(m_workspace);
        if (m_workspace.settings.alsoWriteCsv) {
            text += u"; "_s + CsvFilesWritten(m_workspace);
        }
        if (m_workspace.settings.alsoWriteWebPage) {
            text += tr("; report written to %1").arg(ToQString(ReportFileName(m_workspace)));
        }
        return text;
    };
    // Without this check a refused runCommand would still be followed by summarise, which would
    // write over the status line of the command under way.
    if (m_busy) {
        return;
    }
    // The workbook's name comes from the folder the command loads.
    const bool succeeded = runCommand([this] { DoAll(m_workspace, *m_interaction, m_locale); },
                                      {m_workspace.settings.resultFolder});
    // The text is made in either case, but summarise shows the error in its place when the command
    // failed.
    summarise(succeeded, written());
    if (succeeded) {
        reportWorkbookWritten();
        if (m_workspace.settings.alsoWriteCsv) {
            m_prompts.showInformation(this, tr("Do All"), CsvFilesWritten(m_workspace));
        }
        if (m_workspace.settings.alsoWriteWebPage) {
            reportPageWritten();
        }
    }
}

// Gives makeConnectedButton a slot that returns nothing; close itself returns a bool and does not
// fit its parameter.
void TMainForm::closeWindow() {
    close();
}

// The dialog is modal, and its signals reach refresh and showWhatIsCurrent while it is still open.
// It is not opened during a command, which reads the settings it edits.
void TMainForm::openOptions() {
    if (!m_busy) {
        m_optionsForm->exec();
    }
}

void TMainForm::showAbout() {
    if (!m_busy) {
        m_aboutForm->exec();
    }
}

// Needs no busy check of its own, since nothing happens before runSummarised, which refuses the
// call while a command runs. The same holds for the slots below that only call it.
void TMainForm::calculateBlended() {
    runSummarised(tr("Blended ranking computed"), [this] { CalculateBlended(m_workspace, m_locale); });
}

void TMainForm::calculateBlendedSizePenalty() {
    runSummarised(tr("Size-penalised ranking computed"),
                  [this] { CalculateBlendedSizePenalty(m_workspace, m_locale); });
}

void TMainForm::getWinners() {
    runSummarised(tr("Winners picked"), [this] { GetWinners(m_workspace); });
}

void TMainForm::givePointsFromAuthorsFile() {
    runSummarised(tr("Points given"), [this] { GivePointsFromAuthorsFile(m_workspace, *m_interaction); });
}

// The radio items are read here, on the window's thread.
void TMainForm::calculateSpeedVersusSizeTable() {
    runSummarised(tr("Speed versus size computed"), [this, choices = m_speedVersusSizePage->choices()] {
        CalculateSpeedVersusSizeTable(m_workspace, choices, m_locale);
    });
}

void TMainForm::loadAndCalculateSpeedVersusSize() {
    runSummarised(tr("Loaded and speed versus size computed"),
                  [this, choices = m_speedVersusSizePage->choices()] {
                      LoadAndCalculateSpeedVersusSize(m_workspace, choices, *m_interaction, m_locale);
                  },
                  {m_workspace.settings.resultFolder});
}

void TMainForm::findFunctionsToRemove() {
    runSummarised(tr("Functions to remove found"), [this] { FindFunctionsToRemove(m_workspace, m_locale); });
}

void TMainForm::loadAndFindFunctionsToRemove() {
    runSummarised(tr("Loaded and functions to remove found"),
                  [this] { LoadAndFindFunctionsToRemove(m_workspace, *m_interaction, m_locale); },
                  {m_workspace.settings.resultFolder});
}

void TMainForm::loadAndCalculateSubBenchWeights() {
    runSummarised(tr("Loaded and weights computed"),
                  [this] { LoadAndCalculateSubBenchWeights(m_workspace, *m_interaction, m_locale); },
                  {m_workspace.settings.resultFolder});
}

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Done at the first showing only; when the window is hidden and shown again, the tab order and
    // the challenge fields stay as they are. This command goes through runCommand directly, so it
    // leaves no summary in the status line.
    if (!m_shownBefore) {
        m_shownBefore = true;
        orderTabsAsShown();
        runCommand([this] { FillChallengeFieldsFromFolder(m_workspace); }, {}, CommandThread::Window);
    }
}

void TMainForm::closeEvent(QCloseEvent* event) {
    if (m_busy) {
        event->ignore();
        // The window never closes during a command; the answer is only remembered, and runCommand
        // acts on it at the end. Because of the short circuit, a user who has said yes is not
        // asked again at the next attempt.
        m_closeWhenDone = m_closeWhenDone ||
                          m_prompts.askYesNo(this, tr("Close"),
                                             tr("A command is running. Close the window when it has ended?"));
        return;
    }
    // An empty question means that nothing would be lost, and the window goes on without asking.
    if (const QString question = lossQuestion();
        !question.isEmpty() && !m_prompts.askYesNo(this, tr("Close"), question)) {
        event->ignore();
        return;
    }
    // The settings are written last, after the user has agreed to close. When writing fails the
    // error is shown and the window stays open, so the settings can still be saved at another
    // attempt.
    if (RunReportingErrors(m_prompts, this, [this] { WriteSettings(m_workspace, m_settingsPath); })) {
        event->accept();
    } else {
        event->ignore();
    }
}

// Tab goes round the top bar, the page captions, the visible page as it is laid out (its
// tables, then its fields and buttons) and the bottom bar; Qt passes over the pages not shown.
void TMainForm::orderTabsAsShown() {
    // TabStopsOf sorts by position, so the layout has to have placed the widgets before the chain
    // is gathered.
    centralWidget()->layout()->activate();
    std::vector<QWidget*> chain{m_pageControl->tabBar()};
    const auto append = [&chain](QWidget& place) {
        const std::vector<QWidget*> stops = TabStopsOf(place);
        chain.insert(chain.end(), stops.begin(), stops.end());
    };
    for (WorkspacePage* page : m_pages) {
        append(*page);
    }
    // The button's parent is the bottom bar, which makeBottomBar keeps in no member of its own.
    append(*m_rankAndGivePointsButton->parentWidget());
    // The top bar last: from it Tab comes round to the page captions, as the page control
    // that holds them follows the top bar.
    append(*centralWidget()->layout()->itemAt(0)->widget());
    // Links neighbours pairwise: a chain of a, b, c gives (a, b) and (b, c). Each call builds on
    // the one before, so the pairs have to be set from front to back.
    for (size_t i = 1; i < chain.size(); ++i) {
        setTabOrder(chain[i - 1], chain[i]);
    }
}

QWidget* TMainForm::makeTopBar() {
    m_challengeNameEdit = MakeChallengeField(u"ChallengeNameEdit"_s, 200);
    QFont bold = m_challengeNameEdit->font();
    bold.setBold(true);
    m_challengeNameEdit->setFont(bold);
    // Background and text are taken together from the tooltip's colours, so that they remain a
    // matching pair in a light or a dark theme.
    QPalette toolTipColours = m_challengeNameEdit->palette();
    toolTipColours.setColor(QPalette::Base, toolTipColours.color(QPalette::ToolTipBase));
    toolTipColours.setColor(QPalette::Text, toolTipColours.color(QPalette::ToolTipText));
    m_challengeNameEdit->setPalette(toolTipColours);
    m_challengeVersionEdit = MakeChallengeField(u"ChallengeVersionNumberEdit"_s, 80);

    QToolButton* openOptionsButton =
        MakeSpeedButton(u"SpeedButton1"_s, QStyle::SP_DirOpenIcon, tr("Open folder settings dialog"),
                        tr("&Options"), tr("Options"));
    connect(openOptionsButton, &QToolButton::clicked, this, &TMainForm::openOptions);
    QToolButton* showAboutButton = MakeSpeedButton(u"AboutSpeedButton"_s, QStyle::SP_MessageBoxInformation,
                                                   tr("About Tallyforge"), QString(), tr("About Tallyforge"));
    connect(showAboutButton, &QToolButton::clicked, this, &TMainForm::showAbout);

    auto* bar = new QWidget;
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(openOptionsButton);
    layout->addWidget(showAboutButton);
    layout->addSpacing(16);
    layout->addWidget(new QLabel(tr("Challenge Name")));
    layout->addWidget(m_challengeNameEdit);
    layout->addSpacing(16);
    layout->addWidget(new QLabel(tr("Version")));
    layout->addWidget(m_challengeVersionEdit);
    layout->addStretch();
    return bar;
}

// Each page's buttons are connected where the page is made.
void TMainForm::addPages() {
    // These pages have to be added before the others: whyPageIsOutOfDate takes the index of a page
    // below kTargetCount for that of its target. Each page is built on its table in the workspace,
    // which therefore has to outlive it.
    for (int target = 0; target < kTargetCount; ++target) {
        addPage(new TargetPage(kTargets[target], m_workspace.targets[target]),
                ToQString(kTargets[target].caption), {Result::Tables},
                {m_rankAndGivePointsButton, m_loadAllButton});
    }

    m_blendedPage = new BlendedPage(m_workspace.rankings);
    connect(m_blendedPage->calculateBlendedButton, &QPushButton::clicked, this, &TMainForm::calculateBlended);
    addPage(m_blendedPage, tr("Blended"), {Result::Blended},
            {m_blendedPage->calculateBlendedButton, m_loadAllButton});

    m_blendedSizePenaltyPage = new BlendedSizePenaltyPage(m_workspace.rankings);
    connect(m_blendedSizePenaltyPage->calculateBlendedSizePenaltyButton, &QPushButton::clicked, this,
            &TMainForm::calculateBlendedSizePenalty);
    addPage(m_blendedSizePenaltyPage, tr("Blended Size Penalty"), {Result::BlendedSizePenalty},
            {m_blendedSizePenaltyPage->calculateBlendedSizePenaltyButton, m_rankAndGivePointsButton,
             m_loadAllButton});

    m_winnersPage = new WinnersPage(m_workspace.rankings);
    connect(m_winnersPage->getWinnersButton, &QPushButton::clicked, this, &TMainForm::getWinners);
    connect(m_winnersPage->givePointsFromAuthorsFileButton, &QPushButton::clicked, this,
            &TMainForm::givePointsFromAuthorsFile);
    m_firstRunPanel = new FirstRunPanel;
    connect(m_firstRunPanel->chooseChallengeFolderButton, &QPushButton::clicked, this,
            &TMainForm::chooseChallengeFolder);
    connect(m_firstRunPanel, &FirstRunPanel::recentFolderChosen, this, &TMainForm::openChallengeFolder);
    // The winners page and the first-run panel share one tab, and showFirstRunWhileNothingLoaded
    // turns the stack between them. m_pages holds the winners page itself, so that refresh and the
    // marks reach it whichever of the two is showing.
    m_winnersTab = new QStackedWidget;
    m_winnersTab->addWidget(m_winnersPage);
    m_winnersTab->addWidget(m_firstRunPanel);
    addPage(m_winnersPage, tr("Winners"), {Result::Winners, Result::Points},
            {m_rankAndGivePointsButton, m_loadAllButton}, m_winnersTab);

    m_functionSizesPage = new FunctionSizesPage(m_workspace.functionSizes);
    addPage(m_functionSizesPage, tr("Function Sizes"), {Result::Tables}, {m_loadAllButton});

    m_speedVersusSizePage = new SpeedVersusSizePage(m_workspace.analyses);
    connect(m_speedVersusSizePage->calculateSpeedVersusSizeTableButton, &QPushButton::clicked, this,
            &TMainForm::calculateSpeedVersusSizeTable);
    connect(m_speedVersusSizePage->loadAndCalculateSpeedVersusSizeButton, &QPushButton::clicked, this,
            &TMainForm::loadAndCalculateSpeedVersusSize);
    connect(m_speedVersusSizePage->chart->saveAction, &QAction::triggered, this,
            &TMainForm::saveSpeedVersusSizeChart);
    addPage(m_speedVersusSizePage, tr("Speed Versus Size"), {Result::SpeedVersusSize},
            {m_speedVersusSizePage->calculateSpeedVersusSizeTableButton,
             m_speedVersusSizePage->loadAndCalculateSpeedVersusSizeButton});

    m_functionsToRemovePage = new FunctionsToRemovePage(m_workspace.analyses);
    connect(m_functionsToRemovePage->findFunctionsToRemoveButton, &QPushButton::clicked, this,
            &TMainForm::findFunctionsToRemove);
    connect(m_functionsToRemovePage->loadAndFindFunctionsToRemoveButton, &QPushButton::clicked, this,
            &TMainForm::loadAndFindFunctionsToRemove);
    addPage(m_functionsToRemovePage, tr("Functions To Remove"), {Result::FunctionsToRemove},
            {m_functionsToRemovePage->findFunctionsToRemoveButton,
             m_functionsToRemovePage->loadAndFindFunctionsToRemoveButton});

    auto* subBenchWeight = new SubBenchWeightPage(m_workspace.analyses.subBenchWeights);
    connect(subBenchWeight->loadAndCalculateSubBenchWeightsButton, &QPushButton::clicked, this,
            &TMainForm::loadAndCalculateSubBenchWeights);
    addPage(subBenchWeight, tr("SubBenchWeight"), {Result::SubBenchWeights},
            {subBenchWeight->loadAndCalculateSubBenchWeightsButton});

    // The comparison may be absent, as loadAndCompareRounds tests before it reads the old folder.
    // The decimal separator is taken once, when the page is made.
    m_comparisonPage =
        new ComparisonPage(m_workspace.comparison, m_workspace.settings, m_locale.decimalSeparator());
    connect(m_comparisonPage->compareWithEarlierRoundButton, &QPushButton::clicked, this,
            &TMainForm::loadAndCompareRounds);
    addPage(m_comparisonPage, tr("Comparison"), {Result::Comparison},
            {m_comparisonPage->compareWithEarlierRoundButton});
}

// Registers a page in m_pages, m_pageResults, m_catchUps and m_offeredCatchUps and adds its tab,
// each at the same index. Nothing may be added to one of these alone, or the marks and offers
// would land on the wrong page. `tab` is the widget put into the page control when the page sits
// inside another one.
void TMainForm::addPage(WorkspacePage* page, const QString& caption, std::vector<Result> shows,
                        const std::vector<QPushButton*>& catchUps, QWidget* tab) {
    const size_t index = m_pages.size();
    m_pages.push_back(page);
    m_pageResults.push_back(std::move(shows));
    std::vector<CatchUp>& offers = m_catchUps.emplace_back();
    for (QPushButton* button : catchUps) {
        // The caption is copied now, while it is still the designed one; a command may later turn
        // the button's own text into "Running" or "Done". Without the ampersand the offer shows no
        // mark and claims no second Alt key.
        offers.push_back({button, PlainCaption(button->text())});
    }
    m_offeredCatchUps.push_back(nullptr);
    connect(page, &WorkspacePage::catchUpClicked, this, [this, index] {
        // Looked up at the time of the click, since markOutOfDatePages changes the offer as
        // results come and go. Clicking the real button runs the same slot as the user's click on
        // it would, and does nothing if the button is disabled.
        if (QPushButton* offered = m_offeredCatchUps[index]) {
            offered->click();
        }
    });
    // A typed penalty makes the size-penalised ranking out of date.
    connect(page, &WorkspacePage::fieldEdited, this, &TMainForm::showWhatIsCurrent);
    // An edited cell is what the next command reads: what was computed from the table before
    // is out of date.
    connect(page, &WorkspacePage::tableEdited, this, [this, shows = m_pageResults.back()] {
        // This list is a copy taken from m_pageResults, because the parameter of the same name was
        // moved from above. An edit on the Winners page marks both the winners and the points.
        for (Result result : shows) {
            MarkCellEdited(m_workspace, result);
        }
        showWhatIsCurrent();
    });
    m_pageControl->addTab(tab != nullptr ? tab : page, caption);
}

// Ctrl+Tab and Ctrl+PageDown turn to the next page, with Shift or PageUp to the one before,
// wherever the focus is, also in a table, which would take the keys for itself; the options
// and the about box have their keys too.
void TMainForm::addPageShortcuts() {
    const auto turn = [this](int step) {
        const int count = m_pageControl->count();
        // Adding the count keeps the remainder from going negative: with 13 pages, a step of -1
        // from page 0 gives (0 - 1 + 13) % 13 = 12, the last page.
        m_pageControl->setCurrentIndex((m_pageControl->currentIndex() + step + count) % count);
    };
    // Qt may report Shift+Tab as Key_Backtab instead of Key_Tab with Shift, so both forms are
    // registered for turning back.
    const std::pair<QKeySequence, int> keys[] = {{QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
                                                 {QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
                                                 {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1},
                                                 {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1},
                                                 {QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1}};
    for (const auto& [key, step] : keys) {
        // The step is copied under another name because a structured binding could not be captured
        // as it stands before C++20. The shortcut's parent is the window, which owns it and by
        // which takesInputWhileBusy judges it, so the pages do not turn during a command.
        connect(new QShortcut(key, this), &QShortcut::activated, this, [turn, pages = step] { turn(pages); });
    }
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_O), this), &QShortcut::activated, this,
            &TMainForm::openOptions);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
            &TMainForm::showAbout);
}

QWidget* TMainForm::makeBottomBar() {
    m_rankAndGivePointsButton =
        makeConnectedButton(u"CalcWinnerButton"_s, tr("Get &Winners"),
                            tr("Calculate winners and give points"), &TMainForm::rankAndGivePoints);
    m_createSpreadsheetsButton =
        makeConnectedButton(u"CreateSpreadsheetsButton"_s, tr("Create &Spreadsheets"),
                            tr("Create Excel spreadsheet"), &TMainForm::createSpreadsheets);
    m_createReportButton =
        makeConnectedButton(u"CreateReportButton"_s, tr("Create &Report"),
                            tr("Write the results as one web page"), &TMainForm::createReport);
    m_closeWindowButton =
        makeConnectedButton(u"CloseBitBtn"_s, tr("&Close"), tr("Close Tallyforge"), &TMainForm::closeWindow);
    m_closeWindowButton->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));

    auto* bar = new QWidget;
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(makeConnectedButton(u"LoadFileButton"_s, tr("Load &File"), tr("Load one file"),
                                          &TMainForm::loadFile));
    m_loadAllButton =
        makeConnectedButton(u"LoadAllButton"_s, tr("Load &All"), tr("Load all files"), &TMainForm::loadAll);
    // markOutOfDatePages offers this on the pages that rest on placeholder sizes. It is a member
    // because that method keeps a pointer to the offer it chooses.
    m_loadAllCatchUp = {m_loadAllButton, PlainCaption(m_loadAllButton->text())};
    layout->addWidget(m_loadAllButton);
    layout->addWidget(m_rankAndGivePointsButton);
    layout->addWidget(m_createSpreadsheetsButton);
    layout->addWidget(m_createReportButton);
    layout->addWidget(makeConnectedButton(
        u"DoAllButton"_s, tr("&Do All"),
        tr("Do all : Open all files, calculate winners, give points and save results in Excel spreasheet"),
        &TMainForm::doAll));
    layout->addStretch();
    m_progress = new CommandProgress;
    layout->addWidget(m_progress);
    layout->addStretch();
    layout->addWidget(m_closeWindowButton);
    return bar;
}

// The slots take no argument; connect drops the checked state that the clicked signal carries.
QPushButton* TMainForm::makeConnectedButton(const QString& name, const QString& caption, const QString& hint,
                                            void (TMainForm::*onClick)()) {
    QPushButton* button = MakeButton(name, caption, hint);
    connect(button, &QPushButton::clicked, this, onClick);
    return button;
}

// The window catches a command's error here and shows it. The wait cursor shows while the
// command runs; then the window shows and paints at once whatever the command wrote, also
// when it failed, before any box that follows.
// While it runs beside the event loop the window repaints and handles events, but the user's
// input waits: nothing starts another command or changes what the command reads meanwhile.
// The pages, which read the workspace as they paint, show a picture of themselves until the
// command has ended.
bool TMainForm::runCommand(const std::function<void()>& command,
                           const std::vector<std::string>& outputFolders, CommandThread thread) {
    // A refusal looks the same to the caller as a failed command, so a caller that does more than
    // return has to test m_busy first.
    if (m_busy) {
        return false;
    }
    return RunReportingErrors(m_prompts, this, [this, &command, &outputFolders, thread] {
        const OverrideCursor waiting(Qt::WaitCursor);
        m_busy = true;
        // A dialog that was open before the command, such as the options, is part of what has to
        // wait. Remembering it lets takesInputWhileBusy tell it from a box that the command itself
        // opens.
        m_modalBeforeCommand = QApplication::activeModalWidget();
        qApp->installEventFilter(this);
        // The locals are undone in reverse order, also when the command throws: the pages thaw,
        // the lock is released, this guard shows the new state, and the wait cursor goes last.
        // RunReportingErrors gets the error only after that.
        const auto shown = qScopeGuard([this] {
            qApp->removeEventFilter(this);
            m_busy = false;
            m_progress->finish();
            refresh();
            repaint();
            // The flag is cleared as it is read, so one request leads to one close. The timer lets
            // this call, and the summary that follows it, finish before the window goes.
            if (std::exchange(m_closeWhenDone, false)) {
                QTimer::singleShot(0, this, &TMainForm::closeOnceIdle);
            }
        });
        // Taken once the window is marked busy and the filter is in place, so that input is held
        // back during the wait for another run too.
        const OutputLock lock(
            outputFolders,
            [this](const std::string& folder) {
                m_progress->showProgress(
                    tr("Waiting for another run that writes to %1 ...").arg(ToQString(folder)), 0, 0);
            },
            [this] { m_progress->pause(); });
        // On the window's own thread no paint event is handled while the command runs, so the
        // pages cannot read a half-written workspace and need no still picture.
        if (thread == CommandThread::Window) {
            command();
            return;
        }
        m_stillPages->freeze();
        const auto thawed = qScopeGuard([this] { m_stillPages->thaw(); });
        RunBesideTheEventLoop(command);
    });
}

// A close asked for during a command follows once the command and the boxes that report on it
// have ended.
void TMainForm::closeOnceIdle() {
    // A box that reports on the command may still be open, so the check is repeated every
    // kIntervalMs until no command runs and no modal window is left. The close then takes the
    // usual way through closeEvent, with its question about unsaved analyses.
    if (m_busy || QApplication::activeModalWidget() != nullptr) {
        QTimer::singleShot(CommandProgress::kIntervalMs, this, &TMainForm::closeOnceIdle);
        return;
    }
    close();
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    // Input that is held back is dropped and not queued: a click made during a command has no
    // effect once the command has ended.
    if (m_busy && IsUserInput(*event) && !takesInputWhileBusy(*watched, *event)) {
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Input reaches the widgets through their window, which only passes it on; a shortcut or an
// action is judged by the widget it lives on.
bool TMainForm::takesInputWhileBusy(const QObject& receiver, const QEvent& event) const {
    // Objects that are not widgets, such as the window handle that passes mouse events on, are let
    // through, as the widget behind them is judged in its turn. A Shortcut event is the exception,
    // because it goes straight to the shortcut or action.
    if (!receiver.isWidgetType() && event.type() != QEvent::Shortcut) {
        return true;
    }
    const QWidget* widget = OwningWidget(&receiver);
    if (widget == nullptr) {
        return false;
    }
    const QWidget* modal = QApplication::activeModalWidget();
    // Two kinds of receiver stay live. The Close button does, so that closeEvent can note the wish
    // to close, and so do the widgets of a modal box opened since the command began, without which
    // a command waiting for an answer could never go on.
    return widget == m_closeWindowButton ||
           (modal != nullptr && modal != m_modalBeforeCommand && widget->window() == modal);
}

// No spreadsheet application opens the workbook, so the window says where it went.
void TMainForm::reportWorkbookWritten() {
    m_prompts.showInformation(this, tr("Create Spreadsheets"), WorkbookWritten(m_workspace));
}

// Both createReport and doAll end here after a page was written, so either one keeps lossQuestion
// from naming the analyses that are current now.
void TMainForm::reportPageWritten() {
    noteAnalysesSavedInPage();
    m_prompts.showInformation(this, tr("Create Report"), ReportWritten(m_workspace));
}

bool TMainForm::runSummarised(const QString& done, const std::function<void()>& command,
                              const std::vector<std::string>& outputFolders, CommandThread thread) {
    // Returns before summarise, so a refused call leaves the status line to the command that is
    // running.
    if (m_busy) {
        return false;
    }
    const bool succeeded = runCommand(command, outputFolders, thread);
    summarise(succeeded, done);
    return succeeded;
}

void TMainForm::summarise(bool succeeded, const QString& done) {
    // The error and the warnings are taken after each command, also a successful one, so that the
    // next summary does not start with those of an earlier one.
    const QString error = m_notingPrompts.takeError();
    m_lastWarnings = m_notingInteraction->takeWarnings();
    const QString summary = CommandSummary(succeeded ? done : error, m_lastWarnings.size());
    // The label shows rich text, so the summary is escaped; otherwise a less-than sign in a
    // folder's name would be read as markup. With warnings the whole summary becomes a link, which
    // showWarningsOfLastCommand answers.
    m_statusSummary->setText(m_lastWarnings.isEmpty()
                                 ? summary.toHtmlEscaped()
                                 : u"<a href=\"warnings\">%1</a>"_s.arg(summary.toHtmlEscaped()));
    m_statusSummary->setToolTip(m_lastWarnings.isEmpty() ? QString() : tr("Show the warnings"));
}

// Reads the label's rich text back as plain text, without the link around it and with the escaped
// characters restored.
QString TMainForm::statusSummary() const {
    QTextDocument document;
    document.setHtml(m_statusSummary->text());
    return document.toPlainText();
}

// The stage of a command under way, in full, and what the last command did, which a click
// opens into the text of its warnings.
QWidget* TMainForm::makeStatusBar() {
    m_statusSummary = new QLabel;
    m_statusSummary->setObjectName(u"StatusSummary"_s);
    m_statusSummary->setTextFormat(Qt::RichText);
    m_statusSummary->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(m_statusSummary, &QLabel::linkActivated, this, &TMainForm::showWarningsOfLastCommand);
    // During a command the stage replaces the last summary in the same label, until summarise
    // writes the new one.
    connect(m_progress, &CommandProgress::stageShown, m_statusSummary,
            [this](const QString& stage) { m_statusSummary->setText(stage.toHtmlEscaped()); });
    statusBar()->setObjectName(u"StatusBar"_s);
    statusBar()->setSizeGripEnabled(false);
    statusBar()->addWidget(m_statusSummary, 1);
    return statusBar();
}

void TMainForm::showWarningsOfLastCommand() {
    m_prompts.showInformation(this, tr("Warnings"), m_lastWarnings.join(u"\n\n"_s));
}

// The question names the analyses the window holds that no page written since keeps; empty
// when there are none.
QString TMainForm::lossQuestion() const {
    QStringList lost;
    bool plural = false;
    for (const AnalysisName& analysis : kAnalysisNames) {
        const auto saved = m_savedInPage.find(analysis.result);
        // An out-of-date analysis still stands on its page and would be lost as well, so it counts
        // as held.
        const bool held =
            IsCurrent(m_workspace, analysis.result) || IsOutOfDate(m_workspace, analysis.result);
        // A saved serial that differs from the present one means that the analysis was computed
        // again after the page was written: saved as 7 and now at 9, it is named in the question.
        if (held &&
            (saved == m_savedInPage.end() || saved->second != SerialOf(m_workspace, analysis.result))) {
            lost.append(tr(analysis.name));
            plural = plural || analysis.plural;
        }
    }
    if (lost.isEmpty()) {
        return {};
    }
    // Two names read "A and B", three read "A, B and C". A single name is used alone.
    QString text = lost.size() > 1
                       ? tr("%1 and %2").arg(lost.mid(0, lost.size() - 1).join(u", "_s), lost.last())
                       : lost.first();
    text[0] = text[0].toUpper();
    // "The weights" alone takes "are" because it is plural, the speed-versus-size table alone
    // takes "is", and two or more names take "are" whatever each of them is.
    const bool many = plural || lost.size() > 1;
    return (many ? tr("%1 are not kept anywhere: closing loses them. Close all the same?")
                 : tr("%1 is not kept anywhere: closing loses it. Close all the same?"))
        .arg(text);
}

// The current analyses are in the page just written, until they are computed again.
void TMainForm::noteAnalysesSavedInPage() {
    for (const AnalysisName& analysis : kAnalysisNames) {
        // A result that is not current keeps the serial noted for it earlier, if there is one, so
        // the question still knows which state of it was saved.
        if (IsCurrent(m_workspace, analysis.result)) {
            m_savedInPage[analysis.result] = SerialOf(m_workspace, analysis.result);
        }
    }
}

void TMainForm::saveSpeedVersusSizeChart() {
    if (m_busy) {
        return;
    }
    const QString fileName = m_prompts.chooseChartFile(this, ToQString(m_workspace.settings.resultFolder));
    if (!fileName.isEmpty()) {
        // Runs on the window's thread, unlike most of the commands. A lock is asked for only when
        // FolderOfSave finds a folder whose file this save replaces.
        runSummarised(
            tr("Chart saved to %1").arg(fileName),
            [this, &fileName] {
                SaveSpeedVersusSizeChart(RunsOrNone(m_workspace.analyses.speedVersusSizeRuns), fileName);
            },
            FolderReplacedBy(FromQString(fileName)), CommandThread::Window);
    }
}

}  // namespace tallyforge
