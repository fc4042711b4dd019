#include "app/options_form.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFormLayout>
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

TOptionsForm::TOptionsForm(Workspace& workspace, std::string settingsPath, WindowPrompts& prompts,
                           QWidget* parent)
    : QDialog(parent),
      m_workspace(workspace),
      m_settingsPath(std::move(settingsPath)),
      m_prompts(prompts),
      m_shownFolder(QDir::currentPath()),
      m_folderList(new QTreeView),
      m_excludeRtlFunction(new QCheckBox(u"Exclude RTL Function"_s)),
      m_workbookFormat(new QComboBox),
      m_alsoWriteWebPage(new QCheckBox(u"Also write a web page"_s)) {
    setObjectName(u"OptionsForm"_s);
    setWindowTitle(u"Options"_s);

    auto* layout = new QVBoxLayout(this);
    m_filePathEdit = AddLabeledEdit(*layout, u"FilePathLabeledEdit"_s, u"File Path"_s, Editing::On);

    m_folderList->setObjectName(u"DirectoryListBox1"_s);
    m_folderList->setHeaderHidden(true);
    layout->addWidget(m_folderList, 1);

    m_excludeRtlFunction->setObjectName(u"ExcludeRTLFunctionCheckBox"_s);
    layout->addWidget(m_excludeRtlFunction);

    m_workbookFormat->setObjectName(u"WorkbookFormatComboBox"_s);
    m_workbookFormat->addItem(u"xls"_s, static_cast<int>(WorkbookFormat::Xls));
    m_workbookFormat->addItem(u"xlsx"_s, static_cast<int>(WorkbookFormat::Xlsx));
    auto* formatRow = new QFormLayout;
    formatRow->addRow(u"Workbook format"_s, m_workbookFormat);
    layout->addLayout(formatRow);

    m_alsoWriteWebPage->setObjectName(u"AlsoWriteWebPageCheckBox"_s);
    layout->addWidget(m_alsoWriteWebPage);

    QPushButton* closeButton = MakeButton(u"CloseBitBtn"_s, u"&Close"_s);
    closeButton->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(closeButton, 0, Qt::AlignHCenter);

    connect(m_filePathEdit, &QLineEdit::textEdited, this, &TOptionsForm::followTypedPath);
    connect(m_folderList, &QTreeView::activated, this, &TOptionsForm::enterFolderAt);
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

    setFixedSize(SizeWithinScreen(*this, QSize(392, 569)));
    CentreOnScreen(*this);

    RunReportingErrors(m_prompts, this, [this] { ReadSettings(m_workspace, m_settingsPath); });
    refresh();
    pointListAtStoredFolder();
}

void TOptionsForm::enterFolder(const QString& folder) {
    const QString path = QFileInfo(folder).absoluteFilePath();
    m_folderBeforeTyping.reset();
    if (RunReportingErrors(m_prompts, this, [this, &path] { EnterFolder(m_workspace, FromQString(path)); })) {
        m_shownFolder = path;
        showFolderInList();
    }
    refresh();
    emit workspaceChanged();
}

void TOptionsForm::refresh() {
    ShowText(*m_filePathEdit, m_workspace.settings.resultFolder);
    m_excludeRtlFunction->setChecked(m_workspace.settings.excludeRtlFunction);
    m_workbookFormat->setCurrentIndex(
        m_workbookFormat->findData(static_cast<int>(m_workspace.settings.workbookFormat)));
    m_alsoWriteWebPage->setChecked(m_workspace.settings.alsoWriteWebPage);
}

void TOptionsForm::done(int result) {
    m_folderBeforeTyping.reset();
    // A typed folder is the chosen one now, so the list opens on it the next time.
    if (const QFileInfo stored(FromSystemBytes(m_workspace.settings.resultFolder)); stored.isDir()) {
        m_shownFolder = stored.absoluteFilePath();
    }
    RunReportingErrors(m_prompts, this, [this] { CloseOptions(m_workspace, m_settingsPath); });
    emit workspaceChanged();
    QDialog::done(result);
}

void TOptionsForm::reject() {
    if (m_folderBeforeTyping) {
        m_workspace.settings.resultFolder = *std::exchange(m_folderBeforeTyping, std::nullopt);
    }
    refresh();
    emit workspaceChanged();
    QDialog::done(QDialog::Rejected);
}

void TOptionsForm::followTypedPath(const QString& text) {
    if (!m_folderBeforeTyping) {
        m_folderBeforeTyping = m_workspace.settings.resultFolder;
    }
    m_workspace.settings.resultFolder = FromQString(text);
    if (QFileInfo(text).isDir()) {
        m_listTarget = QFileInfo(text).absoluteFilePath();
        scrollListToTarget();
    }
    emit settingsEdited();
}

void TOptionsForm::showEvent(QShowEvent* event) {
    refresh();
    watchFolders();
    QDialog::showEvent(event);
}

void TOptionsForm::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    stopWatchingFolders();
}

void TOptionsForm::enterFolderAt(const QModelIndex& index) {
    enterFolder(m_folders->filePath(index));
}

// The list starts in the working folder, as a folder list does; it only moves when the
// stored folder is another one.
// The field shows a name that is not UTF-8 as Latin-1, which names another folder; the stored
// bytes name this one.
void TOptionsForm::pointListAtStoredFolder() {
    const QString stored = FromSystemBytes(m_workspace.settings.resultFolder);
    if (stored.isEmpty() || stored.compare(m_shownFolder, Qt::CaseInsensitive) == 0) {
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
    m_folders->setRootPath(QDir::rootPath());
    m_folderList->setModel(m_folders);
    for (int column = 1; column < m_folders->columnCount(); ++column) {
        m_folderList->hideColumn(column);
    }
    connect(m_folders, &QFileSystemModel::directoryLoaded, this, &TOptionsForm::scrollListToTarget);
    showFolderInList();
}

void TOptionsForm::stopWatchingFolders() {
    m_folderList->setModel(nullptr);
    delete m_folders;
    m_folders = nullptr;
}

void TOptionsForm::showFolderInList() {
    m_listTarget = m_shownFolder;
    scrollListToTarget();
}

void TOptionsForm::scrollListToTarget() {
    if (m_folders == nullptr) {
        return;
    }
    const QModelIndex index = m_folders->index(m_listTarget);
    if (!index.isValid()) {
        return;
    }
    m_folderList->setCurrentIndex(index);
    m_folderList->expand(index);
    m_folderList->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

}  // namespace tallyforge
