// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "core/interaction.h"

class QWidget;

namespace tallyforge {

class CommandProgress;
class THelperForm;
class WindowPrompts;

// The window's answers to a command: yes/no message boxes, the list comparison window,
// warning boxes (through the window's prompts) and the progress in the main window.
class GuiInteraction : public Interaction {
public:
    GuiInteraction(QWidget& parent, WindowPrompts& prompts, THelperForm& helperForm,
                   CommandProgress& progress)
        : m_parent(parent), m_prompts(prompts), m_helperForm(helperForm), m_progress(progress) {}

    bool askYesNo(Question question, const std::string& caption, const std::string& text) override;
    void showListComparison(const ListComparison& comparison) override;
    // Every time: a run again with the same fault says so again.
    void showWarning(const std::string& text) override;
    // Shown in the main window, which goes on painting while the command runs; the main
    // window lets no other command start until this one has ended.
    void showProgress(const std::string& stage, long long done, long long total) override;

private:
    QWidget& m_parent;
    WindowPrompts& m_prompts;
    THelperForm& m_helperForm;
    CommandProgress& m_progress;
};

}  // namespace tallyforge
