#pragma once
// A dataset shown in a grid: one row per record, the columns chosen by field
// name with their captions. The dataset's current row follows the grid's
// current index and the other way round.
//
// Rows come as the dataset fetches them: the view asks for more at its
// bottom (canFetchMore/fetchMore); after a findNearest the dataset shows a
// window of a large table, and showing its first row fetches the rows before
// it (inserted at the top: a view keeping its place moves its scroll bar by
// the rows inserted). Calculated fields show like the others; rows a filter
// hides are not there.

#include <QAbstractTableModel>
#include <QStringList>

class Dataset;
class QItemSelectionModel;

class DatasetTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DatasetTableModel(Dataset* dataset, QObject* parent = nullptr);

    // Fields to show, in order, and their captions (the field names when
    // none given). With no columns set every field shows.
    void setColumns(const QStringList& fields, const QStringList& captions = {});
    void setCaption(const QString& field, const QString& caption);
    QString fieldAt(int column) const;

    // Keeps the dataset's current row and the selection's current row alike.
    void followSelection(QItemSelectionModel* selection);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

signals:
    // The grid moved off a row whose edit could not be posted; the dataset
    // stays on that row, still editing, and the grid goes back to it.
    void moveFailed(const QString& message);

private:
    int fieldIndex(int column) const;
    void resetAll();
    void fetchBackLater() const;

    Dataset* dataset_;
    QStringList fields_;
    QStringList captions_;
    bool syncing_ = false;
    mutable bool fetchingBack_ = false;
};
