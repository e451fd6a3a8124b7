#include "sales/counter/buscaitem.h"

#include "platform/db/dataset.h"
#include "sales/counter/productlookup.h"

using namespace Qt::StringLiterals;

namespace {

// Characters `from` to `to` (1-based, inclusive) read as a number; a
// character that is not a digit counts as 0.
qint64 digitsAt(const QString& text, int from, int to) {
    qint64 value = 0;
    for (int i = from; i <= to && i <= text.size(); ++i) {
        const QChar c = text.at(i - 1);
        value = value * 10 + (c.isDigit() ? c.digitValue() : 0);
    }
    return value;
}

int digitAt(const QString& text, int position) { return int(digitsAt(text, position, position)); }

Currency productAmount(Dataset& produtos, const QString& column) { return produtos.fieldByName(column).asCurrency(); }

// A label's quantity from its amount at the product's price; a product with
// no price takes 1 and the operator types the price.
void quantityFromAmount(ItemSearch& found, Dataset& produtos, Currency amount) {
    const Currency price = productAmount(produtos, u"PRECO"_s);
    if (price > Currency()) {
        found.labelQuantity = amount / price;
    } else {
        found.labelQuantity = 1;
        found.pricelessLabel = true;
    }
}

}  // namespace

ItemSearch BuscaItem(const QString& text, const ItemSearchOptions& options, Dataset& produtos) {
    ItemSearch found;
    const QString trimmed = text.trimmed();
    found.itemText = text;
    const int length = int(text.size());
    const QChar first = trimmed.isEmpty() ? QChar() : trimmed.at(0);
    bool ok = false;

    if (options.referencesOnly) {
        found.itemText = trimmed;
        ok = productByReference(produtos, trimmed);
    } else if (first == u'-') {
        found.itemText = trimmed.mid(1).trimmed();
        ok = productByReference(produtos, found.itemText);
    } else if (length > 7 && first == u'2') {
        // Price label: product in 2 to 7, amount in centavos in 8 to 12.
        const Currency amount = Currency::fromScaled(digitsAt(text, 8, 12), 2);
        ok = productByCode(produtos, digitsAt(trimmed, 2, 7));
        if (ok) {
            quantityFromAmount(found, produtos, amount);
            found.itemAmount = amount;
        }
    } else if (length > 5 && first == u'2' && digitAt(trimmed, 6) == 0) {
        // Short price label: product in 2 to 5, amount in 7 to 12.
        const Currency amount = Currency::fromScaled(digitsAt(text, 7, 12), 2);
        ok = productByCode(produtos, digitsAt(trimmed, 2, 5));
        if (ok) {
            quantityFromAmount(found, produtos, amount);
            found.itemAmount = amount;
        }
    } else if (length > 5 && digitAt(trimmed, 1) < 5 && digitAt(trimmed, 2) != 0) {
        // Price label by code: product in 3 to 7, value in 8 to 12.
        const qint64 value = digitsAt(text, 8, 12);
        ok = productByCode(produtos, digitsAt(trimmed, 3, 7));
        if (ok) quantityFromAmount(found, produtos, Currency::fromScaled(value, value > 0 ? 2 : 0));
    } else if (length > 5 && digitAt(trimmed, 1) < 5 && !trimmed.startsWith(u"1110"_s)) {
        // Weight label: product in 3 to 7, grams in 8 to 12.
        found.labelQuantity = Currency::fromScaled(digitsAt(text, 8, 12), 3);
        ok = productByCode(produtos, digitsAt(trimmed, 3, 7));
    } else if (length < 6) {
        bool number = false;
        const qint64 code = trimmed.toLongLong(&number);
        ok = productByCode(produtos, number ? code : 0);
    } else {
        ok = productByBarCode(produtos, trimmed);
        if (!ok && trimmed.size() < 8) {
            bool number = false;
            const qint64 code = trimmed.toLongLong(&number);
            ok = productByCode(produtos, number ? code : 0);
        }
    }

    if (ok) {
        found.outcome = ItemSearch::Found;
        found.listPrice = productAmount(produtos, u"PRECO"_s);
        const Currency term = productAmount(produtos, u"PRPRAZO"_s);
        found.unitPrice = term > Currency() ? term : found.listPrice;
        if (options.refuseWithoutStock && productAmount(produtos, u"QTDATUAL"_s) <= Currency())
            found.outcome = ItemSearch::NoStock;
    } else {
        found.labelQuantity = {};
        found.itemAmount = {};
    }
    if (!produtos.isEmpty()) {
        found.secondPrice = productAmount(produtos, u"TAB2PRECO"_s);
        found.secondPriceFrom = produtos.fieldByName(u"ACIMADE"_s).asInteger();
    }
    return found;
}
