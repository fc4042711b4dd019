// SPDX-License-Identifier: MIT
#include "app/window_prompts.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>

#include "app/chart_format.h"
#include "app/qt_text.h"
#include "core/error.h"

namespace tallyforge {

using namespace Qt::StringLiterals;

namespace {

// The save dialog of a chart: PNG or SVG by the extension; a name of another format is refused
// while the dialog stays open.
class ChartFileDialog : public QFileDialog {
public:
    // Works together with accept(): the suffix set here completes a name typed without one, so
    // that "chart" reaches the check there as "chart.png", or as "chart.svg" once the SVG filter
    // is picked.
    ChartFileDialog(QWidget* parent, const QString& startFolder)
        : QFileDialog(parent, QCoreApplication::translate("WindowPrompts", "Save Chart As"), startFolder) {
        // Qt's own dialog, whose accepting this class can check.
        setOption(QFileDialog::DontUseNativeDialog);
        setAcceptMode(QFileDialog::AcceptSave);
        setNameFilters(m_filters);
        setDefaultSuffix(u"png"_s);
        connect(this, &QFileDialog::filterSelected, this, [this](const QString& filter) {
            // Compares with the filter's translated text, so it holds in each language.
            setDefaultSuffix(filter == m_filters[1] ? u"svg"_s : u"png"_s);
        });
    }

    // Runs when the user confirms the dialog. Returning without calling the base method is what
    // keeps it open; the base method also asks before overwriting, so a refused name never gets
    // that far.
    void accept() override {
        const QString fileName = selectedFiles().value(0);
        // An empty name is left to the base method, and value(0) gives one when nothing is
        // selected.
        if (!fileName.isEmpty() && !ChartFormatOf(fileName)) {
            QMessageBox::warning(
                this, windowTitle(),
                QCoreApplication::translate("WindowPrompts", "%1 is neither a .png nor an .svg file name.")
                    .arg(fileName));
            return;
        }
        QFileDialog::accept();
    }

private:
    // The order matters: the constructor takes the entry at index 1 for SVG. Being a member, the
    // list is filled before the constructor's body uses it.
    const QStringList m_filters{QCoreApplication::translate("WindowPrompts", "PNG image (*.png)"),
                                QCoreApplication::translate("WindowPrompts", "SVG image (*.svg)")};
};

}  // namespace

void WindowPrompts::showError(QWidget* parent, const QString& text) {
    QMessageBox::critical(parent, QCoreApplication::translate("WindowPrompts", "Error"), text);
}

void WindowPrompts::showInformation(QWidget* parent, const QString& caption, const QString& text) {
    QMessageBox::information(parent, caption, text);
}

void WindowPrompts::showWarning(QWidget* parent, const QString& text) {
    QMessageBox::warning(parent, QCoreApplication::translate("WindowPrompts", "Warning"), text);
}

bool WindowPrompts::askYesNo(QWidget* parent, const QString& caption, const QString& text) {
    // Closing the box without an answer counts as No.
    return QMessageBox::question(parent, caption, text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

QString WindowPrompts::chooseTextFile(QWidget* parent, const QString& startFolder) {
    QFileDialog dialog(parent, QString(), startFolder,
                       QCoreApplication::translate("WindowPrompts", "Text files (*.txt)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Completes a typed name that has no extension, so "notes" stands for "notes.txt".
    dialog.setDefaultSuffix(u"txt"_s);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QString WindowPrompts::chooseFolder(QWidget* parent, const QString& startFolder) {
    return QFileDialog::getExistingDirectory(
        parent, QCoreApplication::translate("WindowPrompts", "Choose a challenge folder"), startFolder);
}

QString WindowPrompts::chooseChartFile(QWidget* parent, const QString& startFolder) {
    // The accepted name has passed the dialog's own check, so its extension is one that
    // ChartFormatOf knows.
    ChartFileDialog dialog(parent, startFolder);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

// Only Error is caught; another exception passes through to the caller. The box goes through
// `prompts`, so a replacement sees the failure instead of a modal window, and false is returned
// only after showError has come back.
bool RunReportingErrors(WindowPrompts& prompts, QWidget* parent, const std::function<void()>& command) {
    try {
        command();
        return true;
    } catch (const Error& error) {
        QString text = ToQString(DisplayMessage(error.message()));
        // The place of the error, if it has one, follows the message after a blank line.
        if (!error.where().empty()) {
            text += u"\n\n"_s + ToQString(error.where());
        }
        prompts.showError(parent, text);
        return false;
    }
}

}  // namespace tallyforge
