// SPDX-License-Identifier: MIT
#include "app/helper_form.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include <algorithm>

#include "app/controls.h"
#include "app/readable_colours.h"
#include "app/window_placement.h"

namespace tallyforge {

using namespace Qt::StringLiterals;

namespace {

// Shows two name lists and the check's findings side by side and steps through the lists line by
// line. fill() puts one line in each text block, so a line number, counted from 1, is a block
// number plus one; the helpers rely on this. compareNextLine keeps its place in m_comparePosition
// and marks one pair of lines at a time. An empty document still has one block, which is why it is
// counted as 0 lines here.
int LineCount(const QTextEdit& box) {
    return box.document()->isEmpty() ? 0 : box.document()->blockCount();
}

// Merging changes the foreground alone and keeps the rest of the format. The cursor is a copy, but
// it edits the same document.
void Colour(QTextCursor cursor, const QColor& colour) {
    QTextCharFormat format;
    format.setForeground(colour);
    cursor.mergeCharFormat(format);
}

void ColourAll(QTextEdit& box, const QColor& colour) {
    QTextCursor cursor(box.document());
    cursor.select(QTextCursor::Document);
    Colour(cursor, colour);
}

// Colours line `line` (from 1) of the box and scrolls to it. The cursor stays at the line's
// start without a selection, whose highlight would hide the colour.
void ColourLine(QTextEdit& box, int line, const QColor& colour) {
    QTextCursor cursor(box.document()->findBlockByNumber(line - 1));
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    Colour(cursor, colour);
    cursor.clearSelection();
    cursor.movePosition(QTextCursor::StartOfBlock);
    box.setTextCursor(cursor);
    box.ensureCursorVisible();
}

// A line past the end gives an invalid block, whose text is empty.
QString LineText(const QTextEdit& box, int line) {
    return box.document()->findBlockByNumber(line - 1).text();
}

}  // namespace

THelperForm::THelperForm(QWidget* parent)
    : QDialog(parent),
      m_allFunctions(MakeTextBox(u"AllFunctionsRichEdit"_s)),
      m_functionSizes(MakeTextBox(u"FunctionSizesRichEdit"_s)),
      m_match(MakeTextBox(u"MatchRichEdit"_s)) {
    setObjectName(u"HelperForm"_s);
    setWindowTitle(tr("Function Lists Compared"));

    auto* boxes = new QGridLayout;
    const QList<std::pair<QString, QTextEdit*>> columns{{tr("All Functions"), m_allFunctions},
                                                        {tr("Function Sizes File"), m_functionSizes},
                                                        {tr("Errors/Actions"), m_match}};
    for (int column = 0; column < columns.size(); ++column) {
        boxes->addWidget(new QLabel(columns[column].first), 0, column);
        boxes->addWidget(columns[column].second, 1, column);
    }

    QPushButton* compareButton =
        MakeButton(u"CompareButton"_s, tr("Compare"), tr("Compare lists line by line"));
    QPushButton* closeButton = MakeButton(u"CloseButton"_s, tr("Close"));
    connect(compareButton, &QPushButton::clicked, this, &THelperForm::compareNextLine);
    // Accepting ends the exec() in showListComparison, which then returns to the command.
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(compareButton);
    buttons->addWidget(closeButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addLayout(buttons);

    resize(900, 594);
    // After resize(), as the centre depends on the window's size.
    CentreOnScreen(*this);
}

void THelperForm::fill(const ListComparison& comparison) {
    ShowLines(*m_match, comparison.lines);
    ShowLines(*m_allFunctions, comparison.functionList);
    ShowLines(*m_functionSizes, comparison.sizesList);
}

void THelperForm::showListComparison(const ListComparison& comparison) {
    fill(comparison);
    // Blocks until the window is closed, while its own event loop serves the Compare button.
    exec();
}

void THelperForm::compareNextLine() {
    // Only lines that both lists have are compared; extra lines of the longer one are not reached.
    const int lines = std::min(LineCount(*m_allFunctions), LineCount(*m_functionSizes));
    if (m_comparePosition >= lines) {
        m_comparePosition = 0;
    }
    const int line = ++m_comparePosition;

    const QPalette& colours = m_allFunctions->palette();
    // Takes away the previous mark first, so that just the current pair is coloured.
    ColourAll(*m_allFunctions, colours.color(QPalette::Text));
    ColourAll(*m_functionSizes, colours.color(QPalette::Text));
    const bool equal = LineText(*m_allFunctions, line) == LineText(*m_functionSizes, line);
    // The green or red is adapted to the background of the text boxes, so that it can be read on a
    // dark desktop too.
    const QColor mark =
        ReadableOn(equal ? QColor(0, 128, 0) : QColor(Qt::red), colours.color(QPalette::Base));
    ColourLine(*m_allFunctions, line, mark);
    ColourLine(*m_functionSizes, line, mark);
}

}  // namespace tallyforge
