/*
 * Keeps the rows picked for the card reports, one per code and sorted at all times. Adding a row
 * or changing the order sorts again, so an index is a position in the current order.
 * CardSelectionData reads the rows from here one at a time.
 */
#include "masterdata/cardselection.h"

#include <algorithm>

CardSelection::CardSelection(QString codeField, QString nameField)
    : codeField_(std::move(codeField)), nameField_(std::move(nameField)) {}

bool CardSelection::add(const QVariantMap& row) {
    // Codes are compared as integers, and a missing one counts as 0: a second row without a code
    // is refused.
    if (contains(row.value(codeField_).toInt())) return false;
    rows_.push_back(row);
    sort();
    return true;
}

bool CardSelection::contains(int code) const {
    return std::any_of(rows_.begin(), rows_.end(),
                       [&](const QVariantMap& row) { return row.value(codeField_).toInt() == code; });
}

void CardSelection::remove(int index) {
    // An index out of range is ignored. Removal leaves the rest in order, so no sort follows.
    if (index >= 0 && index < size()) rows_.erase(rows_.begin() + index);
}

void CardSelection::setOrder(Order order) {
    order_ = order;
    sort();
}

void CardSelection::sort() {
    const auto code = [this](const QVariantMap& row) { return row.value(codeField_).toInt(); };
    if (order_ == Order::Code)
        std::stable_sort(rows_.begin(), rows_.end(),
                         [&](const QVariantMap& a, const QVariantMap& b) { return code(a) < code(b); });
    else
        std::stable_sort(rows_.begin(), rows_.end(), [&](const QVariantMap& a, const QVariantMap& b) {
            const QString left = a.value(nameField_).toString(), right = b.value(nameField_).toString();
            // Equal names fall back to the code, so their order does not depend on when they were
            // added.
            return left != right ? left < right : code(a) < code(b);
        });
}

QVariant CardSelectionData::value(const QString& field) const {
    // Past the last row the value is an invalid QVariant, and no row is read.
    return eof() ? QVariant() : selection_.row(row_).value(field);
}

QString fitted(const QString& text, int size) { return text.left(size); }
