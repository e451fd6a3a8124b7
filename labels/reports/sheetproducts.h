#pragma once
// The product grid of the bar-code sheet screen: a query over PRODUTOS that
// fetches on demand, showing every product, one group's, or those whose bar
// code or description contains a text, in the order of the code or the
// description; and the searches that move it. A search asks the database for
// the first matching product in the grid's order, so it never reads the table
// up to the row.

#include <QString>
#include <QVariant>
#include <optional>

class Dataset;

enum class SearchColumn { Barcode, Description };

class SheetProducts {
public:
    enum class Order { Description, Code };

    explicit SheetProducts(Dataset& query);

    // Every product, dropping any filter.
    void openAll(Order order = Order::Description);
    // The products of one group, by description.
    void openGroup(int group);
    // Products whose column contains the text, letter case respected; an
    // empty text: every product with a value in the column. By description.
    void openContaining(SearchColumn column, const QString& text);

    // As the search box is typed: digits go to the first product whose code
    // begins with them, other text to the first whose description begins
    // with it (letter case ignored). Nothing found: the grid stays.
    bool positionAsTyped(const QString& typed);
    // Exact matches, within the grid's filter.
    bool moveToCode(qint64 code);
    bool moveToBarcode(const QString& barcode);

private:
    void open(const QString& where, const QVariantMap& params, Order order);
    QString filteredWhere(const QString& condition) const;
    // A product found: its code and its value in the grid's order.
    struct Match {
        qint64 code;
        QVariant orderValue;
    };
    std::optional<Match> firstMatch(const QString& condition, const QVariantMap& params) const;
    bool moveTo(const Match& match);

    Dataset& query_;
    QString where_;
    QVariantMap params_;
    Order order_ = Order::Description;
};
