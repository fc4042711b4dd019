#include "app/gui_interaction.h"

#include <QMessageBox>

#include "app/helper_form.h"
#include "app/qt_text.h"

namespace tallyforge {

bool GuiInteraction::askYesNo(const std::string& caption, const std::string& text) {
    return QMessageBox::question(&m_parent, ToQString(caption), ToQString(text),
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void GuiInteraction::showListComparison(const ListComparison& comparison) {
    m_helperForm.showListComparison(comparison);
}

void GuiInteraction::showWarning(const std::string& text) {
    QMessageBox::warning(&m_parent, QStringLiteral("Warning"), ToQString(text));
}

}  // namespace tallyforge
