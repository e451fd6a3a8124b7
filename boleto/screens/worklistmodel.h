#pragma once
// The work list in the issue screen's grid: customer, name, due date, value
// and mark, rows marked "T" on money green and "J" on orange.

#include "boleto/screens/worklist.h"

#include <QAbstractTableModel>

class WorkListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setRows(QList<WorkListRow> rows);
    const QList<WorkListRow>& rows() const { return rows_; }
    void setMark(int row, const QString& mark);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<WorkListRow> rows_;
};
