#include "app/table_model.h"

#include "app/qt_text.h"

namespace tallyforge {

TableModel::TableModel(Table& table, Editing editing, QObject* parent)
    : QAbstractTableModel(parent), m_table(table), m_editing(editing) {}

void TableModel::reload() {
    beginResetModel();
    endResetModel();
}

int TableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_table.rowCount();
}

int TableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_table.colCount();
}

QVariant TableModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) ||
        (role != Qt::DisplayRole && role != Qt::EditRole)) {
        return {};
    }
    return ToQString(m_table.cell(index.column(), index.row()));
}

bool TableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || role != Qt::EditRole ||
        m_editing == Editing::Off) {
        return false;
    }
    m_table.setCell(index.column(), index.row(), FromQString(value.toString()));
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

}  // namespace tallyforge
