#pragma once
// The selection of the card screens: the customers or suppliers the operator
// collected, each at most once, ordered by code or by name; and the same rows
// as the data of the card reports.

#include "platform/report/reportdata.h"

#include <QVariantMap>

#include <vector>

class CardSelection {
public:
    enum class Order { Code, Name };

    // `codeField` and `nameField`: the keys of the rows' values that order them.
    CardSelection(QString codeField, QString nameField);

    // False, with nothing added, when the code is already selected.
    bool add(const QVariantMap& row);
    bool contains(int code) const;
    // By the position in the current order.
    void remove(int index);
    void clear() { rows_.clear(); }

    Order order() const { return order_; }
    void setOrder(Order order);

    int size() const { return int(rows_.size()); }
    const QVariantMap& row(int index) const { return rows_.at(size_t(index)); }

private:
    void sort();

    QString codeField_;
    QString nameField_;
    Order order_ = Order::Code;
    std::vector<QVariantMap> rows_;
};

// The selection, in its current order, as a report walks it.
class CardSelectionData : public ReportData {
public:
    explicit CardSelectionData(const CardSelection& selection) : selection_(selection) {}
    void first() override { row_ = 0; }
    void next() override { ++row_; }
    bool eof() const override { return row_ >= selection_.size(); }
    QVariant value(const QString& field) const override;

private:
    const CardSelection& selection_;
    int row_ = 0;
};

// `text` cut to `size` characters.
QString fitted(const QString& text, int size);
