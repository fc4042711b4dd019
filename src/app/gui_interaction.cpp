// SPDX-License-Identifier: MIT
#include "app/gui_interaction.h"

#include <QMessageBox>

#include "app/command_progress.h"
#include "app/helper_form.h"
#include "app/override_cursor.h"
#include "app/qt_text.h"
#include "app/window_prompts.h"

namespace tallyforge {

// A command asks while the wait cursor shows; the user answers with the normal one.
bool GuiInteraction::askYesNo(Question question, const std::string& caption, const std::string& text) {
    (void)question;
    // A named object, so that the arrow lasts until the box has closed and the function returns.
    const OverrideCursor answering(Qt::ArrowCursor);
    // Only Yes gives true; closing the box with Escape counts as No.
    return QMessageBox::question(&m_parent, ToQString(caption), ToQString(text),
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void GuiInteraction::showListComparison(const ListComparison& comparison) {
    // The form runs modally, so the arrow stays for as long as the user reads the lists.
    const OverrideCursor answering(Qt::ArrowCursor);
    m_helperForm.showListComparison(comparison);
}

void GuiInteraction::showWarning(const std::string& text) {
    const OverrideCursor answering(Qt::ArrowCursor);
    m_prompts.showWarning(&m_parent, ToQString(text));
}

void GuiInteraction::showProgress(const std::string& stage, long long done, long long total) {
    // Leaves the cursor alone, as nothing here waits for the user.
    m_progress.showProgress(ToQString(stage), done, total);
}

}  // namespace tallyforge
