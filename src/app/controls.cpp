// SPDX-License-Identifier: MIT
#include "app/controls.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTextEdit>

#include "app/qt_text.h"

namespace tallyforge {

// Builds the small widgets that the pages and windows share and puts text into them. Each widget
// gets an object name, by which it can be found, and starts without a parent, so the caller has to
// place it in a layout or window that takes ownership.
QPushButton* MakeButton(const QString& name, const QString& caption, const QString& hint) {
    auto* button = new QPushButton(caption);
    button->setObjectName(name);
    button->setToolTip(hint);
    return button;
}

QLineEdit* AddLabeledEdit(QBoxLayout& layout, const QString& name, const QString& caption, Editing editing) {
    auto* field = new QLineEdit;
    field->setObjectName(name);
    field->setReadOnly(editing == Editing::Off);
    auto* label = new QLabel(caption);
    // Lets a mnemonic in the caption move the focus to the field.
    label->setBuddy(field);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(label);
    column->addWidget(field);
    // The nested layout hands its widgets to the widget that `layout` is installed on, which then
    // owns them.
    layout.addLayout(column);
    return field;
}

QTextEdit* MakeTextBox(const QString& name) {
    auto* box = new QTextEdit;
    box->setObjectName(name);
    box->setReadOnly(true);
    // Pasted or dropped text would lose its formatting.
    box->setAcceptRichText(false);
    box->setLineWrapMode(QTextEdit::NoWrap);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return box;
}

void ShowLines(QTextEdit& box, const std::vector<std::string>& lines) {
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(lines.size()));
    for (const std::string& line : lines) {
        texts.append(ToQString(line));
    }
    // The newline goes between lines only, so the last one adds no empty line; no lines at all
    // leave the box empty.
    box.setPlainText(texts.join(u'\n'));
}

void ShowText(QLineEdit& field, const std::string& text) {
    const QString shown = ToQString(text);
    // setText moves the cursor to the end even when the text is the same.
    if (field.text() != shown) {
        field.setText(shown);
    }
}

}  // namespace tallyforge
