// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <string>
#include <vector>

class QBoxLayout;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace tallyforge {

enum class Editing { Off, On };

// A push button named after its control, with its caption and hint.
QPushButton* MakeButton(const QString& name, const QString& caption, const QString& hint = {});

// A caption above a single-line text field, added to `layout`; the field carries `name`.
QLineEdit* AddLabeledEdit(QBoxLayout& layout, const QString& name, const QString& caption, Editing editing);

// A read-only rich-text box with both scroll bars and no line wrapping.
QTextEdit* MakeTextBox(const QString& name);

// Replaces the box's text with the lines, one a line.
void ShowLines(QTextEdit& box, const std::vector<std::string>& lines);

// Sets the field's text from the workspace unless it already holds it, so that the cursor
// of a field being typed in stays where it is.
void ShowText(QLineEdit& field, const std::string& text);

}  // namespace tallyforge
