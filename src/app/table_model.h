// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractTableModel>

#include <QModelIndexList>
#include <QString>
#include <map>

#include "app/controls.h"
#include "core/table.h"

namespace tallyforge {

// A Qt view's window onto one workspace Table. It stores nothing itself: counts and cells
// are read from the table, and edits, where the grid allows them, are written back into it.
class TableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    TableModel(Table& table, Editing editing, QObject* parent = nullptr);

    // Tells the views that a command may have rewritten the whole table.
    void reload();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Rows are numbered from 1, but for those given a label.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void setRowLabel(int row, const QString& label);

    // The cells as a spreadsheet pastes them: the rectangle around `indexes`, rows ended by line
    // ends and cells parted by tabs; a cell of the rectangle that is not among them is empty.
    QString tabSeparatedText(const QModelIndexList& indexes) const;

private:
    Table& m_table;
    Editing m_editing;
    std::map<int, QString> m_rowLabels;
};

}  // namespace tallyforge
