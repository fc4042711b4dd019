// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractButton>
#include <QKeySequence>
#include <QLocale>
#include <QPushButton>
#include <QSet>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTabWidget>
#include <QWidget>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <string>

#include "app/main_form.h"
#include "app/qt_text.h"
#include "app/window_prompts.h"
#include "support/scripted_interaction.h"
#include "support/test_files.h"

namespace tallyforge::testing {

// Records the boxes a window would show, and answers both file choosers with `nextFile`.
// `onError` and `onWarning` look at the windows as the box would show over them.
class RecordingPrompts : public WindowPrompts {
public:
    void showError(QWidget*, const QString& text) override {
        errors.append(text);
        if (onError) {
            onError();
        }
    }
    void showInformation(QWidget*, const QString& caption, const QString& text) override {
        informations.append(caption + QStringLiteral(": ") + text);
    }
    void showWarning(QWidget*, const QString& text) override {
        warnings.append(text);
        if (onWarning) {
            onWarning();
        }
    }
    bool askYesNo(QWidget*, const QString& caption, const QString& text) override {
        questions.append(caption + QStringLiteral(": ") + text);
        return answer;
    }
    QString chooseTextFile(QWidget*, const QString& startFolder) override {
        chooserFolders.append(startFolder);
        return nextFile;
    }
    QString chooseChartFile(QWidget*, const QString& startFolder) override {
        chooserFolders.append(startFolder);
        return nextFile;
    }
    QString chooseFolder(QWidget*, const QString& startFolder) override {
        chooserFolders.append(startFolder);
        return nextFolder;
    }

    QStringList errors;
    QStringList informations;  // "caption: text"
    QStringList warnings;
    QStringList questions;  // likewise
    bool answer = true;
    QStringList chooserFolders;
    QString nextFile;
    QString nextFolder;
    std::function<void()> onError;
    std::function<void()> onWarning;
};

// Keeps the window tests away from the user's settings and locale.
inline void SealTestWorld() {
    QStandardPaths::setTestModeEnabled(true);
    QLocale::setDefault(QLocale::c());
}

// The control of `window` named `name`; the test stops when there is none.
template <typename T = QAbstractButton>
T* FindControl(const QObject& window, const QString& name) {
    T* found = window.findChild<T*>(name);
    if (found == nullptr) {
        qFatal("no control %s", qPrintable(name));
    }
    return found;
}

// The item of a radio group that reads `text`; the test stops when there is none.
inline QAbstractButton* RadioItem(const QWidget& group, const QString& text) {
    for (QAbstractButton* item : group.findChildren<QAbstractButton*>()) {
        if (item->text() == text) {
            return item;
        }
    }
    qFatal("no radio item %s", qPrintable(text));
}

// A main window whose settings file lies in a temporary folder, with recorded boxes and
// scripted answers. The window goes first, before what it points at.
class MainFormHarness {
public:
    // Writes the settings file, unless `settings` is empty, and starts the window on it.
    void start(const std::string& settings = {}) {
        if (!settings.empty()) {
            folder.write("Tallyforge.Ini", settings);
        }
        startWith(settingsPath());
    }
    void startWith(const QString& settingsFile) {
        m_form = std::make_unique<TMainForm>(MainFormSetup{settingsFile, &interaction, &prompts});
        m_form->show();
    }

    TMainForm& form() const { return *m_form; }
    QString settingsPath() const { return ToQString(folder.path()) + QStringLiteral("/Tallyforge.Ini"); }

    TempFolder folder;
    RecordingPrompts prompts;
    ScriptedInteraction interaction;

private:
    std::unique_ptr<TMainForm> m_form;
};

// What keeps the buttons of the main window's pages from each having a mnemonic of their own:
// a button without one, and a page on which two reachable buttons, the bottom bar's included,
// share one.
inline QStringList MnemonicClashes(const TMainForm& window) {
    const auto* pages = FindControl<QTabWidget>(window, QStringLiteral("PageControl1"));
    const QWidget* bottomBar = FindControl(window, QStringLiteral("CalcWinnerButton"))->parentWidget();
    QStringList bottom;
    for (const QPushButton* button : bottomBar->findChildren<QPushButton*>()) {
        bottom.append(QKeySequence::mnemonic(button->text()).toString());
    }
    QStringList clashes;
    for (int page = 0; page < pages->count(); ++page) {
        QStringList keys = bottom;
        for (const QPushButton* button : pages->widget(page)->findChildren<QPushButton*>()) {
            const QKeySequence key = QKeySequence::mnemonic(button->text());
            if (key.isEmpty()) {
                clashes.append(button->objectName() + QStringLiteral(" has no mnemonic"));
            }
            keys.append(key.toString());
        }
        if (QSet<QString>(keys.begin(), keys.end()).size() != keys.size()) {
            clashes.append(pages->tabText(page) + QStringLiteral(": ") + keys.join(QLatin1Char(' ')));
        }
    }
    return clashes;
}

}  // namespace tallyforge::testing
