#pragma once
// The selection list as the grid of the sheet screen shows it: code, bar
// code, description and labels of each row.

#include <QAbstractTableModel>

class LabelList;

class LabelListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit LabelListModel(const LabelList& list, QObject* parent = nullptr);

    // The list changed: show it again.
    void reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const LabelList& list_;
};
