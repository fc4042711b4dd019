#pragma once

#include <set>
#include <string>

#include "core/interaction.h"

class QWidget;

namespace tallyforge {

class THelperForm;

// The window's answers to a command: yes/no message boxes, the list comparison window and
// warning boxes.
class GuiInteraction : public Interaction {
public:
    GuiInteraction(QWidget& parent, THelperForm& helperForm) : m_parent(parent), m_helperForm(helperForm) {}

    bool askYesNo(const std::string& caption, const std::string& text) override;
    void showListComparison(const ListComparison& comparison) override;
    // Each warning is shown once: a command run again does not repeat it.
    void showWarning(const std::string& text) override;

private:
    QWidget& m_parent;
    THelperForm& m_helperForm;
    std::set<std::string> m_shownWarnings;
};

}  // namespace tallyforge
