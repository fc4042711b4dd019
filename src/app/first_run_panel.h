// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QWidget>

#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace tallyforge {

// What the page shown first holds while no challenge folder is loaded: the way to choose one
// and the folders chosen lately, each of which opens with one click or Return.
class FirstRunPanel : public QWidget {
    Q_OBJECT

public:
    explicit FirstRunPanel(QWidget* parent = nullptr);

    void showRecentFolders(const std::vector<std::string>& folders);

    QPushButton* const chooseChallengeFolderButton;

signals:
    void recentFolderChosen(const QString& folder);

private:
    void chooseRecentFolder(int row);

    QLabel* m_recentCaption;
    QListWidget* m_recentFolders;
};

}  // namespace tallyforge
