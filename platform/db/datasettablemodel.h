#pragma once
// A dataset shown in a grid: one row per record, the columns chosen by field
// name with their captions. The dataset's current row follows the grid's
// current index and the other way round. Cells show the field's display
// text; an editable model takes typed text into the field of the current
// row, and a colour rule can paint whole rows.
//
// While the dataset inserts, the new row is a row of its own where it will
// be posted (before the current row, or at the end when appended), showing
// what is typed into it; the other rows keep showing what they hold.
//
// Rows come as the dataset fetches them: the view asks for more at its
// bottom (canFetchMore/fetchMore); after a findNearest the dataset shows a
// window of a large table, and showing its first row fetches the rows before
// it (inserted at the top: a view keeping its place moves its scroll bar by
// the rows inserted). Calculated fields show like the others; rows a filter
// hides are not there.

#include <QAbstractTableModel>
#include <QColor>
#include <QSet>
#include <QStringList>

#include <functional>

class Dataset;
class QItemSelectionModel;

// One row of a dataset, read by field name (the row being edited or
// inserted gives what was typed in it). When a cell is being painted,
// `cellField` names the field of its column, so that a rule can paint one
// column apart.
class DatasetRow {
public:
    // The row being inserted, not yet among the dataset's rows.
    static constexpr int NewRow = -1;

    DatasetRow(Dataset& dataset, int row, QString cellField = {})
        : dataset_(dataset), row_(row), cellField_(std::move(cellField)) {}
    int row() const { return row_; }
    const QString& cellField() const { return cellField_; }
    // Null for a field the dataset does not have.
    QVariant value(const QString& field) const;

private:
    Dataset& dataset_;
    int row_;
    QString cellField_;
};

// Colours of a row, and of the row while it is selected; an invalid colour
// keeps the grid's own.
struct RowColors {
    QColor background;
    QColor foreground;
    QColor selectedBackground{};
    QColor selectedForeground{};
};
using RowColoring = std::function<RowColors(const DatasetRow&)>;

class DatasetTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DatasetTableModel(Dataset* dataset, QObject* parent = nullptr);

    // Fields to show, in order, and their captions (the fields' labels when
    // none given). With no columns set every field shows.
    void setColumns(const QStringList& fields, const QStringList& captions = {});
    void setCaption(const QString& field, const QString& caption);
    QString fieldAt(int column) const;
    Dataset* dataset() const { return dataset_; }

    // Cells take typed text (read-only unless set); some columns may stay read-only.
    void setEditable(bool editable);
    bool isEditable() const { return editable_; }
    void setFieldReadOnly(const QString& field, bool readOnly);

    void setRowColoring(RowColoring coloring);

    // Keeps the dataset's current row and the selection's current row alike.
    void followSelection(QItemSelectionModel* selection);
    // The row of the dataset's current record: the new row while inserting.
    int currentRecordRow() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Text typed into a cell (EditRole) goes into the field: the dataset moves
    // to that row and edits it. False, and editFailed, when the field refuses it.
    bool setData(const QModelIndex& index, const QVariant& text, int role = Qt::EditRole) override;
    // Orders the dataset by the column's field (a click on its title).
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

signals:
    // The grid moved off a row whose edit could not be posted; the dataset
    // stays on that row, still editing, and the grid goes back to it.
    void moveFailed(const QString& message);
    // Typed text the field did not take.
    void editFailed(const QString& message);

private:
    int fieldIndex(int column) const;
    // Grid rows and dataset rows differ by the new row while inserting.
    int gridRow(int datasetRow) const;
    int datasetRow(int gridRow) const;
    // Moves the dataset to the record of a grid row; leaving a new row posts it.
    void moveToRow(int row);
    void stateChanged();
    void removeNewRow();
    void rowAboutToBePosted(int row);
    void rowPosted(int row);
    void rowsAboutToBeFetched(int first, int last);
    void resetAll();
    void fetchBackLater() const;

    Dataset* dataset_;
    QStringList fields_;
    QStringList captions_;
    bool syncing_ = false;
    int newRow_ = -1;  // the row being inserted; -1 when none
    bool placingNewRow_ = false;  // the new row is being posted where it shows
    bool editable_ = false;
    QSet<QString> readOnlyFields_;  // upper case
    RowColoring coloring_;
    mutable bool fetchingBack_ = false;
};
