/*
 * Presents a dataset to Qt views as a flat table that can be scrolled, sorted, coloured and
 * edited. The model keeps no cell values: data() reads them from the dataset on request, and the
 * dataset's signals are turned into the begin/end calls Qt needs around a change in the number of
 * rows. While a row is being inserted the grid has one row more than the dataset, at newRow_, and
 * gridRow() and datasetRow() translate between the two numberings. followSelection() ties the
 * selection to the dataset's current row in both directions, with syncing_ keeping one side's move
 * from echoing back to the other.
 */
#include "platform/db/datasettablemodel.h"

#include "platform/db/databaseerror.h"
#include "platform/db/dataset.h"
#include "platform/db/itemroles.h"

#include <QItemSelectionModel>

#include <exception>

QVariant DatasetRow::value(const QString& field) const {
    const Field* f = dataset_.findField(field);
    if (!f) return {};
    // During an insert the typed values belong to NewRow, not to the current row: with row 3
    // current in Insert state, row 3 still reads its stored value through valueAt.
    const bool edited =
        row_ == NewRow || (row_ == dataset_.currentRow() && dataset_.state() != Dataset::State::Insert);
    return edited ? f->value() : dataset_.valueAt(row_, f->index());
}

// newRow_ starts from the dataset, so a model made in the middle of an insert counts the new row
// from the outset.
DatasetTableModel::DatasetTableModel(Dataset* dataset, QObject* parent)
    : QAbstractTableModel(parent), dataset_(dataset), newRow_(dataset->insertionRow()) {
    connect(dataset_, &Dataset::rowsReset, this, &DatasetTableModel::resetAll);
    connect(dataset_, &Dataset::stateChanged, this, &DatasetTableModel::stateChanged);
    // A posted or deleted row moves only the rows after it: a view keeps its
    // scroll position and selection and repaints what changed.
    connect(dataset_, &Dataset::rowAboutToBeInserted, this, &DatasetTableModel::rowAboutToBePosted);
    connect(dataset_, &Dataset::rowInserted, this, &DatasetTableModel::rowPosted);
    // Qt needs the begin call while the row is still there and the end call once it has gone,
    // hence the pair of signals.
    connect(dataset_, &Dataset::rowAboutToBeRemoved, this, [this](int row) {
        const int removed = gridRow(row);
        beginRemoveRows({}, removed, removed);
    });
    connect(dataset_, &Dataset::rowRemoved, this, [this] { endRemoveRows(); });
    connect(dataset_, &Dataset::rowsAboutToBeFetched, this, &DatasetTableModel::rowsAboutToBeFetched);
    connect(dataset_, &Dataset::rowsFetched, this, [this] { endInsertRows(); });
    connect(dataset_, &Dataset::rowChanged, this, [this](int row) {
        const int changed = gridRow(row);
        emit dataChanged(index(changed, 0), index(changed, columnCount() - 1));
    });
    // The whole row repaints, not one cell, as a colour rule may depend on any field of the row.
    connect(dataset_, &Dataset::fieldChanged, this, [this](int) {
        const int row = currentRecordRow();
        if (row >= 0) emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
}

void DatasetTableModel::setColumns(const QStringList& fields, const QStringList& captions) {
    beginResetModel();
    fields_ = fields;
    captions_ = captions;
    endResetModel();
}

void DatasetTableModel::setEditable(bool editable) {
    editable_ = editable;
    // With no rows, index(rowCount() - 1, ...) would be an invalid index, so nothing is emitted.
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void DatasetTableModel::setFieldReadOnly(const QString& field, bool readOnly) {
    if (readOnly) readOnlyFields_.insert(field.toUpper());
    else readOnlyFields_.remove(field.toUpper());
}

void DatasetTableModel::setRowColoring(RowColoring coloring) {
    coloring_ = std::move(coloring);
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void DatasetTableModel::setCaption(const QString& field, const QString& caption) {
    // A caption is kept by position, so the implicit "every field" list is written out first. The
    // column count stays the same and no reset is needed.
    if (fields_.isEmpty())
        for (int i = 0; i < dataset_->fieldCount(); ++i) fields_ << dataset_->field(i).name();
    while (captions_.size() < fields_.size()) captions_ << QString();
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].compare(field, Qt::CaseInsensitive) == 0) {
            captions_[i] = caption;
            emit headerDataChanged(Qt::Horizontal, i, i);
        }
}

QString DatasetTableModel::fieldAt(int column) const {
    if (!fields_.isEmpty()) return fields_.value(column);
    return column < dataset_->fieldCount() ? dataset_->field(column).name() : QString();
}

// The dataset's own index for a grid column, which differs from the column number once setColumns
// picks or reorders fields; -1 when the dataset lacks the field.
int DatasetTableModel::fieldIndex(int column) const {
    if (fields_.isEmpty()) return column < dataset_->fieldCount() ? column : -1;
    const Field* field = dataset_->findField(fields_.value(column));
    return field ? field->index() : -1;
}

// With the new row at 2, dataset rows 0 and 1 keep their numbers and dataset row 2 shows at grid
// row 3.
int DatasetTableModel::gridRow(int datasetRow) const {
    return newRow_ >= 0 && datasetRow >= newRow_ ? datasetRow + 1 : datasetRow;
}

// The inverse of gridRow: with the new row at 2, grid row 3 gives 2. The new row itself also gives
// 2, the record it stands before, so callers must tell it apart first.
int DatasetTableModel::datasetRow(int gridRow) const {
    return newRow_ >= 0 && gridRow > newRow_ ? gridRow - 1 : gridRow;
}

int DatasetTableModel::currentRecordRow() const { return newRow_ >= 0 ? newRow_ : dataset_->currentRow(); }

void DatasetTableModel::moveToRow(int row) {
    // Moving between cells of the same row stops here, so it does not post a row still being
    // edited or inserted.
    if (row == currentRecordRow()) return;
    // Once the new row is posted, the grid's rows are the dataset's again.
    if (newRow_ >= 0) dataset_->post();
    dataset_->setCurrentRow(row);
}

// The new row shows as the insert starts and goes when it is cancelled; a
// posted one stays where it showed (rowAboutToBePosted).
void DatasetTableModel::stateChanged() {
    const int inserting = dataset_->insertionRow();
    if (inserting >= 0 && newRow_ < 0) {
        beginInsertRows({}, inserting, inserting);
        // rowCount() counts newRow_, so it must change between the begin and end calls.
        newRow_ = inserting;
        endInsertRows();
    } else if (inserting < 0 && newRow_ >= 0) {
        // Posted, the row stays as the dataset's own; closed, the whole model resets next.
        if (placingNewRow_ || !dataset_->isActive()) {
            // No rows are removed here. When posting, this may run before or after rowPosted: both
            // set newRow_ to -1, so either order works.
            newRow_ = -1;
            return;
        }
        removeNewRow();
    }
}

// The view's selection leaves the row; the dataset stays where it is.
void DatasetTableModel::removeNewRow() {
    // Removing the current row makes the selection model choose another one; with syncing_ set,
    // followSelection's handler ignores that and does not move the dataset.
    syncing_ = true;
    beginRemoveRows({}, newRow_, newRow_);
    newRow_ = -1;
    endRemoveRows();
    syncing_ = false;
}

void DatasetTableModel::rowAboutToBePosted(int row) {
    // Posted where it shows, the row is already counted by the view, so no insertion is announced
    // and rowPosted only repaints it.
    if (newRow_ >= 0 && newRow_ == row) {
        placingNewRow_ = true;
        return;
    }
    // Posted elsewhere, the new row goes first; from then on grid and dataset numbers agree and
    // `row` needs no translation.
    if (newRow_ >= 0) removeNewRow();
    beginInsertRows({}, row, row);
}

void DatasetTableModel::rowPosted(int row) {
    if (!placingNewRow_) {
        endInsertRows();
        return;
    }
    placingNewRow_ = false;
    // The count is unchanged: 10 records plus the new row make 11 before, 11 records and no new
    // row after. Clearing newRow_ before the repaint makes the cells read the posted record.
    newRow_ = -1;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

// Rows fetched at or before the new row's place come before it.
void DatasetTableModel::rowsAboutToBeFetched(int first, int last) {
    // With the new row at 2, fetched rows 10 to 19 are announced as grid rows 11 to 20.
    if (newRow_ < 0 || first > newRow_) {
        beginInsertRows({}, gridRow(first), gridRow(last));
        return;
    }
    beginInsertRows({}, first, last);
    // With the new row at 5, fetching rows 0 to 2 moves it to 8. This falls between the begin call
    // above and the endInsertRows tied to rowsFetched.
    newRow_ += last - first + 1;
}

void DatasetTableModel::resetAll() {
    beginResetModel();
    newRow_ = dataset_->insertionRow();
    placingNewRow_ = false;
    endResetModel();
}

void DatasetTableModel::followSelection(QItemSelectionModel* selection) {
    auto select = [this, selection](int row) {
        // A row that is already current is left alone, which also keeps the current column;
        // selecting it again would jump to column 0.
        if (syncing_ || row < 0 || row == selection->currentIndex().row()) return;
        syncing_ = true;
        selection->setCurrentIndex(index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        syncing_ = false;
    };
    auto selectCurrent = [this, select] { select(currentRecordRow()); };
    connect(dataset_, &Dataset::currentRowChanged, selection, selectCurrent);
    // Qt runs slots in the order they were connected, so the constructor's stateChanged has
    // already updated newRow_ when this one reads it.
    connect(dataset_, &Dataset::stateChanged, selection, selectCurrent);
    connect(this, &QAbstractItemModel::modelReset, selection, selectCurrent);
    connect(selection, &QItemSelectionModel::currentRowChanged, this, [this, selectCurrent](const QModelIndex& current) {
        if (syncing_ || !current.isValid()) return;
        syncing_ = true;
        QString failure;
        try {
            moveToRow(current.row());
        } catch (const std::exception& e) {
            // Leaving an edited row posts it; when that fails the grid goes back to it.
            failure = QString::fromUtf8(e.what());
        }
        // Cleared before selectCurrent(), which does nothing while the flag is set.
        syncing_ = false;
        if (failure.isEmpty()) return;
        selectCurrent();
        emit moveFailed(failure);
    });
    selectCurrent();
}

int DatasetTableModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !dataset_->isActive()) return 0;
    return dataset_->recordCount() + (newRow_ >= 0 ? 1 : 0);
}

int DatasetTableModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return fields_.isEmpty() ? dataset_->fieldCount() : int(fields_.size());
}

QVariant DatasetTableModel::data(const QModelIndex& index, int role) const {
    const int column = fieldIndex(index.column());
    if (!index.isValid() || column < 0 || index.row() >= rowCount()) return {};
    // Asking for any cell of the first row is the sign that the view has reached the top of the
    // window.
    if (index.row() == 0) fetchBackLater();
    const Field& field = dataset_->field(column);
    const FieldType type = field.type();
    switch (role) {
    case Qt::TextAlignmentRole: {
        const bool number = type == FieldType::Integer || type == FieldType::Numeric || type == FieldType::Float;
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
    case SelectedBackgroundRole:
    case SelectedForegroundRole: {
        // The rule runs anew for each cell and each of these roles, so it should be quick.
        if (!coloring_) return {};
        const int row = index.row() == newRow_ ? DatasetRow::NewRow : datasetRow(index.row());
        const RowColors colors = coloring_(DatasetRow(*dataset_, row, field.name()));
        const QColor& color = role == Qt::BackgroundRole       ? colors.background
                              : role == Qt::ForegroundRole     ? colors.foreground
                              : role == SelectedBackgroundRole ? colors.selectedBackground
                                                               : colors.selectedForeground;
        // A null variant tells the view to use its own colour.
        return color.isValid() ? QVariant(color) : QVariant();
    }
    case Qt::DisplayRole:
    case Qt::EditRole: {
        // The row being edited or inserted shows what was typed, not yet posted.
        const QVariant value = index.row() == currentRecordRow() ? field.value()
                                                                 : dataset_->valueAt(datasetRow(index.row()), column);
        return role == Qt::EditRole ? value : QVariant(field.displayText(value));
    }
    default:
        return {};
    }
}

void DatasetTableModel::sort(int column, Qt::SortOrder order) {
    const QString field = fieldAt(column);
    if (!field.isEmpty() && dataset_->isActive()) dataset_->setOrder({field}, order);
}

bool DatasetTableModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && dataset_->isActive() && dataset_->canFetchMore();
}

void DatasetTableModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid()) return;
    try {
        // The new rows are announced through rowsAboutToBeFetched and rowsFetched, not here.
        dataset_->fetchMore(dataset_->fetchSize());
    } catch (const std::exception&) {
        // Called from the view's painting: the rows stay unfetched and the
        // next scroll tries again.
    }
}

// The view shows the first row of a window: the rows before it come once the
// painting is over, as the model must not change while the view reads it.
void DatasetTableModel::fetchBackLater() const {
    // Painting asks for many cells and roles of the first row; the flag lets only one fetch be
    // queued for them all.
    if (fetchingBack_ || !dataset_->canFetchBack()) return;
    fetchingBack_ = true;
    QMetaObject::invokeMethod(
        const_cast<DatasetTableModel*>(this),
        [this] {
            // Cleared before the fetch, so that a failure does not block later attempts.
            fetchingBack_ = false;
            try {
                dataset_->fetchBack(dataset_->fetchSize());
            } catch (const std::exception&) {
                // As for fetchMore: the next time the first row shows, it tries again.
            }
        },
        Qt::QueuedConnection);
}

QVariant DatasetTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The caption set comes first, then the field's label, then the bare field name, which is all
    // a closed dataset shows. A section past the end of captions_ gives an empty caption.
    const QString caption = captions_.value(section);
    if (!caption.isEmpty()) return caption;
    const Field* field = dataset_->isActive() ? dataset_->findField(fieldAt(section)) : nullptr;
    return field ? field->displayLabel() : fieldAt(section);
}

Qt::ItemFlags DatasetTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (editable_ && index.isValid() && !readOnlyFields_.contains(fieldAt(index.column()).toUpper()))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool DatasetTableModel::setData(const QModelIndex& index, const QVariant& text, int role) {
    const int column = fieldIndex(index.column());
    // Going through flags() makes setData refuse the same read-only columns that the view does.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable) || column < 0 || index.row() >= rowCount())
        return false;
    try {
        // The move comes first because a field writes to the current row. It may post the row
        // being left, and a DatabaseError from that is also reported through editFailed.
        moveToRow(index.row());
        if (dataset_->state() == Dataset::State::Browse) dataset_->edit();
        dataset_->field(column).setText(text.toString());
    } catch (const DatabaseError& e) {
        emit editFailed(e.message());
        return false;
    }
    return true;
}
