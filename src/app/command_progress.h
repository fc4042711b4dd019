// SPDX-License-Identifier: MIT
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QWidget>

class QProgressBar;

namespace tallyforge {

// Where the main window says how far a long command has got: a bar, shown only while a
// command runs, and the stage text, which it hands to the status bar. Within a stage the bar
// moves at most every kIntervalMs, so that a command that counts fast does not keep the window
// busy drawing it.
class CommandProgress : public QWidget {
    Q_OBJECT

public:
    static constexpr int kIntervalMs = 50;

    explicit CommandProgress(QWidget* parent = nullptr);

    // `total` 0: the bar only says that work goes on.
    void showProgress(const QString& stage, long long done, long long total);
    // Lets the window handle its events for one interval, while the command waits.
    void pause();
    // The command has ended: nothing shows.
    void finish();

    QString stage() const;

signals:
    // A new stage began: its whole text, which the bar has no room for.
    void stageShown(const QString& stage);

private:
    QString m_stage;
    QProgressBar* m_bar;
    QElapsedTimer m_sinceShown;
};

}  // namespace tallyforge
