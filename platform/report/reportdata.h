#pragma once
// The rows a report prints: any data source seen through first/next/eof and
// values by field name. TableData holds rows in memory.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

class ReportData {
public:
    virtual ~ReportData() = default;
    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    virtual QVariant value(const QString& field) const = 0;
};

class TableData : public ReportData {
public:
    TableData(QStringList fields, std::vector<QVariantList> rows);

    void first() override { row_ = 0; }
    void next() override { ++row_; }
    bool eof() const override { return row_ >= rows_.size(); }
    QVariant value(const QString& field) const override;

    size_t rowCount() const { return rows_.size(); }

private:
    QStringList fields_;
    std::vector<QVariantList> rows_;
    size_t row_ = 0;
};
