/*
 * Writes the lines of a transfer document to itensorca and their sums to its header in orcamento.
 * A line is addressed by company, document, product and item number together, and documentKey
 * supplies the first two. Posting, deleting or renumbering lines does not touch the header, so
 * refreshTransferTotals has to run after a change of amounts. nextTransferItem gives a number that
 * a new line can be posted under.
 */
#include "purchasing/transferitems.h"

#include "platform/db/connection.h"
#include "platform/db/sqlvalue.h"
#include "platform/db/valueconversion.h"
#include "purchasing/transferdocument.h"

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

Params documentKey(int company, int number) { return {{u"emp"_s, company}, {u"orca"_s, number}}; }

}  // namespace

// A missing row is first inserted with its key alone, then new and existing rows go through the
// same update. Posting the same key again therefore replaces the amounts instead of adding to
// them.
Currency postTransferLine(Connection& db, const TransferLine& line) {
    const ResultSet product =
        db.query(u"select reducao, aliquota, ipi, custo, strib, unidade, ncm, csosn from produtos where pro_codigo = :pro"_s,
                 {{u"pro"_s, line.product}});
    // One empty value for each of the eight columns selected, so that p[0] to p[7] exist when the
    // product is not registered. A column added to the select needs one more here.
    const QVariantList none(8);
    const QVariantList& p = product.rows.isEmpty() ? none : product.rows[0];
    const ItemTaxes taxes = transferItemTaxes(line.quantity, line.price, toCurrency(p[0]), toCurrency(p[1]),
                                              toCurrency(p[2]), toCurrency(p[3]));

    Params values = documentKey(line.company, line.number);
    values.insert(u"pro"_s, line.product);
    values.insert(u"item"_s, line.item);
    TransactionGuard transaction(db);
    const bool exists = db.value(
                              u"select count(*) from itensorca where emp_codigo = :emp and orc_numero = :orca and "
                              "pro_codigo = :pro and ite_item = :item"_s,
                              values)
                            .toInt() > 0;
    if (!exists)
        db.execute(
            u"insert into itensorca (emp_codigo, orc_numero, pro_codigo, ite_item) "
            "values (:emp, :orca, :pro, :item)"_s,
            values);
    values.insert(u"descr"_s, line.description);
    values.insert(u"qtd"_s, currencyValue(line.quantity));
    values.insert(u"unit"_s, currencyValue(line.price));
    values.insert(u"tot"_s, currencyValue(taxes.total));
    values.insert(u"base"_s, currencyValue(taxes.baseIcms));
    values.insert(u"icms"_s, currencyValue(taxes.icms));
    values.insert(u"ipi"_s, currencyValue(taxes.ipi));
    values.insert(u"aliqipi"_s, currencyValue(toCurrency(p[2])));  // the rate of ITE_IPI, which the NF-e carries
    values.insert(u"aliq"_s, currencyValue(toCurrency(p[1])));
    values.insert(u"custo"_s, currencyValue(taxes.totalCost));
    values.insert(u"comis"_s, currencyValue(line.commission.rounded(2)));
    values.insert(u"strib"_s, p[4]);
    // The unit goes to two columns at two lengths: "UNIDADE" is kept whole in ite_nserie and
    // becomes "UNI" in ite_unidade.
    values.insert(u"unid"_s, toText(p[5]).left(9));
    // The NF-e file takes its units from ITE_UNIDADE: without it the file would carry none.
    values.insert(u"ucom"_s, toText(p[5]).left(3));
    // So does it its NCM and CSOSN.
    values.insert(u"ncm"_s, toText(p[6]).trimmed());
    values.insert(u"csosn"_s, toText(p[7]).trimmed());
    QString sql =
        u"update itensorca set pro_descricao = :descr, ite_quantidade = :qtd, ite_unitario = :unit, ite_total = :tot, "
        "ite_baseicms = :base, ite_icms = :icms, ite_ipi = :ipi, ite_aliqipi = :aliqipi, ite_alicms = :aliq, ite_totcusto = :custo, "
        "ite_comissao = :comis, ite_strib = :strib, ite_nserie = :unid, ite_unidade = :ucom, ite_ncm = :ncm, "
        "ite_csosn = :csosn, ite_encomenda = 'Não'"_s;
    // Each optional part adds its SQL and its parameter together; when it is empty, the column
    // keeps what the row already had.
    if (line.cfop) {
        sql += u", cfo_codigo = :cfo"_s;
        values.insert(u"cfo"_s, *line.cfop);
    }
    if (line.complement) {
        sql += u", ite_complemento = :compl"_s;
        values.insert(u"compl"_s, *line.complement);
    }
    db.execute(sql + u" where emp_codigo = :emp and orc_numero = :orca and pro_codigo = :pro and ite_item = :item"_s,
               values);
    transaction.commit();
    return taxes.total;
}

// An aggregate without group by returns one row even for a document with no items, so rows[0]
// exists; the sums in it are then null. Items of 100 and 50 write a total of 150, to which IPI is
// not added.
TransferTotals refreshTransferTotals(Connection& db, int company, int number, const QString& simples) {
    const Params key = documentKey(company, number);
    TransactionGuard transaction(db);
    const ResultSet sums = db.query(
        u"select count(*), sum(ite_total), sum(ite_baseicms), sum(ite_icms) from itensorca "
        "where emp_codigo = :emp and orc_numero = :orca"_s,
        key);
    TransferTotals totals;
    totals.items = int(toInt64(sums.rows[0][0]));
    totals.total = toCurrency(sums.rows[0][1]);
    // Under "1" both amounts keep their initial 0 and are still written, clearing what the header
    // held.
    if (simples != u"1") {
        totals.baseIcms = toCurrency(sums.rows[0][2]);
        totals.icms = toCurrency(sums.rows[0][3]);
    }
    Params values = key;
    values.insert(u"tot"_s, currencyValue(totals.total));
    values.insert(u"base"_s, currencyValue(totals.baseIcms));
    values.insert(u"icms"_s, currencyValue(totals.icms));
    db.execute(
        u"update orcamento set onf_total = :tot, onf_baseicms = :base, onf_icms = :icms "
        "where emp_codigo = :emp and orc_numero = :orca"_s,
        values);
    transaction.commit();
    return totals;
}

int transferItemCount(Connection& db, int company, int number) {
    return db
        .value(u"select count(*) from itensorca where emp_codigo = :emp and orc_numero = :orca"_s,
               documentKey(company, number))
        .toInt();
}

// Leaves a gap in the item numbers and the old sums on the header, until renumberTransferItems and
// refreshTransferTotals run.
void deleteTransferLine(Connection& db, int company, int number, int product, int item) {
    Params key = documentKey(company, number);
    key.insert(u"pro"_s, product);
    key.insert(u"item"_s, item);
    db.execute(
        u"delete from itensorca where emp_codigo = :emp and orc_numero = :orca and pro_codigo = :pro and "
        "ite_item = :item"_s,
        key);
}

// Items 1, 3 and 4 become 1, 2 and 3. Going up in item order means a number is freed by its
// earlier line before a later one takes it, as long as the numbers are positive and distinct.
void renumberTransferItems(Connection& db, int company, int number, const QString& headerCfop) {
    const Params key = documentKey(company, number);
    TransactionGuard transaction(db);
    const ResultSet items = db.query(
        u"select i.pro_codigo, i.ite_item, p.pro_fixacompl, p.pro_complemento, p.gru_codigo, p.pro_codigo "
        "from itensorca i left join produtos p on p.pro_codigo = i.pro_codigo "
        "where i.emp_codigo = :emp and i.orc_numero = :orca order by i.ite_item"_s,
        key);
    int position = 0;
    for (const QVariantList& row : items.rows) {
        // Counted before the test below, so a line whose product is gone still uses up its
        // position.
        ++position;
        if (row[5].isNull()) continue;  // a product no longer registered is left as it is
        Params values = key;
        values.insert(u"pro"_s, row[0]);
        // The where clause finds the row by its old number, while :pos carries the new one.
        values.insert(u"item"_s, row[1]);
        values.insert(u"pos"_s, position);
        QString sql = u"update itensorca set ite_item = :pos"_s;
        if (toText(row[2]) == u"S") {
            sql += u", ite_complemento = :compl"_s;
            values.insert(u"compl"_s, row[3]);
        }
        if (const auto cfop = itemCfop(db, row[4], headerCfop)) {
            sql += u", cfo_codigo = :cfo"_s;
            values.insert(u"cfo"_s, *cfop);
        }
        db.execute(sql +
                       u" where emp_codigo = :emp and orc_numero = :orca and pro_codigo = :pro and "
                       "ite_item = :item"_s,
                   values);
    }
    transaction.commit();
}

// One above the highest number, so gaps are not filled: items 1 and 3 give 4, an empty document
// gives 1. The number is not reserved until a line is posted under it.
int nextTransferItem(Connection& db, int company, int number) {
    return db
        .value(
            u"select coalesce(max(ite_item), 0) + 1 from itensorca where emp_codigo = :emp and "
            "orc_numero = :orca"_s,
            documentKey(company, number))
        .toInt();
}
