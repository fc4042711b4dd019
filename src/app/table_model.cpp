// SPDX-License-Identifier: MIT
#include "app/table_model.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <vector>

#include "app/qt_text.h"

namespace tallyforge {

using namespace Qt::StringLiterals;

namespace {

// Counts, decimals with either separator and the scientific form of large figures, as the
// tables write them: "5594", "-3", "2.06", "2,06", "1.234568E+007".
bool IsNumber(const QString& text) {
    // Built once and anchored at both ends, so the whole text has to be a number: "2,06" matches,
    // while "1,234.5" with both separators, "12 bytes" and an empty cell do not and stay
    // left-aligned.
    static const QRegularExpression number(uR"(^\s*[-+]?\d+([.,]\d+)?([eE][-+]?\d+)?\s*$)"_s);
    return number.match(text).hasMatch();
}

}  // namespace

TableModel::TableModel(Table& table, Editing editing, QObject* parent)
    : QAbstractTableModel(parent), m_table(table), m_editing(editing) {}

void TableModel::reload() {
    // Nothing stands between the two calls because the model keeps no copy of the cells. The reset
    // makes the views ask for counts and cells again, and drops their selection; m_rowLabels
    // outlives it.
    beginResetModel();
    endResetModel();
}

int TableModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : m_table.rowCount();
}

int TableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_table.colCount();
}

// Numbers stand right-aligned so that their digits line up; names stay left-aligned.
QVariant TableModel::data(const QModelIndex& index, int role) const {
    // This also refuses an index beyond the present counts, such as one kept from before the table
    // shrank, so the table is not asked for a cell it lacks.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return {};
    }
    // The table takes the column first, the reverse of Qt's row and column order.
    const CellText cell = m_table.cell(index.column(), index.row());
    const QString text = ToQString(cell);
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return text;
        case Qt::TextAlignmentRole:
            return static_cast<int>(Qt::AlignVCenter | (IsNumber(text) ? Qt::AlignRight : Qt::AlignLeft));
        default:
            return {};
    }
}

bool TableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || role != Qt::EditRole ||
        m_editing == Editing::Off) {
        return false;
    }
    m_table.setCell(index.column(), index.row(), FromQString(value.toString()));
    // The views repaint the cell only on this signal, as the table itself does not know of them.
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags TableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && m_editing == Editing::On) {
        flags |= Qt::ItemIsEditable;
    }
    return flags;
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical && role == Qt::DisplayRole) {
        const auto label = m_rowLabels.find(section);
        return label != m_rowLabels.end() ? QVariant(label->second) : QVariant(section + 1);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

// A label belongs to the row's number, not to its contents: it stays there when the table is
// rewritten, and a second call for the same row replaces it.
void TableModel::setRowLabel(int row, const QString& label) {
    m_rowLabels[row] = label;
    emit headerDataChanged(Qt::Vertical, row, row);
}

QString TableModel::tabSeparatedText(const QModelIndexList& indexes) const {
    // Without this, the searches below would give end iterators, which must not be dereferenced.
    if (indexes.isEmpty()) {
        return {};
    }
    const auto [top, bottom] =
        std::minmax_element(indexes.begin(), indexes.end(),
                            [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    const auto [left, right] = std::minmax_element(
        indexes.begin(), indexes.end(),
        [](const QModelIndex& a, const QModelIndex& b) { return a.column() < b.column(); });
    const int firstRow = top->row();
    const int firstColumn = left->column();
    // The indexes may come in any order, and cells not among them keep the empty string they start
    // with. Cells at row 2, column 1 and row 4, column 3 make three rows of three strings, with
    // the first cell at [0][0] and the other at [2][2].
    std::vector<QStringList> rows(static_cast<size_t>(bottom->row() - firstRow + 1),
                                  QStringList(right->column() - firstColumn + 1));
    for (const QModelIndex& index : indexes) {
        rows[static_cast<size_t>(index.row() - firstRow)][index.column() - firstColumn] =
            ToQString(m_table.cell(index.column(), index.row()).str());
    }
    QString text;
    for (const QStringList& row : rows) {
        // The last row gets its line end too.
        text += row.join(u'\t') + u'\n';
    }
    return text;
}

}  // namespace tallyforge
