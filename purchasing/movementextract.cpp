#include "purchasing/movementextract.h"

#include "platform/db/connection.h"
#include "platform/db/valueconversion.h"
#include "platform/text/datetimeformat.h"
#include "platform/text/numberformat.h"
#include "platform/textprint/textreport.h"
#include "platform/textprint/textstyle.h"
#include "purchasing/stockreportpage.h"

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

const QString ExtractQuantity = u"##,##0.000"_s;
const QDateTime ZeroDate(QDate(1899, 12, 30), QTime(0, 0));
constexpr int ExtractFirstLine = 7;
constexpr int ExtractLastLine = 61;

void extractPageHeader(TextReport& report, const ExtractHeading& heading) {
    report.print(1, 1, heading.company);
    report.print(1, 146, shortDate(heading.today));
    report.print(2, 1, u"Movimentação do produto: "_s + heading.description);
    report.print(2, 149, pageNumberText(report));
    report.print(3, 1, u"Período de movimentação "_s + shortDate(heading.from) + u" a "_s + shortDate(heading.to));
    report.rule(4, 1, 156);
    const std::pair<int, const char16_t*> titles[] = {{1, u" Nota"},
                                                      {8, u"Emissão"},
                                                      {20, u"Pedido"},
                                                      {28, u"Dt.Pedido"},
                                                      {40, u"Natureza Operação"},
                                                      {62, u"Fornecedor/Cliente"},
                                                      {104, u"   Entrada"},
                                                      {115, u"     Saída"},
                                                      {126, u" Unitário"}};
    for (const auto& [column, title] : titles) report.print(5, column, QString::fromUtf16(title));
    report.rule(6, 1, 156);
}

struct Count {
    QDateTime data;
    Currency counted;
};

// The product's counts up to `last`, oldest first.
QList<Count> countsUpTo(Connection& db, int product, const QDateTime& last) {
    QList<Count> counts;
    const ResultSet rows = db.query(
        u"select data, contados from inventario where produto = :pro and data <= :ate order by produto, data"_s,
        {{u"pro"_s, product}, {u"ate"_s, last}});
    for (const QVariantList& row : rows.rows) counts << Count{toDateTime(row[0]), toCurrency(row[1])};
    return counts;
}

Currency balanceBefore(Connection& db, int product, const QDateTime& moment) {
    return toCurrency(
        db.value(u"select first 1 saldoa from saldo_estoque where produto = :pro and data < :data "
                 "order by produto desc, data desc"_s,
                 {{u"pro"_s, product}, {u"data"_s, moment}}));
}

// A sold line (ITENSORCA `it`) moved stock by the stock rule of every sale:
// a kit (components, not "P") as its components, a product of a group that
// keeps no stock not at all, any other product as itself.
const QString SoldStockJoins =
    u" left join produtos sp on sp.pro_codigo = it.pro_codigo left join grupo sg on sg.codigo = sp.gru_codigo "
    "left join composicao sk on sk.pro_codigo = it.pro_codigo and coalesce(trim(sp.materiaprima), '') <> 'P'"_s;
const QString SoldProduct = u"coalesce(sk.com_produto, it.pro_codigo)"_s;
const QString SoldQuantity = u"it.ite_quantidade * coalesce(sk.com_qtde, 1)"_s;
const QString SoldMovedStock = u" and (sk.com_produto is not null or sg.estoque is distinct from 'N')"_s;

// The sold lines that can move `product`: its own and those of the kits that
// hold it. Named by code, they let the items' product index find the lines,
// where the rule above alone reads every line of the period.
QString soldLinesOf(Connection& db, int product, Params& params) {
    QStringList codes{u":pro"_s};
    const ResultSet kits =
        db.query(u"select distinct pro_codigo from composicao where com_produto = :pro"_s, {{u"pro"_s, product}});
    for (const QVariantList& kit : kits.rows) {
        const QString name = u"kit%1"_s.arg(codes.size());
        params.insert(name, kit[0]);
        codes << u':' + name;
    }
    return u" and it.pro_codigo in ("_s + codes.join(u", "_s) + u')';
}

}  // namespace

QList<Movement> productMovements(Connection& db, std::optional<int> product, const QDate& from, const QDate& to) {
    const QString ofProduct = product ? u" and i.pro_codigo = :pro"_s : QString();
    Params params{{u"de"_s, QDateTime(from, QTime())}, {u"ate"_s, QDateTime(to.addDays(1), QTime())}};
    if (product) params.insert(u"pro"_s, *product);
    const QString ofProductSold =
        product ? u" and "_s + SoldProduct + u" = :pro"_s + soldLinesOf(db, *product, params) : QString();
    // UNION ALL: two equal items of one document are two movements. Sales are
    // the closed orders (an order number) and the documents with a CFOP.
    const QString sql =
        u"select cast('E' as char(1)), cast(c.com_nota as varchar(11)), c.com_data, 0, cast('0' as varchar(11)), "
        "cast(substring(f.cfo_descricao from 1 for 30) as varchar(30)), fo.for_nome, "
        "i.ico_quantidade, i.ico_unitario "
        "from compra c join itenscompra i on i.emp_codigo = c.emp_codigo and i.for_codigo = c.for_codigo "
        "and i.com_nota = c.com_nota and i.com_serie = c.com_serie "
        "left join fornecedor fo on fo.for_codigo = c.for_codigo left join cfo f on f.cfo_codigo = c.cfo_codigo "
        "where i.ico_quantidade > 0 and c.com_data >= :de and c.com_data < :ate"_s +
        ofProduct +
        u" union all "
        "select cast('S' as char(1)), cast(o.onf_nota as varchar(11)), o.orc_data, coalesce(o.orc_pedido, 0), "
        "cast(o.orc_manuped as varchar(11)), cast(substring(f.cfo_descricao from 1 for 30) as varchar(30)), "
        "cl.cli_nome, "_s +
        SoldQuantity +
        u", it.ite_unitario "
        "from orcamento o join itensorca it on it.emp_codigo = o.emp_codigo and it.orc_numero = o.orc_numero "
        "left join cliente cl on cl.cli_codigo = o.cli_codigo left join cfo f on f.cfo_codigo = o.cfo_codigo"_s +
        SoldStockJoins +
        u" where o.orc_tipo = 'O' and (o.cfo_codigo is not null or o.orc_pedido > 0) "
        "and coalesce(o.cfo_codigo, '') <> '5929' "
        "and it.ite_quantidade > 0 and o.orc_data >= :de and o.orc_data < :ate"_s +
        SoldMovedStock + ofProductSold + u" order by 3, 1, 2, 4, 5, 6"_s;
    QList<Movement> movements;
    for (const QVariantList& row : db.query(sql, params).rows)
        movements << Movement{toText(row[0]), toText(row[1]), toDateTime(row[2]), int(toInt64(row[3])), toText(row[4]),
                              toText(row[5]), toText(row[6]), toCurrency(row[7]), toCurrency(row[8])};
    return movements;
}

TextReport extractReport() { return TextReport(stockReportSettings(156, u"Extrato de Produtos"_s)); }

void printExtract(TextReport& report, Connection& db, int product, const QList<Movement>& movements,
                  const ExtractHeading& heading) {
    extractPageHeader(report, heading);
    Currency balance = balanceBefore(db, product, movements.isEmpty() ? ZeroDate : movements.first().data);
    report.print(7, 82, u"Saldo Inicial"_s, TextStyle::Bold);
    report.printNumber(7, 115, ExtractQuantity, balance, TextStyle::Bold);
    const QList<Count> counts = movements.isEmpty() ? QList<Count>{} : countsUpTo(db, product, movements.last().data);
    auto nextCount = counts.cbegin();
    QDateTime previous = ZeroDate;
    int line = ExtractFirstLine + 1;
    for (const Movement& m : movements) {
        if (line > ExtractLastLine) {
            report.newPage();
            extractPageHeader(report, heading);
            line = ExtractFirstLine;
        }
        // The latest count after the previous movement and not after this one.
        const Count* count = nullptr;
        for (; nextCount != counts.cend() && nextCount->data <= m.data; ++nextCount)
            if (nextCount->data > previous) count = &*nextCount;
        if (count) {
            balance = count->counted;
            report.print(line, 8, formatDateTime(u"c", count->data));
            report.print(line, 40, u"Ajuste do estoque"_s);
            report.printNumber(line, 104, ExtractQuantity, count->counted);
            report.print(line, 115, u"<---------"_s);
            ++line;
        }
        previous = m.data;
        if (m.nota.trimmed().toInt() != 0) {
            report.print(line, 1, m.nota);
            report.print(line, 8, shortDate(m.data.date()));
        } else {
            report.print(line, 20, m.pedmanu.isEmpty() ? QString::number(m.pedido).rightJustified(6, u'0') : m.pedmanu);
            report.print(line, 28, shortDate(m.data.date()));
        }
        report.print(line, 40, m.natur.left(20));
        report.print(line, 62, m.forcli.left(40));
        if (m.tipo == u"E") {
            balance += m.quantidade;
            report.printNumber(line, 104, ExtractQuantity, m.quantidade);
        } else {
            balance -= m.quantidade;
            report.printNumber(line, 115, ExtractQuantity, m.quantidade);
        }
        report.printNumber(line, 126, u"####0.000"_s, m.unitario);
        ++line;
    }
    report.rule(line, 1, 156);
    report.print(line + 1, 82, u"Saldo Atual"_s, TextStyle::Bold);
    report.printNumber(line + 1, 115, ExtractQuantity, balance, TextStyle::Bold);
}
