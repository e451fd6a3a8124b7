/*
 * Lets a report walk a database dataset by forwarding each call to it, so the report moves the
 * dataset's own cursor and the dataset must outlive this object.
 */
#include "platform/report/datasetdata.h"

#include "platform/db/dataset.h"

void DatasetData::first() { dataset_.first(); }
void DatasetData::next() { dataset_.next(); }
bool DatasetData::eof() const { return dataset_.eof(); }

QVariant DatasetData::value(const QString& field) const {
    const Field* f = dataset_.findField(field);
    return f ? f->value() : QVariant();
}
