#include "masterdata/groupprices.h"

#include "app/nextcode.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"

using namespace Qt::StringLiterals;

namespace {

const Currency hundredPercent(100);

Currency percentOf(Currency value, Currency percent) { return value * (Currency(1) + percent / hundredPercent); }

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

std::optional<PriceAdjustment> readAdjustment(const QString& answer) {
    const QString typed = answer.trimmed().toUpper();
    const QString rest = typed.mid(1);
    int separators = 0;
    for (QChar c : rest) separators += c == u',' || c == u'.';
    const int decimals = ContaDecimais(rest);
    if (separators > 1 || decimals > 4) return std::nullopt;
    Currency amount;
    const QString digits = LimpaValor(typed);
    if (const auto number = Currency::parsePlain(digits)) amount = *number;
    static const int scales[] = {1, 10, 100, 1000, 10000};
    if (decimals >= 1) amount = amount / scales[decimals];
    return PriceAdjustment{typed.isEmpty() ? QChar() : typed[0], amount};
}

int AjustaPrecosGrupo(Connection& db, int group, const PriceAdjustment& adjustment,
                      const std::function<void(int, int)>& progress) {
    TransactionGuard transaction(db);
    const ResultSet products =
        db.query(u"select PRO_CODIGO, PRECO, PRPRAZO, MARGEM, CUSTO from PRODUTOS where GRU_CODIGO = :grupo"_s,
                 {{u"grupo"_s, group}});
    const int total = int(products.rows.size());
    int done = 0;
    for (const QVariantList& row : products.rows) {
        Currency price = row[1].value<Currency>(), term = row[2].value<Currency>();
        Currency margin = row[3].value<Currency>();
        const Currency cost = row[4].value<Currency>();
        const bool hasTerm = term > Currency();
        if (adjustment.kind == u'M') {
            if (margin > Currency()) {
                margin = percentOf(margin, adjustment.amount).rounded(4);
                price = percentOf(cost, margin).rounded(4);
            }
        } else if (adjustment.kind == u'%') {
            price = percentOf(price, adjustment.amount).rounded(4);
            if (hasTerm) term = percentOf(term, adjustment.amount).rounded(4);
        } else {
            price = price + adjustment.amount;
            if (hasTerm) term = term + adjustment.amount;
        }
        db.execute(
            u"update PRODUTOS set PRECO = :preco, PRPRAZO = :prazo, MARGEM = :margem "
            "where PRO_CODIGO = :codigo"_s,
            {{u"preco"_s, sqlValue(price)},
             {u"prazo"_s, hasTerm ? sqlValue(term) : row[2]},
             {u"margem"_s, row[3].isNull() ? row[3] : sqlValue(margin)},
             {u"codigo"_s, row[0]}});
        if (progress) progress(++done, total);
    }
    transaction.commit();
    return total;
}

bool groupInUse(Connection& db, int group) {
    return !db.value(u"select first 1 1 from PRODUTOS where GRU_CODIGO = :grupo"_s, {{u"grupo"_s, group}}).isNull();
}

int postNewGroup(Dataset& groups) {
    return insertWithNextCode(*groups.connection(), {u"GRUPO"_s, u"CODIGO"_s, {}, {}},
                              [&groups](Connection&, int code) {
                                  groups.fieldByName(u"CODIGO"_s).setValue(code);
                                  groups.post();
                              });
}
