#include "app/window_prompts.h"

#include <QFileDialog>
#include <QMessageBox>

#include "app/qt_text.h"
#include "core/error.h"

namespace tallyforge {

using namespace Qt::StringLiterals;

void WindowPrompts::showError(QWidget* parent, const QString& text) {
    QMessageBox::critical(parent, u"Error"_s, text);
}

void WindowPrompts::showInformation(QWidget* parent, const QString& caption, const QString& text) {
    QMessageBox::information(parent, caption, text);
}

QString WindowPrompts::chooseTextFile(QWidget* parent, const QString& startFolder) {
    QFileDialog dialog(parent, QString(), startFolder, u"Text files (*.txt)"_s);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(u"txt"_s);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QString WindowPrompts::chooseChartFile(QWidget* parent, const QString& startFolder) {
    QFileDialog dialog(parent, u"Save Chart As"_s, startFolder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const QStringList filters{u"PNG image (*.png)"_s, u"SVG image (*.svg)"_s};
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(u"png"_s);
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, &filters](const QString& filter) {
                         dialog.setDefaultSuffix(filter == filters[1] ? u"svg"_s : u"png"_s);
                     });
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

bool RunReportingErrors(WindowPrompts& prompts, QWidget* parent, const std::function<void()>& command) {
    try {
        command();
        return true;
    } catch (const Error& error) {
        QString text = ToQString(DisplayMessage(error.message()));
        if (!error.where().empty()) {
            text += QStringLiteral("\n\n") + ToQString(error.where());
        }
        prompts.showError(parent, text);
        return false;
    }
}

}  // namespace tallyforge
