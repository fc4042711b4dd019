#pragma once

#include <QIcon>
#include <QString>

#include <functional>
#include <string>
#include <vector>

class QBoxLayout;
class QColor;
class QFont;
class QPalette;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QWidget;

namespace tallyforge {

enum class Editing { Off, On };

// The font made smaller by half points until `fits` accepts it, but not below 6 points:
// the captions have to fit the fixed window whatever the desktop's font.
QFont ShrinkUntilFits(QFont font, const std::function<bool(const QFont&)>& fits);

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

// The desktop's palette is a dark one: light text on dark windows.
bool IsDark(const QPalette& palette);
// The contrast of two colours as the web's accessibility guidelines measure it, from 1 to 21.
double Contrast(const QColor& a, const QColor& b);
// `wanted`, made lighter or darker as far as needed to read on `background` (a contrast of at
// least 4.5), so that a mark in colour stays readable on a dark palette as on a light one.
QColor ReadableOn(const QColor& wanted, const QColor& background);

// The program's icon, at every size built into the resources.
QIcon ProgramIcon();

// `designed`, or less where the window's screen (less a frame's room) is smaller: a high scale
// on a small screen.
QSize SizeWithinScreen(const QWidget& window, QSize designed);

// Moves a window to the middle of the screen it is on.
void CentreOnScreen(QWidget& window);

// Shows `shape` over every window of the program while it lives, also where a window sets
// its own cursor.
class OverrideCursor {
public:
    explicit OverrideCursor(Qt::CursorShape shape);
    ~OverrideCursor();
    OverrideCursor(const OverrideCursor&) = delete;
    OverrideCursor& operator=(const OverrideCursor&) = delete;
};

}  // namespace tallyforge
