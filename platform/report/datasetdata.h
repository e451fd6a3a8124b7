#pragma once
// A report's rows taken from a database dataset.

#include "platform/report/reportdata.h"

class Dataset;

class DatasetData : public ReportData {
public:
    explicit DatasetData(Dataset& dataset) : dataset_(dataset) {}

    void first() override;
    void next() override;
    bool eof() const override;
    // Null for a field the dataset does not have.
    QVariant value(const QString& field) const override;

private:
    Dataset& dataset_;
};
