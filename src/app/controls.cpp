#include "app/controls.h"

#include <QApplication>
#include <QBoxLayout>
#include <QColor>
#include <QDirIterator>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QTextEdit>

#include "app/qt_text.h"

#include <algorithm>
#include <cmath>

namespace tallyforge {

namespace {
constexpr qreal kSmallestPointSize = 6;
constexpr double kReadableContrast = 4.5;

double Luminance(const QColor& colour) {
    const auto linear = [](double channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}
}  // namespace

bool IsDark(const QPalette& palette) {
    return Luminance(palette.color(QPalette::Window)) < Luminance(palette.color(QPalette::WindowText));
}

double Contrast(const QColor& a, const QColor& b) {
    const double first = Luminance(a);
    const double second = Luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

QColor ReadableOn(const QColor& wanted, const QColor& background) {
    const QColor towards = Luminance(background) < 0.5 ? QColor(Qt::white) : QColor(Qt::black);
    QColor colour = wanted;
    for (double share = 0.1; Contrast(colour, background) < kReadableContrast && share <= 1.0; share += 0.1) {
        const auto mixed = [share](int from, int to) { return qRound(from + (to - from) * share); };
        colour = QColor(mixed(wanted.red(), towards.red()), mixed(wanted.green(), towards.green()),
                        mixed(wanted.blue(), towards.blue()));
    }
    return colour;
}

QFont ShrinkUntilFits(QFont font, const std::function<bool(const QFont&)>& fits) {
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
    return designed.boundedTo(window.screen()->availableGeometry().size() - kFrameAllowance);
}

void CentreOnScreen(QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

OverrideCursor::OverrideCursor(Qt::CursorShape shape) {
    QApplication::setOverrideCursor(shape);
}

OverrideCursor::~OverrideCursor() {
    QApplication::restoreOverrideCursor();
}

}  // namespace tallyforge
