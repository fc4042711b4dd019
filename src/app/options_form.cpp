// SPDX-License-Identifier: MIT
#include "app/options_form.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeView>

#include <utility>

#include "app/controls.h"
#include "app/qt_text.h"
#include "app/window_placement.h"
#include "app/window_prompts.h"
#include "loading/settings.h"

namespace tallyforge {

using namespace Qt::StringLiterals;

// Runs the options dialog as a live editor of the workspace's settings: a control writes its
// setting when the user changes it, and refresh() copies the settings back into the controls. A
// folder picked in the list goes through EnterFolder at once, while a typed one is stored as text
// and followed in the list. showEvent takes a snapshot; done() drops it and runs CloseOptions,
// reject() puts it back. The folder model lives from showEvent to hideEvent, so the choice of
// folder is kept apart from it, in m_shownFolder and m_listTarget.
TOptionsForm::TOptionsForm(Workspace& workspace, std::string settingsPath, WindowPrompts& prompts,
                           QWidget* parent)
    : QDialog(parent),
      m_workspace(workspace),
      m_settingsPath(std::move(settingsPath)),
      m_prompts(prompts),
      m_folderList(new QTreeView),
      m_excludeRtlFunction(new QCheckBox(tr("&Exclude RTL Function"))),
      m_workbookFormat(new QComboBox),
      m_alsoWriteWebPage(new QCheckBox(tr("Also write a &web page"))),
      m_alsoWriteCsv(new QCheckBox(tr("Also write CSV fi&les beside the workbook"))) {
    setObjectName(u"OptionsForm"_s);
    setWindowTitle(tr("Options"));

    auto* layout = new QVBoxLayout(this);
    m_filePathEdit = AddLabeledEdit(*layout, u"FilePathLabeledEdit"_s, tr("&File Path"), Editing::On);

    m_folderList->setObjectName(u"DirectoryListBox1"_s);
    m_folderList->setHeaderHidden(true);
    m_folderList->setAccessibleName(tr("Folders"));
    auto* foldersLabel = new QLabel(tr("F&olders"));
    foldersLabel->setBuddy(m_folderList);
    layout->addWidget(foldersLabel);
    layout->addWidget(m_folderList, 1);
    // Both need the filter: keys arrive at the list itself, but presses and wheel turns arrive at
    // its viewport.
    m_folderList->installEventFilter(this);
    m_folderList->viewport()->installEventFilter(this);

    m_excludeRtlFunction->setObjectName(u"ExcludeRTLFunctionCheckBox"_s);
    layout->addWidget(m_excludeRtlFunction);

    m_workbookFormat->setObjectName(u"WorkbookFormatComboBox"_s);
    m_workbookFormat->addItem(u"xls"_s, static_cast<int>(WorkbookFormat::Xls));
    m_workbookFormat->addItem(u"xlsx"_s, static_cast<int>(WorkbookFormat::Xlsx));
    auto* formatRow = new QFormLayout;
    formatRow->addRow(tr("Workbook fo&rmat"), m_workbookFormat);
    layout->addLayout(formatRow);

    m_alsoWriteWebPage->setObjectName(u"AlsoWriteWebPageCheckBox"_s);
    layout->addWidget(m_alsoWriteWebPage);
    m_alsoWriteCsv->setObjectName(u"AlsoWriteCsvCheckBox"_s);
    layout->addWidget(m_alsoWriteCsv);

    QPushButton* closeButton = MakeButton(u"CloseBitBtn"_s, tr("&Close"));
    closeButton->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(closeButton, 0, Qt::AlignHCenter);

    // textEdited comes from the user's typing and not from setText, so a text set by code does not
    // come back as an edit.
    connect(m_filePathEdit, &QLineEdit::textEdited, this, &TOptionsForm::followTypedPath);
    // One click chooses a folder; a click on the branch mark only opens or closes it.
    connect(m_folderList, &QTreeView::clicked, this, &TOptionsForm::enterFolderAt);
    connect(m_excludeRtlFunction, &QCheckBox::toggled, this, [this](bool checked) {
        m_workspace.settings.excludeRtlFunction = checked;
        emit settingsEdited();
    });
    connect(m_workbookFormat, &QComboBox::currentIndexChanged, this, [this] {
        m_workspace.settings.workbookFormat =
            static_cast<WorkbookFormat>(m_workbookFormat->currentData().toInt());
    });
    connect(m_alsoWriteWebPage, &QCheckBox::toggled, this,
            [this](bool checked) { m_workspace.settings.alsoWriteWebPage = checked; });
    connect(m_alsoWriteCsv, &QCheckBox::toggled, this,
            [this](bool checked) { m_workspace.settings.alsoWriteCsv = checked; });

    setFixedSize(SizeWithinScreen(*this, QSize(392, 569)));
    CentreOnScreen(*this);

    // A failure to read is reported and construction goes on with the settings the workspace then
    // holds. The folder is entered last, while there is no folder model, so the list is only given
    // its target here and scrolls to it at the first showing.
    RunReportingErrors(m_prompts, this, [this] { ReadSettings(m_workspace, m_settingsPath); });
    refresh();
    pointListAtStoredFolder();
}

bool TOptionsForm::enterFolder(const QString& folder) {
    // Made absolute first, so that the workspace and the list get the same full path even when a
    // relative one is passed in.
    const QString path = QFileInfo(folder).absoluteFilePath();
    const bool entered =
        RunReportingErrors(m_prompts, this, [this, &path] { EnterFolder(m_workspace, FromQString(path)); });
    if (entered) {
        m_shownFolder = path;
        showFolderInList();
        rememberFolder();
    }
    // Also after a failure, since a folder that could not be entered still changes what the window
    // has to show.
    refresh();
    emit workspaceChanged();
    return entered;
}

std::vector<std::string> TOptionsForm::recentFolders() const {
    return ReadRecentFolders(RecentFoldersPath(m_settingsPath));
}

void TOptionsForm::rememberFolder() {
    RunReportingErrors(m_prompts, this, [this] {
        RememberRecentFolder(RecentFoldersPath(m_settingsPath), m_workspace.settings.resultFolder);
    });
}

void TOptionsForm::refresh() {
    ShowText(*m_filePathEdit, m_workspace.settings.resultFolder);
    // Where a control changes, its handler from the constructor runs and stores the same value
    // again; for this check box it also emits settingsEdited.
    m_excludeRtlFunction->setChecked(m_workspace.settings.excludeRtlFunction);
    m_workbookFormat->setCurrentIndex(
        m_workbookFormat->findData(static_cast<int>(m_workspace.settings.workbookFormat)));
    m_alsoWriteWebPage->setChecked(m_workspace.settings.alsoWriteWebPage);
    m_alsoWriteCsv->setChecked(m_workspace.settings.alsoWriteCsv);
}

// The Close button and the close box come here through accept(). Dropping the snapshot makes the
// changes final and lets the next showing take a new one.
void TOptionsForm::done(int result) {
    m_opening.reset();
    // A typed folder is the chosen one now, so the list opens on it the next time.
    const QFileInfo stored(FromSystemBytes(m_workspace.settings.resultFolder));
    // Text that names no folder leaves m_shownFolder as it was.
    if (stored.isDir()) {
        m_shownFolder = stored.absoluteFilePath();
    }
    // The folder joins the recent ones only after CloseOptions succeeded and if it exists. An
    // error is reported, but the dialog closes all the same.
    if (RunReportingErrors(m_prompts, this, [this] { CloseOptions(m_workspace, m_settingsPath); }) &&
        stored.isDir()) {
        rememberFolder();
    }
    emit workspaceChanged();
    QDialog::done(result);
}

void TOptionsForm::reject() {
    // Without a snapshot the dialog is not open and there is nothing to put back.
    if (m_opening) {
        m_workspace.settings = m_opening->settings;
        m_workspace.challenge = m_opening->challenge;
        m_workspace.view.caption = m_opening->caption;
        m_shownFolder = m_opening->shownFolder;
        m_opening.reset();
    }
    refresh();
    emit workspaceChanged();
    // The base class is called by name, because this class's done() would run the closing steps.
    QDialog::done(QDialog::Rejected);
}

// The close box closes as the Close button does; only Escape undoes.
void TOptionsForm::closeEvent(QCloseEvent* event) {
    // A close event for a dialog already hidden must not run the closing steps again.
    if (isVisible()) {
        accept();
    }
    event->accept();
}

// Each keystroke is stored, but the list moves only when the text names a folder. On the way to
// "/data/round" it goes to "/data" and stays there through "/data/ro" if no such folder exists.
// m_shownFolder waits for done().
void TOptionsForm::followTypedPath(const QString& text) {
    m_workspace.settings.resultFolder = FromQString(text);
    if (QFileInfo(text).isDir()) {
        m_listTarget = QFileInfo(text).absoluteFilePath();
        m_listFollowsTarget = true;
        scrollListToTarget();
    }
    emit settingsEdited();
}

void TOptionsForm::showEvent(QShowEvent* event) {
    // Restoring a minimised window can bring another show event. The first snapshot has to stand,
    // or Escape would undo only what was changed since then.
    if (!m_opening) {
        m_opening =
            Opening{m_workspace.settings, m_workspace.challenge, m_workspace.view.caption, m_shownFolder};
    }
    refresh();
    watchFolders();
    QDialog::showEvent(event);
}

bool TOptionsForm::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
            if (const int key = static_cast<QKeyEvent*>(event)->key();
                watched == m_folderList && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
                if (m_folderList->currentIndex().isValid()) {
                    enterFolderAt(m_folderList->currentIndex());
                }
                // Taken even without a current row, since a Return passed on can reach the dialog
                // and click its default button.
                return true;
            }
            // Other keys still go on to the list. A folder entered afterwards turns the following
            // on again through showFolderInList().
            m_listFollowsTarget = false;
            break;
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
            m_listFollowsTarget = false;
            break;
        default:
            break;
    }
    return QDialog::eventFilter(watched, event);
}

void TOptionsForm::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    stopWatchingFolders();
}

void TOptionsForm::enterFolderAt(const QModelIndex& index) {
    enterFolder(m_folders->filePath(index));
}

// The field shows a name that is not UTF-8 as Latin-1, which names another folder; the stored
// bytes name this one.
void TOptionsForm::pointListAtStoredFolder() {
    const QString stored = FromSystemBytes(m_workspace.settings.resultFolder);
    // With nothing stored no folder is entered, and the list later opens at the home folder.
    if (stored.isEmpty()) {
        return;
    }
    enterFolder(stored);
}

void TOptionsForm::watchFolders() {
    if (m_folders != nullptr) {
        return;
    }
    m_folders = new QFileSystemModel(this);
    m_folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    // The model reads nothing until it has a root path.
    m_folders->setRootPath(QDir::rootPath());
    m_folderList->setModel(m_folders);
    // Leaves the name column alone. This has to follow setModel, as the view has no columns to
    // hide before it.
    for (int column = 1; column < m_folders->columnCount(); ++column) {
        m_folderList->hideColumn(column);
    }
    // The model loads folders in the background, and rows inserted or sorted above the target push
    // it away, so the scroll is repeated.
    const auto follow = [this] {
        if (m_listFollowsTarget) {
            scrollListToTarget();
        }
    };
    connect(m_folders, &QFileSystemModel::directoryLoaded, this, follow);
    connect(m_folders, &QFileSystemModel::rowsInserted, this, follow);
    connect(m_folders, &QFileSystemModel::layoutChanged, this, follow);
    showFolderInList();
}

void TOptionsForm::stopWatchingFolders() {
    // The list lets go of the model before it is deleted; the null pointer then lets
    // watchFolders() build a new one.
    m_folderList->setModel(nullptr);
    delete m_folders;
    m_folders = nullptr;
}

void TOptionsForm::showFolderInList() {
    m_listTarget = m_shownFolder;
    m_listFollowsTarget = true;
    scrollListToTarget();
}

void TOptionsForm::scrollListToTarget() {
    if (m_folders == nullptr) {
        return;
    }
    const QModelIndex index = m_folders->index(m_listTarget.isEmpty() ? QDir::homePath() : m_listTarget);
    // A path the model cannot find, such as a folder deleted meanwhile, leaves the list where it
    // is.
    if (!index.isValid()) {
        return;
    }
    if (m_listTarget.isEmpty()) {
        // This clears the current row too, so that Return in the list enters nothing.
        m_folderList->selectionModel()->clear();
    } else {
        m_folderList->setCurrentIndex(index);
    }
    m_folderList->expand(index);
    m_folderList->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

}  // namespace tallyforge
