/*
 * Finds the product behind the text of the code field in two steps. planCodeSearch looks at the
 * text and settings alone and picks one kind of search; LocalizaProduto then runs it on the
 * dataset and turns a label's amount into a quantity, using the price of the row found. The
 * CodeSearch handed over carries what its kind needs, so a new kind has to be handled in
 * planCodeSearch, in run and, if it brings an amount, in LocalizaProduto.
 */
#include "sales/counter/itemcode.h"

#include "platform/db/dataset.h"
#include "sales/counter/productlookup.h"

using namespace Qt::StringLiterals;

namespace {

// A label's number: a comma is the decimal sign; anything else counts as 0.
Currency labelNumber(QStringView part) {
    return Currency::parsePlain(part.toString().replace(u',', u'.')).value_or(Currency());
}

int wholeNumber(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

bool isDigit(QChar c, char from = '0') { return c >= QLatin1Char(from) && c <= u'9'; }

}  // namespace

CodeSearch planCodeSearch(const QString& text, const QString& satReferen, const QString& tipoLoja) {
    const QString trimmed = text.trimmed();
    CodeSearch search;
    search.text = trimmed;
    if (satReferen == u"B") {
        search.kind = CodeSearchKind::BarCode;
        return search;
    }
    if (satReferen == u"S") {
        search.kind = CodeSearchKind::Reference;
        return search;
    }
    if (trimmed.startsWith(u'-')) {
        search.kind = CodeSearchKind::Reference;
        search.text = text.mid(1).trimmed();
        return search;
    }
    // The length includes surrounding spaces, so `trimmed` may be shorter; hence the size checks
    // before at() below.
    const qsizetype length = text.size();
    const int d1 = !trimmed.isEmpty() && isDigit(trimmed.at(0)) ? trimmed.at(0).digitValue() : 0;
    const QStringView t(trimmed);
    if (tipoLoja != u"COME" && length > 5) {
        // The label tests overlap and the first match wins. 2123400012507 has 0 in sixth place, so
        // it reads as product 1234 with a total of 12,50.
        if (d1 == 2 && (trimmed.size() < 6 || trimmed.at(5) == u'0' || !isDigit(trimmed.at(5)))) {
            search.kind = CodeSearchKind::PriceLabel;
            search.productCode = wholeNumber(t.mid(1, 4).toString());
            search.labelAmount = labelNumber(t.mid(6, 6)) / 100;
            return search;
        }
        // A second digit from 1 to 9 marks a value: 2100123012507 is product 123 with 12,50.
        if (d1 < 5 && trimmed.size() > 1 && isDigit(trimmed.at(1), '1')) {
            search.kind = CodeSearchKind::ValueLabel;
            search.productCode = wholeNumber(t.mid(2, 5).toString());
            const Currency value = labelNumber(t.mid(7, 5));
            search.labelAmount = value > Currency() ? value / 100 : value;
            return search;
        }
        // 2000123015007 is product 123 with a weight of 1,5. Texts starting with 5 to 9 match no
        // label and go on to the bar code search.
        if (d1 < 5 && !trimmed.startsWith(u"1110")) {
            search.kind = CodeSearchKind::WeightLabel;
            search.productCode = wholeNumber(t.mid(2, 5).toString());
            const Currency weight = labelNumber(t.mid(7, 5));
            search.labelAmount = weight > Currency() ? weight / 1000 : weight;
            return search;
        }
    }
    if (length <= 5) {
        search.kind = CodeSearchKind::ProductCode;
        search.productCode = wholeNumber(text);
        return search;
    }
    search.kind = CodeSearchKind::BarCodeThenCode;
    search.codeFallback = trimmed.size() < 8;
    // A text too long for an int gives 0 here, which does no harm because the code is tried only
    // for texts under 8 characters.
    search.productCode = wholeNumber(text);
    return search;
}

namespace {

bool run(const CodeSearch& search, Dataset& produto) {
    switch (search.kind) {
    case CodeSearchKind::BarCode:
        return productByBarCode(produto, search.text);
    case CodeSearchKind::Reference:
        return productByReference(produto, search.text);
    case CodeSearchKind::PriceLabel:
    case CodeSearchKind::ValueLabel:
    case CodeSearchKind::WeightLabel:
    case CodeSearchKind::ProductCode:
        return productByCode(produto, search.productCode);
    case CodeSearchKind::BarCodeThenCode:
        // The product code is searched only after the bar code failed, so a short bar code wins
        // over an equal product code.
        return productByBarCode(produto, search.text) ||
               (search.codeFallback && productByCode(produto, search.productCode));
    }
    return false;
}

}  // namespace

ResolvedCode LocalizaProduto(const CodeSearch& search, Dataset& produto, bool sellWithoutStock) {
    ResolvedCode resolved;
    if (!run(search, produto)) return resolved;
    resolved.result = ProdutoEncontrado;
    const Currency preco = produto.fieldByName(u"PRECO"_s).asCurrency();
    switch (search.kind) {
    case CodeSearchKind::PriceLabel:
    case CodeSearchKind::ValueLabel:
        // A label's amount becomes a quantity at the product's price; without
        // a price there is none to divide by, so the operator types it.
        if (preco > Currency()) {
            if (search.kind == CodeSearchKind::PriceLabel) resolved.itemTotal = search.labelAmount;
            // A label of 12,50 on a product priced 5,00 gives a quantity of 2,5.
            resolved.pendingQuantity = search.labelAmount / preco;
        } else {
            resolved.needsPrice = true;
        }
        break;
    case CodeSearchKind::WeightLabel:
        resolved.pendingQuantity = search.labelAmount;
        break;
    default:
        break;
    }
    // Checked last and changes only the result: a product refused for zero or negative stock still
    // carries the label's quantity and total.
    if (!sellWithoutStock && !(produto.fieldByName(u"QTDATUAL"_s).asCurrency() > Currency()))
        resolved.result = ProdutoSemEstoque;
    return resolved;
}
