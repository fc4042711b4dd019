/*
 * Shared helpers for the windows: they build buttons, captioned fields and read-only boxes, put
 * text into them, and handle the icon, the window's size and place, and a temporary cursor. The
 * widgets are created without a parent, and Qt gives them one when their layout belongs to a
 * window. Text from the workspace arrives as std::string and goes through ToQString before a
 * widget sees it.
 */
#include "app/controls.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDirIterator>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QTextEdit>

#include "app/qt_text.h"

#include <algorithm>

namespace tallyforge {

namespace {
constexpr qreal kSmallestPointSize = 6;
}

QFont ShrinkUntilFits(QFont font, const std::function<bool(const QFont&)>& fits) {
    // If nothing fits, the loop still ends at the smallest size: from 6.3 points the next step is
    // max(6, 5.8) = 6, and that font is returned although `fits` refuses it. A font set in pixels
    // reports -1 points and comes back unchanged.
    while (!fits(font) && font.pointSizeF() > kSmallestPointSize) {
        font.setPointSizeF(std::max(kSmallestPointSize, font.pointSizeF() - 0.5));
    }
    return font;
}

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
    label->setBuddy(field);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(label);
    column->addWidget(field);
    layout.addLayout(column);
    return field;
}

QTextEdit* MakeTextBox(const QString& name) {
    auto* box = new QTextEdit;
    box->setObjectName(name);
    box->setReadOnly(true);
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
    box.setPlainText(texts.join(u'\n'));
}

void ShowText(QLineEdit& field, const std::string& text) {
    const QString shown = ToQString(text);
    if (field.text() != shown) {
        field.setText(shown);
    }
}

QIcon ProgramIcon() {
    QIcon icon;
    QDirIterator sizes(QStringLiteral(":/icons"), {QStringLiteral("*.png")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (sizes.hasNext()) {
        icon.addFile(sizes.next());
    }
    return icon;
}

QSize SizeWithinScreen(const QWidget& window, QSize designed) {
    // What a window frame takes beyond the client area.
    constexpr QSize kFrameAllowance(16, 48);
    // Width and height are limited separately: with 1024 x 768 available, a designed 900 x 800
    // becomes 900 x 720.
    return designed.boundedTo(window.screen()->availableGeometry().size() - kFrameAllowance);
}

void CentreOnScreen(QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    // move() places the frame's corner, not the client area's, so the frame's rectangle is the one
    // centred.
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

OverrideCursor::OverrideCursor(Qt::CursorShape shape) {
    // Qt stacks override cursors and the destructor pops the top one, so nested objects have to
    // end in reverse order, as local variables do.
    QApplication::setOverrideCursor(shape);
}

OverrideCursor::~OverrideCursor() {
    QApplication::restoreOverrideCursor();
}

}  // namespace tallyforge
