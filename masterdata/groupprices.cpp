/*
 * Works out new prices for a whole product group, writes them in one transaction, and gives a new
 * group its code. readAdjustment turns the typed answer into a kind and an amount, which
 * AjustaPrecosGrupo applies to the rows it reads. The new prices are all computed in memory and
 * tested for values below zero before the first update, so a refusal comes before any row is
 * written. The update loop pairs each computed entry with its source row by index, so both lists
 * must keep the same order.
 */
#include "masterdata/groupprices.h"

#include "app/nextcode.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/text/numberformat.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

const Currency hundredPercent(100);

// Raises a value by a percentage, or lowers it for a negative one: 50 with 22 gives 50 * 1.22 =
// 61.
Currency percentOf(Currency value, Currency percent) { return value * (Currency(1) + percent / hundredPercent); }

struct AdjustedPrices {
    Currency price, term, margin;
    // False when PRPRAZO is null, zero or negative; the stored value is then written back as it
    // was read.
    bool hasTerm = false;
    QString line;  // names the product and its price before and after
};

// The new prices of the rows PRO_CODIGO, PRECO, PRPRAZO, MARGEM, CUSTO,
// DESCRICAO, in their order.
QList<AdjustedPrices> adjustedPrices(const ResultSet& products, const PriceAdjustment& adjustment) {
    QList<AdjustedPrices> adjusted;
    for (const QVariantList& row : products.rows) {
        const Currency before = row[1].value<Currency>();
        AdjustedPrices p{before, row[2].value<Currency>(), row[3].value<Currency>()};
        const Currency cost = row[4].value<Currency>();
        p.hasTerm = p.term > Currency();
        if (adjustment.kind == u'M') {
            // The amount is a percentage of the margin itself, not points added to it: a margin of
            // 20 with 10 becomes 22, and a cost of 50 then gives a price of 61. A product with no
            // margin above zero keeps its price, and this kind leaves the term price alone.
            if (p.margin > Currency()) {
                p.margin = percentOf(p.margin, adjustment.amount).rounded(4);
                p.price = percentOf(cost, p.margin).rounded(4);
            }
        } else if (adjustment.kind == u'%') {
            p.price = percentOf(p.price, adjustment.amount).rounded(4);
            if (p.hasTerm) p.term = percentOf(p.term, adjustment.amount).rounded(4);
        } else {
            p.price = p.price + adjustment.amount;
            if (p.hasTerm) p.term = p.term + adjustment.amount;
        }
        p.line = u"%1 %2: %3 para %4"_s.arg(row[0].toString(), row[5].toString().trimmed(),
                                             formatFloat(u"##,##0.00", before), formatFloat(u"##,##0.00", p.price));
        adjusted << p;
    }
    return adjusted;
}

}  // namespace

QString LimpaValor(const QString& text) {
    QString clean;
    for (QChar c : text)
        if (!QStringView(u"M,.$%/\\").contains(c)) clean += c;
    return clean;
}

int ContaDecimais(const QString& text) {
    for (int i = 0; i < text.size(); ++i)
        if (text[i] == u',' || text[i] == u'.') return int(text.size()) - i - 1;
    return -1;
}

// The separator is stripped before parsing and its effect restored by the scale: "M12,50" leaves
// "1250" with two decimals, so 1250 / 100 = 12.50. A leading digit serves as the kind and also
// stays in the number.
std::optional<PriceAdjustment> readAdjustment(const QString& answer) {
    const QString typed = answer.trimmed().toUpper();
    const QString rest = typed.mid(1);
    int separators = 0;
    for (QChar c : rest) separators += c == u',' || c == u'.';
    const int decimals = ContaDecimais(rest);
    if (separators > 1 || decimals > 4) return std::nullopt;
    const std::optional<Currency> number = Currency::parsePlain(LimpaValor(typed));
    if (!number) return std::nullopt;
    static const int scales[] = {1, 10, 100, 1000, 10000};
    // ContaDecimais answers -1 without a separator and 0 for a trailing one; both bypass the
    // table.
    const Currency amount = decimals >= 1 ? *number / scales[decimals] : *number;
    return PriceAdjustment{typed[0], amount};
}

int AjustaPrecosGrupo(Connection& db, int group, const PriceAdjustment& adjustment,
                      const std::function<void(int, int)>& progress) {
    TransactionGuard transaction(db);
    const ResultSet products = db.query(
        u"select PRO_CODIGO, PRECO, PRPRAZO, MARGEM, CUSTO, DESCRICAO from PRODUTOS where GRU_CODIGO = :grupo "
        "order by PRO_CODIGO"_s,
        {{u"grupo"_s, group}});
    const QList<AdjustedPrices> adjusted = adjustedPrices(products, adjustment);
    QStringList belowZero;
    for (const AdjustedPrices& p : adjusted)
        if (p.price < Currency() || p.term < Currency()) belowZero << p.line;
    if (!belowZero.isEmpty())
        throw PriceAdjustmentRefusal(u"Este ajuste deixaria abaixo de zero o preço de:\n%1\nNenhum preço foi alterado."_s
                                         .arg(belowZero.join(u'\n')));
    const int total = int(products.rows.size());
    int done = 0;
    for (int i = 0; i < total; ++i) {
        const QVariantList& row = products.rows[i];
        const AdjustedPrices& p = adjusted[i];
        // A null MARGEM stays null instead of becoming 0.
        db.execute(
            u"update PRODUTOS set PRECO = :preco, PRPRAZO = :prazo, MARGEM = :margem "
            "where PRO_CODIGO = :codigo"_s,
            {{u"preco"_s, sqlValue(p.price)},
             {u"prazo"_s, p.hasTerm ? sqlValue(p.term) : row[2]},
             {u"margem"_s, row[3].isNull() ? row[3] : sqlValue(p.margin)},
             {u"codigo"_s, row[0]}});
        // Runs before the commit, so an exception from the callback also leaves without
        // committing.
        if (progress) progress(++done, total);
    }
    transaction.commit();
    return total;
}

bool groupInUse(Connection& db, int group) {
    // The query selects the constant 1, so a null answer means that no row matched.
    return !db.value(u"select first 1 1 from PRODUTOS where GRU_CODIGO = :grupo"_s, {{u"grupo"_s, group}}).isNull();
}

int postNewGroup(Dataset& groups) {
    return insertWithNextCode(*groups.connection(), {u"GRUPO"_s, u"CODIGO"_s, {}, {}},
                              [&groups](Connection&, int code) {
                                  groups.fieldByName(u"CODIGO"_s).setValue(code);
                                  groups.post();
                              });
}
