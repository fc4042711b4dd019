// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <utility>
#include <vector>

#include "app/controls.h"
#include "core/table.h"

class QLabel;
class QTableView;

namespace tallyforge {

class TableModel;

// A string grid as a page shows it: a QTableView over one workspace Table, its headings as
// labels in a strip above it. The tables have no heading rows, so the labels are kept over
// their columns by hand as the widths change and the view scrolls.
class LabelledGrid : public QWidget {
    Q_OBJECT

public:
    // The view is named `gridName`; the label over column c is named
    // `<labelPrefix>Col<c + 1>Label` and starts with labelTexts[c].
    LabelledGrid(const QString& gridName, Table& table, Editing editing, const QString& labelPrefix,
                 const QStringList& labelTexts, QWidget* parent = nullptr);

    QTableView& view() const { return *m_view; }
    void setLabelText(int column, const QString& text);
    // The row's heading at the left reads `label` instead of its number.
    void setRowLabel(int row, const QString& label);

    // Shows the table again after a command may have rewritten it: counts, cells, widths.
    void reload();

    // Puts the selected cells on the clipboard as a spreadsheet pastes them (Ctrl+C and the
    // context menu's "Copy").
    void copySelection();

signals:
    // The user changed a cell.
    void edited();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // The strip works as the view's header: dragging a heading's right edge resizes its column.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addCopyActions();
    void applyWidths();
    // [first, end) of the rows that the widths and the headings' alignment are measured on.
    std::pair<int, int> measuredRows() const;
    std::vector<int> fittedWidths() const;
    void alignHeadings();
    int roomBesideColumns() const;
    void widenForHeadings();
    void placeLabels();
    void fitLabels(const std::vector<QRect>& places);
    // Where the view's viewport starts, in the strip's coordinates.
    int viewportLeft() const;
    // The column whose right edge lies at `x` of the strip, or -1.
    int columnEdgeAt(int x) const;

    const Table& m_table;
    TableModel* m_model;
    QTableView* m_view;
    QWidget* m_strip;
    std::vector<QLabel*> m_labels;
    QFont m_labelFont;
    std::vector<int> m_appliedWidths;  // the fitted widths as last shown
    bool m_labelsChanged = false;      // since the widths were last applied
    int m_resizedColumn = -1;          // the column being dragged wider or narrower
};

}  // namespace tallyforge
