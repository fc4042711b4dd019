// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>
#include <QString>

#include <optional>
#include <string>
#include <vector>

#include "core/workspace.h"

class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QLineEdit;
class QModelIndex;
class QTreeView;

namespace tallyforge {

class WindowPrompts;

// The options dialog: the result folder, "Exclude RTL Function" and the workbook format,
// kept in the workspace's settings and, between runs, in the settings file.
class TOptionsForm : public QDialog {
    Q_OBJECT

public:
    // Reads the settings file and points the folder list at the stored folder.
    TOptionsForm(Workspace& workspace, std::string settingsPath, WindowPrompts& prompts,
                 QWidget* parent = nullptr);

    // The folder list enters `folder`, as when the user opens it, and reports the folder
    // change. A folder that cannot be entered is reported in an error box and leaves the
    // window without a usable folder; then it returns false.
    bool enterFolder(const QString& folder);

    // Shows the workspace's settings again.
    void refresh();

    // Closing by the button or the close box writes the settings and empties the winners
    // and points.
    void done(int result) override;
    // Escape undoes every change made since the dialog opened (a folder opened in the list, a
    // typed path, the check boxes, the format) and closes it without the closing steps.
    void reject() override;

    // The folders chosen lately that still exist, the latest first.
    std::vector<std::string> recentFolders() const;

signals:
    // The folder change or the closing rewrote workspace fields the main window shows.
    void workspaceChanged();
    // A setting changed that the results were computed from (a typed path, the check box):
    // only which of them are current changes.
    void settingsEdited();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Return in the folder list opens the folder and leaves the dialog open; once the user
    // moves about the list, it no longer scrolls back to the chosen folder on its own.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What the dialog may change, as it was when it opened.
    struct Opening {
        Settings settings;
        Challenge challenge;
        std::string caption;
        QString shownFolder;
    };

    void enterFolderAt(const QModelIndex& index);
    void rememberFolder();
    void pointListAtStoredFolder();
    // The folder tree reads and watches the file system only while the dialog shows it, so
    // that an idle window does no work when files change.
    void watchFolders();
    void stopWatchingFolders();
    void showFolderInList();
    // A typed path is the result folder as typed; the list shows it when it is a folder.
    void followTypedPath(const QString& text);
    // Scrolls to `m_listTarget`, and selects it when it is the chosen or typed folder, again
    // as the list reads the folders on its way and sorts them, until the user moves about it.
    // Without a folder it shows the home folder and selects none.
    void scrollListToTarget();

    Workspace& m_workspace;
    std::string m_settingsPath;
    WindowPrompts& m_prompts;
    QString m_shownFolder;  // the folder the list shows; empty while none is chosen
    QString m_listTarget;   // the folder the list scrolls to: the shown one or a typed one
    bool m_listFollowsTarget = true;
    std::optional<Opening> m_opening;  // while the dialog shows
    QLineEdit* m_filePathEdit;
    QFileSystemModel* m_folders = nullptr;  // only while the dialog shows
    QTreeView* m_folderList;
    QCheckBox* m_excludeRtlFunction;
    QComboBox* m_workbookFormat;
    QCheckBox* m_alsoWriteWebPage;
    QCheckBox* m_alsoWriteCsv;
};

}  // namespace tallyforge
