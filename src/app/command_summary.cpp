// SPDX-License-Identifier: MIT
#include "app/command_summary.h"

#include <QCoreApplication>

#include "app/qt_text.h"

namespace tallyforge {

using namespace Qt::StringLiterals;

// Stands between a command and the window's interaction and prompts, passing calls on while
// keeping the warnings and the last error. The take methods hand over what was noted and clear it,
// so that a call before a command drops leftovers. CommandSummary() makes the closing line from an
// outcome and a number of warnings.
bool NotingInteraction::askYesNo(Question question, const std::string& caption, const std::string& text) {
    return m_inner.askYesNo(question, caption, text);
}

void NotingInteraction::showListComparison(const ListComparison& comparison) {
    m_inner.showListComparison(comparison);
}

void NotingInteraction::showWarning(const std::string& text) {
    // Noted first, so the warning is already counted while the inner object shows it.
    m_warnings.append(ToQString(text));
    m_inner.showWarning(text);
}

void NotingInteraction::showProgress(const std::string& stage, long long done, long long total) {
    m_inner.showProgress(stage, done, total);
}

QStringList NotingInteraction::takeWarnings() {
    return std::exchange(m_warnings, {});
}

// A later error replaces an earlier one that was not taken.
void NotingPrompts::showError(QWidget* parent, const QString& text) {
    m_error = text;
    m_inner.showError(parent, text);
}

void NotingPrompts::showInformation(QWidget* parent, const QString& caption, const QString& text) {
    m_inner.showInformation(parent, caption, text);
}

// Passed on without being noted; takeWarnings() covers the commands' interaction only.
void NotingPrompts::showWarning(QWidget* parent, const QString& text) {
    m_inner.showWarning(parent, text);
}

bool NotingPrompts::askYesNo(QWidget* parent, const QString& caption, const QString& text) {
    return m_inner.askYesNo(parent, caption, text);
}

QString NotingPrompts::chooseTextFile(QWidget* parent, const QString& startFolder) {
    return m_inner.chooseTextFile(parent, startFolder);
}

QString NotingPrompts::chooseFolder(QWidget* parent, const QString& startFolder) {
    return m_inner.chooseFolder(parent, startFolder);
}

QString NotingPrompts::chooseChartFile(QWidget* parent, const QString& startFolder) {
    return m_inner.chooseChartFile(parent, startFolder);
}

QString NotingPrompts::takeError() {
    return std::exchange(m_error, {});
}

QString CommandSummary(const QString& outcome, qsizetype warnings) {
    QString summary = outcome;
    // Drops one full stop so that the count can follow: "Saved." with 2 warnings becomes "Saved; 2
    // warnings".
    if (summary.endsWith(u'.')) {
        summary.chop(1);
    }
    if (warnings > 0) {
        summary +=
            (warnings == 1 ? QCoreApplication::translate("CommandSummary", "; 1 warning")
                           : QCoreApplication::translate("CommandSummary", "; %1 warnings").arg(warnings));
    }
    return summary;
}

}  // namespace tallyforge
