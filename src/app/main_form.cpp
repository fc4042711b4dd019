#include "app/main_form.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include "app/about_form.h"
#include "app/controls.h"
#include "app/gui_interaction.h"
#include "app/helper_form.h"
#include "app/options_form.h"
#include "app/pages.h"
#include "app/program_files.h"
#include "app/qt_text.h"
#include "app/qt_text_locale.h"
#include "app/speed_versus_size_chart.h"
#include "chains/command_chains.h"
#include "loading/load_all.h"
#include "loading/load_file.h"
#include "loading/settings.h"
#include "scoring/blended.h"
#include "scoring/blended_size_penalty.h"
#include "scoring/functions_to_remove.h"
#include "scoring/speed_versus_size.h"
#include "scoring/winners.h"
#include "spreadsheet/workbook_layout.h"

namespace tallyforge {

using namespace Qt::StringLiterals;

namespace {

constexpr int kClientWidth = 947;
constexpr int kClientHeight = 626;
constexpr int kMargin = 4;

// The thirteen page captions have to fit the fixed window in one row, without scroll
// buttons, whatever the desktop's font.
void FitPageCaptions(QTabBar& bar, int width) {
    bar.setStyleSheet(
        u"QTabBar::tab { padding: 3px 6px; margin-right: 1px; border: 1px solid palette(mid); border-bottom: "
        u"none;"
        " border-top-left-radius: 3px; border-top-right-radius: 3px; background: palette(button); }"
        " QTabBar::tab:selected { background: palette(base); }"
        " QTabBar::tab:!selected { margin-top: 2px; }"_s);
    QFont font = bar.font();
    font.setStretch(QFont::SemiCondensed);
    bar.setFont(ShrinkUntilFits(font, [&bar, width](const QFont& candidate) {
        bar.setFont(candidate);
        return bar.sizeHint().width() <= width;
    }));
}

QToolButton* MakeSpeedButton(const QString& name, QStyle::StandardPixmap picture, const QString& hint) {
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setIcon(QApplication::style()->standardIcon(picture));
    button->setToolTip(hint);
    button->setAutoRaise(true);
    return button;
}

QLineEdit* MakeChallengeField(const QString& name, int width) {
    auto* field = new QLineEdit;
    field->setObjectName(name);
    field->setReadOnly(true);
    field->setFixedWidth(width);
    return field;
}

}  // namespace

TMainForm::TMainForm(const MainFormSetup& setup)
    : m_settingsPath(FromQString(setup.settingsPath)),
      m_prompts(setup.prompts ? *setup.prompts : m_ownPrompts) {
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
    addPages();
    FitPageCaptions(*m_pageControl->tabBar(), kClientWidth - 2 * kMargin - 8);
    layout->addWidget(m_pageControl, 1);
    layout->addWidget(makeBottomBar());
    setCentralWidget(central);
    setFixedSize(kClientWidth, kClientHeight);
    CentreOnScreen(*this);

    m_aboutForm = std::make_unique<TAboutForm>();
    m_optionsForm = std::make_unique<TOptionsForm>(m_workspace, m_settingsPath, m_prompts);
    connect(m_optionsForm.get(), &TOptionsForm::workspaceChanged, this, &TMainForm::refresh);
    m_helperForm = std::make_unique<THelperForm>();
    m_ownInteraction = std::make_unique<GuiInteraction>(*this, *m_helperForm);
    m_interaction = setup.interaction ? setup.interaction : m_ownInteraction.get();

    m_pageControl->setCurrentWidget(m_winnersPage);
    refresh();
}

// The pages hold references into the workspace, a member, which would go before the base class
// deletes its child widgets.
TMainForm::~TMainForm() {
    delete takeCentralWidget();
}

void TMainForm::chooseFolder(const QString& folder) {
    m_optionsForm->enterFolder(folder);
}

void TMainForm::refresh() {
    setWindowTitle(ToQString(m_workspace.view.caption));
    ShowText(*m_challengeNameEdit, m_workspace.challenge.nameEdit);
    ShowText(*m_challengeVersionEdit, m_workspace.challenge.versionEdit);
    for (WorkspacePage* page : m_pages) {
        page->refresh();
    }
    const EnabledButtons& enabled = m_workspace.view.enabled;
    m_rankAndGivePointsButton->setEnabled(enabled.rankAndGivePoints);
    m_createSpreadsheetsButton->setEnabled(enabled.createSpreadsheets);
    m_blendedPage->calculateBlendedButton->setEnabled(enabled.calculateBlended);
    m_blendedSizePenaltyPage->calculateBlendedSizePenaltyButton->setEnabled(
        enabled.calculateBlendedSizePenalty);
    m_winnersPage->getWinnersButton->setEnabled(enabled.getWinners);
    m_winnersPage->givePointsButton->setEnabled(enabled.givePoints);
    const AnalysisCaptions& captions = m_workspace.view.captions;
    m_speedVersusSizePage->calculateSpeedVersusSizeButton->setText(
        ToQString(captions.calculateSpeedVersusSize));
    m_speedVersusSizePage->loadAndCalculateSpeedVersusSizeButton->setText(
        ToQString(captions.loadAndCalculateSpeedVersusSize));
    m_functionsToRemovePage->loadAndFindFunctionsToRemoveButton->setText(
        ToQString(captions.loadAndFindFunctionsToRemove));
}

void TMainForm::loadFile() {
    const int page = m_pageControl->currentIndex();
    if (!PageTakesFile(page)) {
        m_prompts.showInformation(this, u"Error"_s, u"Nothing to load for this page"_s);
        return;
    }
    const QString fileName = m_prompts.chooseTextFile(this, QApplication::applicationDirPath());
    if (fileName.isEmpty()) {
        return;
    }
    runCommand([this, page, &fileName] { LoadFile(m_workspace, page, FromQString(fileName)); });
}

void TMainForm::loadAll() {
    runCommand([this] { LoadAll(m_workspace, *m_interaction, m_locale); });
}

void TMainForm::rankAndGivePoints() {
    m_pageControl->setCurrentWidget(m_winnersPage);
    runCommand([this] { RankAndGivePoints(m_workspace, *m_interaction, m_locale); });
}

void TMainForm::createSpreadsheets() {
    if (runCommand([this] { CreateSpreadsheets(m_workspace, m_locale); })) {
        reportWorkbookWritten();
    }
}

void TMainForm::doAll() {
    if (runCommand([this] { DoAll(m_workspace, *m_interaction, m_locale); })) {
        reportWorkbookWritten();
    }
}

void TMainForm::closeWindow() {
    close();
}

void TMainForm::openOptions() {
    m_optionsForm->exec();
}

void TMainForm::showAbout() {
    m_aboutForm->exec();
}

void TMainForm::calculateBlended() {
    runCommand([this] { CalculateBlended(m_workspace, m_locale); });
}

void TMainForm::calculateBlendedSizePenalty() {
    runCommand([this] { CalculateBlendedSizePenalty(m_workspace, m_locale); });
}

void TMainForm::getWinners() {
    runCommand([this] { GetWinners(m_workspace); });
}

void TMainForm::givePoints() {
    runCommand([this] { GivePointsFromAuthorsFile(m_workspace, *m_interaction); });
}

void TMainForm::calculateSpeedVersusSize() {
    runCommand(
        [this] { CalculateSpeedVersusSizeTable(m_workspace, m_speedVersusSizePage->choices(), m_locale); });
}

void TMainForm::loadAndCalculateSpeedVersusSize() {
    runCommand([this] {
        LoadAndCalculateSpeedVersusSize(m_workspace, m_speedVersusSizePage->choices(), *m_interaction,
                                        m_locale);
    });
}

void TMainForm::findFunctionsToRemove() {
    runCommand([this] { FindFunctionsToRemove(m_workspace, m_locale); });
}

void TMainForm::loadAndFindFunctionsToRemove() {
    runCommand([this] { LoadAndFindFunctionsToRemove(m_workspace, *m_interaction, m_locale); });
}

void TMainForm::loadAndCalculateSubBenchWeights() {
    runCommand([this] { LoadAndCalculateSubBenchWeights(m_workspace, *m_interaction, m_locale); });
}

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!m_shownBefore) {
        m_shownBefore = true;
        runCommand([this] { FillChallengeFieldsFromFolder(m_workspace); });
    }
}

void TMainForm::closeEvent(QCloseEvent* event) {
    if (RunReportingErrors(m_prompts, this, [this] { WriteSettings(m_workspace, m_settingsPath); })) {
        event->accept();
    } else {
        event->ignore();
    }
}

QWidget* TMainForm::makeTopBar() {
    m_challengeNameEdit = MakeChallengeField(u"ChallengeNameEdit"_s, 200);
    QFont bold = m_challengeNameEdit->font();
    bold.setBold(true);
    m_challengeNameEdit->setFont(bold);
    QPalette toolTipColours = m_challengeNameEdit->palette();
    toolTipColours.setColor(QPalette::Base, toolTipColours.color(QPalette::ToolTipBase));
    toolTipColours.setColor(QPalette::Text, toolTipColours.color(QPalette::ToolTipText));
    m_challengeNameEdit->setPalette(toolTipColours);
    m_challengeVersionEdit = MakeChallengeField(u"ChallengeVersionNumberEdit"_s, 80);

    QToolButton* optionsButton =
        MakeSpeedButton(u"SpeedButton1"_s, QStyle::SP_DirOpenIcon, u"Open folder settings dialog"_s);
    connect(optionsButton, &QToolButton::clicked, this, &TMainForm::openOptions);
    QToolButton* aboutButton =
        MakeSpeedButton(u"AboutSpeedButton"_s, QStyle::SP_MessageBoxInformation, u"About Tallyforge"_s);
    connect(aboutButton, &QToolButton::clicked, this, &TMainForm::showAbout);

    auto* bar = new QWidget;
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(optionsButton);
    layout->addWidget(aboutButton);
    layout->addSpacing(16);
    layout->addWidget(new QLabel(u"Challenge Name"_s));
    layout->addWidget(m_challengeNameEdit);
    layout->addSpacing(16);
    layout->addWidget(new QLabel(u"Version"_s));
    layout->addWidget(m_challengeVersionEdit);
    layout->addStretch();
    return bar;
}

// Each page's buttons are connected where the page is made.
void TMainForm::addPages() {
    for (int target = 0; target < kTargetCount; ++target) {
        addPage(new TargetPage(kTargets[target], m_workspace.targets[target]),
                ToQString(kTargets[target].caption));
    }

    m_blendedPage = new BlendedPage(m_workspace.rankings);
    connect(m_blendedPage->calculateBlendedButton, &QPushButton::clicked, this, &TMainForm::calculateBlended);
    addPage(m_blendedPage, u"Blended"_s);

    m_blendedSizePenaltyPage = new BlendedSizePenaltyPage(m_workspace.rankings);
    connect(m_blendedSizePenaltyPage->calculateBlendedSizePenaltyButton, &QPushButton::clicked, this,
            &TMainForm::calculateBlendedSizePenalty);
    addPage(m_blendedSizePenaltyPage, u"Blended Size Penalty"_s);

    m_winnersPage = new WinnersPage(m_workspace.rankings);
    connect(m_winnersPage->getWinnersButton, &QPushButton::clicked, this, &TMainForm::getWinners);
    connect(m_winnersPage->givePointsButton, &QPushButton::clicked, this, &TMainForm::givePoints);
    addPage(m_winnersPage, u"Winners"_s);

    addPage(new FunctionSizesPage(m_workspace.functionSizes), u"Function Sizes"_s);

    m_speedVersusSizePage = new SpeedVersusSizePage(m_workspace.analyses);
    connect(m_speedVersusSizePage->calculateSpeedVersusSizeButton, &QPushButton::clicked, this,
            &TMainForm::calculateSpeedVersusSize);
    connect(m_speedVersusSizePage->loadAndCalculateSpeedVersusSizeButton, &QPushButton::clicked, this,
            &TMainForm::loadAndCalculateSpeedVersusSize);
    connect(m_speedVersusSizePage->chart->saveAction, &QAction::triggered, this,
            &TMainForm::saveSpeedVersusSizeChart);
    addPage(m_speedVersusSizePage, u"Speed Versus Size"_s);

    m_functionsToRemovePage = new FunctionsToRemovePage(m_workspace.analyses);
    connect(m_functionsToRemovePage->findFunctionsToRemoveButton, &QPushButton::clicked, this,
            &TMainForm::findFunctionsToRemove);
    connect(m_functionsToRemovePage->loadAndFindFunctionsToRemoveButton, &QPushButton::clicked, this,
            &TMainForm::loadAndFindFunctionsToRemove);
    addPage(m_functionsToRemovePage, u"Functions To Remove"_s);

    auto* subBenchWeight = new SubBenchWeightPage(m_workspace.analyses.subBenchWeights);
    connect(subBenchWeight->calculateSubBenchWeightsButton, &QPushButton::clicked, this,
            &TMainForm::loadAndCalculateSubBenchWeights);
    addPage(subBenchWeight, u"SubBenchWeight"_s);
}

void TMainForm::addPage(WorkspacePage* page, const QString& caption) {
    m_pages.push_back(page);
    m_pageControl->addTab(page, caption);
}

QWidget* TMainForm::makeBottomBar() {
    m_rankAndGivePointsButton =
        makeConnectedButton(u"CalcWinnerButton"_s, u"Get Winners"_s, u"Calculate winners and give points"_s,
                            &TMainForm::rankAndGivePoints);
    m_createSpreadsheetsButton =
        makeConnectedButton(u"CreateSpreadsheetsButton"_s, u"Create Spreadsheets"_s,
                            u"Create Excel spreadsheet"_s, &TMainForm::createSpreadsheets);
    QPushButton* closeButton =
        makeConnectedButton(u"CloseBitBtn"_s, u"&Close"_s, u"Close Tallyforge"_s, &TMainForm::closeWindow);
    closeButton->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));

    auto* bar = new QWidget;
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(
        makeConnectedButton(u"LoadFileButton"_s, u"Load File"_s, u"Load one file"_s, &TMainForm::loadFile));
    layout->addWidget(
        makeConnectedButton(u"LoadAllButton"_s, u"Load All"_s, u"Load all files"_s, &TMainForm::loadAll));
    layout->addWidget(m_rankAndGivePointsButton);
    layout->addWidget(m_createSpreadsheetsButton);
    layout->addWidget(makeConnectedButton(
        u"DoAllButton"_s, u"Do All"_s,
        u"Do all : Open all files, calculate winners, give points and save results in Excel spreasheet"_s,
        &TMainForm::doAll));
    layout->addStretch();
    layout->addWidget(closeButton);
    return bar;
}

QPushButton* TMainForm::makeConnectedButton(const QString& name, const QString& caption, const QString& hint,
                                            void (TMainForm::*onClick)()) {
    QPushButton* button = MakeButton(name, caption, hint);
    connect(button, &QPushButton::clicked, this, onClick);
    return button;
}

// The window catches a command's error here and shows it. The wait cursor shows while the
// command runs; then the window shows and paints at once whatever the command wrote, also
// when it failed, before any box that follows.
bool TMainForm::runCommand(const std::function<void()>& command) {
    return RunReportingErrors(m_prompts, this, [this, &command] {
        const OverrideCursor waiting(Qt::WaitCursor);
        const auto shown = qScopeGuard([this] {
            refresh();
            repaint();
        });
        command();
    });
}

// No spreadsheet application opens the workbook, so the window says where it went.
void TMainForm::reportWorkbookWritten() {
    m_prompts.showInformation(this, u"Create Spreadsheets"_s,
                              u"Workbook written to %1"_s.arg(ToQString(WorkbookFileName(m_workspace))));
}

void TMainForm::saveSpeedVersusSizeChart() {
    const QString fileName = m_prompts.chooseChartFile(this, ToQString(m_workspace.settings.resultFolder));
    if (!fileName.isEmpty()) {
        RunReportingErrors(m_prompts, this, [this, &fileName] {
            SaveSpeedVersusSizeChart(
                m_workspace.analyses.speedVersusSizeRuns.value_or(std::vector<WinnerRun>{}), fileName);
        });
    }
}

}  // namespace tallyforge
