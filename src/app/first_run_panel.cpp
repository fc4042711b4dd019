// SPDX-License-Identifier: MIT
#include "app/first_run_panel.h"

#include <QBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "app/controls.h"
#include "app/qt_text.h"

namespace tallyforge {

using namespace Qt::StringLiterals;

namespace {
// Shows a start panel that leads to a challenge folder, either through a button or through a list
// of recent ones. The constructor builds a column of limited width and connects the list;
// showRecentFolders fills it and hides it when there is nothing to offer. Both ways of picking an
// entry end in chooseRecentFolder, which emits recentFolderChosen and leaves the loading to
// whoever is connected. The button is public and has no connection here, so its owner has to
// connect it.
constexpr int kColumnWidth = 560;
constexpr qreal kTitleScale = 1.5;
}  // namespace

FirstRunPanel::FirstRunPanel(QWidget* parent)
    : QWidget(parent),
      chooseChallengeFolderButton(MakeButton(u"ChooseFolderButton"_s, tr("C&hoose a challenge folder\u2026"),
                                             tr("The folder that holds the result files of a challenge"))),
      m_recentCaption(new QLabel(tr("Recent fold&ers"))),
      m_recentFolders(new QListWidget) {
    setObjectName(u"FirstRunPanel"_s);
    auto* title = new QLabel(tr("No challenge folder is loaded"));
    QFont larger = title->font();
    // Scaled from the desktop's own size, so a 10 point font gives a 15 point title.
    larger.setPointSizeF(larger.pointSizeF() * kTitleScale);
    larger.setBold(true);
    title->setFont(larger);
    auto* explanation = new QLabel(
        tr("Choose the folder that holds the result files of a challenge: Tallyforge loads it at once, and "
           "\"Do All\" then ranks it and writes the workbook. \"Options\" at the top left holds "
           "the other settings."));
    explanation->setWordWrap(true);
    m_recentFolders->setObjectName(u"RecentFoldersList"_s);
    m_recentFolders->setAccessibleName(tr("Recent folders"));
    m_recentCaption->setBuddy(m_recentFolders);

    auto* column = new QWidget;
    // The texts wrap within this width however wide the window gets; the outer layout keeps the
    // column at the top centre.
    column->setMaximumWidth(kColumnWidth);
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->addWidget(title);
    columnLayout->addWidget(explanation);
    columnLayout->addSpacing(8);
    columnLayout->addWidget(chooseChallengeFolderButton, 0, Qt::AlignLeft);
    columnLayout->addSpacing(8);
    columnLayout->addWidget(m_recentCaption);
    columnLayout->addWidget(m_recentFolders);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(column, 0, Qt::AlignHCenter | Qt::AlignTop);

    // A click opens a folder; so does Return, and a double click on a desktop that asks for one.
    connect(m_recentFolders, &QListWidget::itemClicked, this,
            [this](const QListWidgetItem* item) { chooseRecentFolder(m_recentFolders->row(item)); });
    connect(m_recentFolders, &QListWidget::itemActivated, this,
            [this](const QListWidgetItem* item) { chooseRecentFolder(m_recentFolders->row(item)); });
}

// Replaces the whole list, keeping the order given.
void FirstRunPanel::showRecentFolders(const std::vector<std::string>& folders) {
    m_recentFolders->clear();
    for (const std::string& folder : folders) {
        // Passing the list to the constructor adds the item at its end and makes the list its
        // owner.
        auto* item = new QListWidgetItem(FromSystemBytes(folder), m_recentFolders);
        item->setToolTip(item->text());
    }
    // The caption goes with the list, so that it never stands over nothing.
    m_recentCaption->setVisible(!folders.empty());
    m_recentFolders->setVisible(!folders.empty());
}

// One click can also activate the item: the folder opens once, as the panel hides when it has.
void FirstRunPanel::chooseRecentFolder(int row) {
    // row() gives -1 for an item that is not in the list.
    if (isVisible() && row >= 0) {
        // The text is passed as a copy, so it stays valid even if a receiver refills the list.
        emit recentFolderChosen(m_recentFolders->item(row)->text());
    }
}

}  // namespace tallyforge
