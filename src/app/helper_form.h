// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>

#include "core/interaction.h"

class QTextEdit;

namespace tallyforge {

// The list comparison window: the loaded function names beside the names of the function
// sizes file, and the lines the check found.
class THelperForm : public QDialog {
    Q_OBJECT

public:
    explicit THelperForm(QWidget* parent = nullptr);

    void fill(const ListComparison& comparison);
    // Fills the window and shows it modally.
    void showListComparison(const ListComparison& comparison);

    // Marks the next line of both name lists: green when they are equal, red otherwise.
    void compareNextLine();

    // The line compared last, counted from 1; 0 before the first comparison.
    int comparePosition() const { return m_comparePosition; }

private:
    QTextEdit* m_allFunctions;
    QTextEdit* m_functionSizes;
    QTextEdit* m_match;
    int m_comparePosition = 0;
};

}  // namespace tallyforge
