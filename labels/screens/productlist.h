#pragma once
// The product list of the label screens: a query over PRODUTOS that fetches
// on demand, and the moves the screens make on it. A search asks the database
// which product comes first in the list's order and brings the list there,
// so a search never reads the table up to the row.

#include "labels/screens/labelscreenrules.h"

#include <QString>
#include <optional>

class Connection;
class Dataset;

class ProductList {
public:
    // `orderField`: PRO_CODIGO, DESCRICAO or PRECO.
    ProductList(Dataset& list, QString orderField = QStringLiteral("DESCRICAO"));

    // Every product in the order (reading the list again).
    void openAll();
    // Just the one product (an empty list when it is not there).
    void openOne(int code);
    // Every product, ordered anew by the database; the list returns to its first row.
    void reopenOrderedBy(const QString& orderField);
    // The same rows in another order, staying on the current product.
    void reorderBy(const QString& orderField);
    const QString& orderField() const { return orderField_; }

    // The first product in the list's order whose field starts with `typed`
    // (case-sensitive); the list stays where it was when there is none.
    bool search(SearchField field, const QString& typed);
    // The product of that code, when the list holds it.
    bool moveToCode(qint64 code);

private:
    std::optional<qint64> firstMatch(SearchField field, const QString& typed) const;
    bool moveTo(qint64 code, const QVariant& orderValue);

    Dataset& list_;
    QString orderField_;
    bool single_ = false;
};
