#include "platform/db/datasettablemodel.h"

#include "platform/db/dataset.h"
#include "platform/db/valueconversion.h"

#include <QItemSelectionModel>

#include <algorithm>
#include <exception>

DatasetTableModel::DatasetTableModel(Dataset* dataset, QObject* parent)
    : QAbstractTableModel(parent), dataset_(dataset) {
    connect(dataset_, &Dataset::rowsReset, this, &DatasetTableModel::resetAll);
    // Rows come and go rarely and in small sets: a reset keeps every view right.
    connect(dataset_, &Dataset::rowInserted, this, &DatasetTableModel::resetAll);
    connect(dataset_, &Dataset::rowRemoved, this, &DatasetTableModel::resetAll);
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
    while (captions_.size() < fields_.size()) captions_ << fields_[captions_.size()];
    endResetModel();
}

void DatasetTableModel::setCaption(const QString& field, const QString& caption) {
    if (fields_.isEmpty())
        for (int i = 0; i < dataset_->fieldCount(); ++i) fields_ << dataset_->field(i).name();
    while (captions_.size() < fields_.size()) captions_ << fields_[captions_.size()];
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
    const int field = fieldIndex(index.column());
    if (!index.isValid() || field < 0 || index.row() >= rowCount()) return {};
    if (index.row() == 0) fetchBackLater();
    const FieldType type = dataset_->field(field).type();
    if (role == Qt::TextAlignmentRole) {
        const bool number = type == FieldType::Integer || type == FieldType::Numeric || type == FieldType::Float;
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    // The row being edited shows what was typed, not yet posted.
    const QVariant value =
        index.row() == dataset_->currentRow() ? dataset_->field(field).value() : dataset_->valueAt(index.row(), field);
    if (role == Qt::EditRole) return value;
    if (type == FieldType::Numeric && !value.isNull())
        return valueconversion::toCurrency(value).format(
            std::clamp(dataset_->field(field).scale(), 2, Currency::Decimals));
    return valueconversion::toText(value);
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
    if (!fields_.isEmpty()) return captions_.value(section);
    return fieldAt(section);
}
