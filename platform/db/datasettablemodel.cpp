#include "platform/db/datasettablemodel.h"

#include "platform/db/databaseerror.h"
#include "platform/db/dataset.h"
#include "platform/db/itemroles.h"

#include <QItemSelectionModel>

#include <exception>

QVariant DatasetRow::value(const QString& field) const {
    const Field* f = dataset_.findField(field);
    if (!f) return {};
    return row_ == dataset_.currentRow() ? f->value() : dataset_.valueAt(row_, f->index());
}

DatasetTableModel::DatasetTableModel(Dataset* dataset, QObject* parent)
    : QAbstractTableModel(parent), dataset_(dataset) {
    connect(dataset_, &Dataset::rowsReset, this, &DatasetTableModel::resetAll);
    // A posted or deleted row moves only the rows after it: a view keeps its
    // scroll position and selection and repaints what changed.
    connect(dataset_, &Dataset::rowAboutToBeInserted, this, [this](int row) { beginInsertRows({}, row, row); });
    connect(dataset_, &Dataset::rowInserted, this, [this] { endInsertRows(); });
    connect(dataset_, &Dataset::rowAboutToBeRemoved, this, [this](int row) { beginRemoveRows({}, row, row); });
    connect(dataset_, &Dataset::rowRemoved, this, [this] { endRemoveRows(); });
    connect(dataset_, &Dataset::rowsAboutToBeFetched, this,
            [this](int first, int last) { beginInsertRows({}, first, last); });
    connect(dataset_, &Dataset::rowsFetched, this, [this] { endInsertRows(); });
    connect(dataset_, &Dataset::rowChanged, this,
            [this](int row) { emit dataChanged(index(row, 0), index(row, columnCount() - 1)); });
    connect(dataset_, &Dataset::fieldChanged, this, [this](int) {
        const int row = dataset_->currentRow();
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

int DatasetTableModel::fieldIndex(int column) const {
    if (fields_.isEmpty()) return column < dataset_->fieldCount() ? column : -1;
    const Field* field = dataset_->findField(fields_.value(column));
    return field ? field->index() : -1;
}

void DatasetTableModel::resetAll() {
    beginResetModel();
    endResetModel();
}

void DatasetTableModel::followSelection(QItemSelectionModel* selection) {
    auto select = [this, selection](int row) {
        if (syncing_ || row < 0 || row == selection->currentIndex().row()) return;
        syncing_ = true;
        selection->setCurrentIndex(index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        syncing_ = false;
    };
    connect(dataset_, &Dataset::currentRowChanged, selection, select);
    connect(this, &QAbstractItemModel::modelReset, selection, [this, select] { select(dataset_->currentRow()); });
    connect(selection, &QItemSelectionModel::currentRowChanged, this, [this, select](const QModelIndex& current) {
        if (syncing_ || !current.isValid()) return;
        syncing_ = true;
        QString failure;
        try {
            dataset_->setCurrentRow(current.row());
        } catch (const std::exception& e) {
            // Leaving an edited row posts it; when that fails the grid goes back to it.
            failure = QString::fromUtf8(e.what());
        }
        syncing_ = false;
        if (failure.isEmpty()) return;
        select(dataset_->currentRow());
        emit moveFailed(failure);
    });
    select(dataset_->currentRow());
}

int DatasetTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !dataset_->isActive() ? 0 : dataset_->recordCount();
}

int DatasetTableModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return fields_.isEmpty() ? dataset_->fieldCount() : int(fields_.size());
}

QVariant DatasetTableModel::data(const QModelIndex& index, int role) const {
    const int column = fieldIndex(index.column());
    if (!index.isValid() || column < 0 || index.row() >= rowCount()) return {};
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
        if (!coloring_) return {};
        const RowColors colors = coloring_(DatasetRow(*dataset_, index.row(), field.name()));
        const QColor& color = role == Qt::BackgroundRole       ? colors.background
                              : role == Qt::ForegroundRole     ? colors.foreground
                              : role == SelectedBackgroundRole ? colors.selectedBackground
                                                               : colors.selectedForeground;
        return color.isValid() ? QVariant(color) : QVariant();
    }
    case Qt::DisplayRole:
    case Qt::EditRole: {
        // The row being edited shows what was typed, not yet posted.
        const QVariant value =
            index.row() == dataset_->currentRow() ? field.value() : dataset_->valueAt(index.row(), column);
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
        dataset_->fetchMore(dataset_->fetchSize());
    } catch (const std::exception&) {
        // Called from the view's painting: the rows stay unfetched and the
        // next scroll tries again.
    }
}

// The view shows the first row of a window: the rows before it come once the
// painting is over, as the model must not change while the view reads it.
void DatasetTableModel::fetchBackLater() const {
    if (fetchingBack_ || !dataset_->canFetchBack()) return;
    fetchingBack_ = true;
    QMetaObject::invokeMethod(
        const_cast<DatasetTableModel*>(this),
        [this] {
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
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable) || column < 0 || index.row() >= rowCount())
        return false;
    try {
        if (dataset_->currentRow() != index.row()) dataset_->setCurrentRow(index.row());
        if (dataset_->state() == Dataset::State::Browse) dataset_->edit();
        dataset_->field(column).setText(text.toString());
    } catch (const DatabaseError& e) {
        emit editFailed(e.message());
        return false;
    }
    return true;
}
