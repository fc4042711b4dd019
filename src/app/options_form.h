#pragma once

#include <QDialog>
#include <QString>

#include <optional>
#include <string>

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
    // window without a usable folder.
    void enterFolder(const QString& folder);

    // Shows the workspace's settings again.
    void refresh();

    // Closing by the button or the close box writes the settings and empties the winners
    // and points.
    void done(int result) override;
    // Escape: a path typed since the dialog opened, or since a folder was last opened in the
    // list, is dropped, and the dialog closes without the closing steps.
    void reject() override;

signals:
    // The folder change or the closing rewrote workspace fields the main window shows.
    void workspaceChanged();
    // A setting changed that the results were computed from (a typed path, the check box):
    // only which of them are current changes.
    void settingsEdited();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void enterFolderAt(const QModelIndex& index);
    void pointListAtStoredFolder();
    // The folder tree reads and watches the file system only while the dialog shows it, so
    // that an idle window does no work when files change.
    void watchFolders();
    void stopWatchingFolders();
    void showFolderInList();
    // A typed path is the result folder as typed; the list shows it when it is a folder.
    void followTypedPath(const QString& text);
    // Selects and scrolls to `m_listTarget`, again as the list reads the folders on its way.
    void scrollListToTarget();

    Workspace& m_workspace;
    std::string m_settingsPath;
    WindowPrompts& m_prompts;
    QString m_shownFolder;  // the folder the list shows
    QString m_listTarget;   // the folder the list scrolls to: the shown one or a typed one
    std::optional<std::string> m_folderBeforeTyping;
    QLineEdit* m_filePathEdit;
    QFileSystemModel* m_folders = nullptr;  // only while the dialog shows
    QTreeView* m_folderList;
    QCheckBox* m_excludeRtlFunction;
    QComboBox* m_workbookFormat;
    QCheckBox* m_alsoWriteWebPage;
};

}  // namespace tallyforge
