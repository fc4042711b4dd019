#pragma once

#include <set>
#include <string>

#include "core/interaction.h"

class QWidget;

namespace tallyforge {

class CommandProgress;
class THelperForm;

// The window's answers to a command: yes/no message boxes, the list comparison window,
// warning boxes and the progress in the main window.
class GuiInteraction : public Interaction {
public:
    GuiInteraction(QWidget& parent, THelperForm& helperForm, CommandProgress& progress)
        : m_parent(parent), m_helperForm(helperForm), m_progress(progress) {}

    bool askYesNo(const std::string& caption, const std::string& text) override;
    void showListComparison(const ListComparison& comparison) override;
    // Each warning is shown once: a command run again does not repeat it.
    void showWarning(const std::string& text) override;
    // Shown in the main window, which meanwhile repaints and handles its events; the main
    // window lets no other command start until this one has ended.
    void showProgress(const std::string& stage, long long done, long long total) override;

private:
    QWidget& m_parent;
    THelperForm& m_helperForm;
    CommandProgress& m_progress;
    std::set<std::string> m_shownWarnings;
};

}  // namespace tallyforge
