// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace tallyforge {

// The boxes and the file chooser the windows open on their own account (the commands' own
// questions go through Interaction). Tests replace them so that nothing modal blocks.
class WindowPrompts {
public:
    virtual ~WindowPrompts() = default;

    // `text` is the message as the user reads it, full stop included.
    virtual void showError(QWidget* parent, const QString& text);
    virtual void showInformation(QWidget* parent, const QString& caption, const QString& text);
    // Something a command tells the user that does not stop it.
    virtual void showWarning(QWidget* parent, const QString& text);
    // A question the window asks on its own account, such as before closing.
    virtual bool askYesNo(QWidget* parent, const QString& caption, const QString& text);
    // The chosen text file, or empty text when the user cancels.
    virtual QString chooseTextFile(QWidget* parent, const QString& startFolder);
    // The chosen folder, or empty text when the user cancels.
    virtual QString chooseFolder(QWidget* parent, const QString& startFolder);
    // The file to save a chart in, .png or .svg, or empty text when the user cancels.
    virtual QString chooseChartFile(QWidget* parent, const QString& startFolder);
};

// Runs `command`; a tallyforge::Error it throws is shown in an error box. Returns false
// after a failure. This is the one place where the windows catch a command's error.
bool RunReportingErrors(WindowPrompts& prompts, QWidget* parent, const std::function<void()>& command);

}  // namespace tallyforge
