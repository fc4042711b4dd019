// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

#include <string>

#include "app/window_prompts.h"
#include "core/interaction.h"

namespace tallyforge {

// The commands' interaction as the window hands it on, noting the warnings of the command
// under way for the summary that follows it.
class NotingInteraction : public Interaction {
public:
    explicit NotingInteraction(Interaction& inner) : m_inner(inner) {}

    bool askYesNo(Question question, const std::string& caption, const std::string& text) override;
    void showListComparison(const ListComparison& comparison) override;
    void showWarning(const std::string& text) override;
    void showProgress(const std::string& stage, long long done, long long total) override;

    // The warnings since the last call.
    QStringList takeWarnings();

private:
    Interaction& m_inner;
    QStringList m_warnings;
};

// The window's boxes as the window hands them on, noting the error that ended a command.
class NotingPrompts : public WindowPrompts {
public:
    explicit NotingPrompts(WindowPrompts& inner) : m_inner(inner) {}

    void showError(QWidget* parent, const QString& text) override;
    void showInformation(QWidget* parent, const QString& caption, const QString& text) override;
    void showWarning(QWidget* parent, const QString& text) override;
    bool askYesNo(QWidget* parent, const QString& caption, const QString& text) override;
    QString chooseTextFile(QWidget* parent, const QString& startFolder) override;
    QString chooseFolder(QWidget* parent, const QString& startFolder) override;
    QString chooseChartFile(QWidget* parent, const QString& startFolder) override;

    // The last error shown since the last call, or empty text.
    QString takeError();

private:
    WindowPrompts& m_inner;
    QString m_error;
};

// The one line the status bar keeps after a command: what it did or the error that ended it,
// and how many warnings it gave ("Workbook written to /m/Move.xls; 2 warnings").
QString CommandSummary(const QString& outcome, qsizetype warnings);

}  // namespace tallyforge
