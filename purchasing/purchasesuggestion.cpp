#include "purchasing/purchasesuggestion.h"

#include "platform/db/connection.h"
#include "platform/db/valueconversion.h"

#include <QDateTime>

#include <cstdlib>

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

std::optional<Currency> marginOver(Currency price, Currency cost) {
    if (cost <= Currency(0)) return std::nullopt;
    return Currency::fromDouble((price.toDouble() / cost.toDouble() - 1.0) * 100.0);
}

QString lastSupplierName(Connection& db, int product) {
    return toText(db.value(
        u"select first 1 f.for_nome from itenscompra i join compra c on c.emp_codigo = i.emp_codigo and "
        "c.for_codigo = i.for_codigo and c.com_nota = i.com_nota and c.com_serie = i.com_serie join fornecedor f on "
        "f.for_codigo = c.for_codigo where i.pro_codigo = :pro order by c.com_data desc"_s,
        {{u"pro"_s, product}}));
}

}  // namespace

int suggestionDays(const QDate& first, const QDate& last) {
    const qint64 days = std::llabs(first.daysTo(last));
    return days == 0 ? 1 : int(days);
}

int coverageDays(const QString& text) {
    bool whole = false;
    const int days = text.trimmed().toInt(&whole);
    return whole ? days : 1;
}

Currency suggestedQuantity(Currency sold, Currency stock, int days, int coverage) {
    const Currency covered = Currency::fromDouble(sold.toDouble() / days * coverage);
    const Currency missing = (covered - stock).rounded(0);
    return missing < Currency(0) ? Currency(0) : missing;
}

QList<SuggestionLine> purchaseSuggestion(Connection& db, const SuggestionCriteria& criteria,
                                         const std::function<void(int done, int total)>& progress) {
    Params params{{u"inicio"_s, QDateTime(criteria.first, QTime())},
                  {u"fim"_s, QDateTime(criteria.last, QTime(23, 59, 59, 999))}};
    QString conditions;
    if (criteria.activeOnly) conditions += u" and (p.ativo = 'N' or p.ativo is null)"_s;
    if (criteria.supplier) {
        conditions +=
            u" and exists (select 1 from prodfor pf where pf.produto = p.pro_codigo and "
            "pf.fornecedor = :fornecedor)"_s;
        params.insert(u"fornecedor"_s, *criteria.supplier);
    }
    if (criteria.group) {
        conditions += u" and p.gru_codigo = :grupo"_s;
        params.insert(u"grupo"_s, *criteria.group);
    }
    const ResultSet sales = db.query(
        u"select p.pro_codigo, sum(i.ite_quantidade), p.qtdatual, p.pro_codbarras, p.ultcusto, p.custo, p.preco, "
        "p.descricao, p.marca, p.referencia from orcamento o join itensorca i on i.emp_codigo = o.emp_codigo and "
        "i.orc_numero = o.orc_numero join produtos p on p.pro_codigo = i.pro_codigo where o.orc_data between "
        ":inicio and :fim and o.orc_datacancel is null and o.orc_tipo = 'O' and o.orc_pedido > 0"_s +
            conditions +
            u" group by p.pro_codigo, p.qtdatual, p.pro_codbarras, p.ultcusto, p.custo, p.preco, p.descricao, "
            "p.marca, p.referencia order by p.descricao"_s,
        params);
    const int days = suggestionDays(criteria.first, criteria.last);
    QList<SuggestionLine> lines;
    int done = 0;
    for (const QVariantList& row : sales.rows) {
        if (progress) progress(++done, int(sales.rows.size()));
        const QString brand = toText(row.at(8)).trimmed();
        if (!criteria.brands.contains(brand)) continue;
        SuggestionLine line;
        line.product = int(toInt64(row.at(0)));
        line.sold = toCurrency(row.at(1));
        line.stock = toCurrency(row.at(2));
        line.barcode = toText(row.at(3));
        line.lastCost = toCurrency(row.at(4));
        line.cost = toCurrency(row.at(5));
        line.price = toCurrency(row.at(6));
        line.description = toText(row.at(7));
        line.brand = brand;
        line.reference = toText(row.at(9));
        line.costMargin = marginOver(line.price, line.cost);
        line.margin = marginOver(line.price, line.lastCost);
        line.suggestion = suggestedQuantity(line.sold, line.stock, days, criteria.coverage);
        line.supplier = lastSupplierName(db, line.product);
        lines << line;
    }
    return lines;
}

void correctStock(Connection& db, int product, Currency stock) {
    TransactionGuard transaction(db);
    db.execute(u"update produtos set qtdatual = :qtd where pro_codigo = :pro"_s,
               {{u"qtd"_s, currencyValue(stock)}, {u"pro"_s, product}});
    transaction.commit();
}
