/*
 * Lists stocked products that have been sold before but not within a given number of days. One
 * grouped query brings each product's highest unit price and latest document date; the loop then
 * works out the idle days, drops the recent ones and reports progress.
 */
#include "purchasing/idlestock.h"

#include "platform/db/connection.h"
#include "platform/db/valueconversion.h"

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace valueconversion;

QList<IdleProduct> idleProducts(Connection& db, int days, const QDate& today,
                                const std::function<void(int, int)>& progress) {
    // The inner joins leave out products never sold. max skips nulls, so the date is null only
    // when none of the product's documents has one.
    const ResultSet rows = db.query(
        u"select p.pro_codigo, p.descricao, p.custo, p.qtdatual, max(it.ite_unitario), max(o.orc_data) "
        "from produtos p join itensorca it on it.pro_codigo = p.pro_codigo "
        "join orcamento o on o.emp_codigo = it.emp_codigo and o.orc_numero = it.orc_numero "
        "where p.ativo = 'N' and p.qtdatual > 0 "
        "group by p.pro_codigo, p.descricao, p.custo, p.qtdatual order by p.descricao"_s);
    QList<IdleProduct> list;
    for (int i = 0; i < rows.rows.size(); ++i) {
        const QVariantList& row = rows.rows[i];
        if (progress) progress(i + 1, int(rows.rows.size()));
        // A document without date is as old as the zero date.
        const QDate lastSale = row[5].isNull() ? QDate(1899, 12, 30) : toDate(row[5]);
        const int idle = int(lastSale.daysTo(today));
        // Exactly `days` idle days is not enough: with 30, a product needs 31.
        if (idle <= days) continue;
        list << IdleProduct{int(toInt64(row[0])), lastSale, toCurrency(row[2]), toText(row[1]).left(40),
                            toCurrency(row[3]),   idle,     toCurrency(row[4])};
    }
    std::stable_sort(list.begin(), list.end(), [](const IdleProduct& a, const IdleProduct& b) {
        return a.data != b.data ? a.data < b.data : a.descricao < b.descricao;
    });
    return list;
}
