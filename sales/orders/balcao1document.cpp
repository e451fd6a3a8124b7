/*
 * Takes a counter sale through the database, from a new quote header by way of item totals and
 * instalments to a confirmed order. The document's rows are found by company and number, the pair
 * that documentKey binds as :emp and :orca. createBalcao1Document comes first, because
 * writeItemTotals and confirmBalcao1Order work on the header row it inserts. Confirmation runs as
 * one transaction: it checks the payments, locks the header, draws the order number, and then
 * writes the receivables, the payment lines and the stock. localizaBalcao1 stands apart and just
 * positions a product dataset.
 */
#include "sales/orders/balcao1document.h"

#include "app/cancelleddocument.h"
#include "app/datamodule.h"
#include "app/documentcreation.h"
#include "app/stockmovement.h"
#include "platform/clock/shopclock.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/sqlvalue.h"
#include "platform/db/valueconversion.h"
#include "platform/text/numberformat.h"
#include "sales/counter/productlookup.h"
#include "sales/counter/receivablemapping.h"
#include "sales/orders/balcao1rules.h"
#include "sales/orders/documenttotals.h"
#include "sales/orders/quoteclosing.h"

#include <QDateTime>

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

// QDateTime takes an invalid QTime as midnight when the date is valid, so the value bound is the
// date at 00:00.
QVariant dayStart(const QDate& date) { return QDateTime(date, QTime()); }

Params documentKey(int company, int number) { return {{u"emp"_s, company}, {u"orca"_s, number}}; }

// Answers code, date, terminal and shift number in that order, which callers index as 0 to 3. The
// newest cax_id of the terminal wins. Without a shift it gives four null values, so the indexing
// still holds and nulls are stored.
QVariantList currentShift(Connection& db, int terminal) {
    const ResultSet shift = db.query(
        u"select first 1 cax_codigo, cax_data, cax_terminal, cax_turno from caixa where cax_terminal = :term "
        "order by cax_id desc"_s,
        {{u"term"_s, terminal}});
    return shift.rows.isEmpty() ? QVariantList(4) : shift.rows.front();
}

// Must run inside the caller's transaction and after the caller has made sure that the header
// exists, because the first row is taken without a check. The answer is the number of receivables
// inserted.
int writeOrderReceivables(Connection& db, const OrderConfirmation& order, int pedido, const QVariantList& shift) {
    const ResultSet header = db.query(
        u"select o.cli_codigo, o.orc_nome, o.ord_numero, o.onf_nota, o.orc_formapg, c.cfo_receber, "
        "f.fpg_credito from orcamento o left join cfo c on c.cfo_codigo = o.cfo_codigo "
        "left join formapg f on f.fpg_codigo = :fpg where o.emp_codigo = :emp and o.orc_numero = :orca"_s,
        {{u"emp"_s, order.company}, {u"orca"_s, order.number}, {u"fpg"_s, order.formaPagamento}});
    const QVariantList& h = header.rows.front();
    // A header without a matching CFOP still comes back through the left join; its CFO_RECEBER
    // then reads as empty text, which also means no receivables.
    if (h[5].toString() != u"S" || h[6].toString() == u"C") return 0;
    const int customer = h[0].toInt();
    ReceivableDocument document{order.number, customer, order.today, pedido, h[3].toInt(), h[1].toString(), false};
    document.downPaymentSettled = false;
    // The form of the instalment itself (f) goes before the header's ORC_FORMAPG (d), for the
    // code, credit kind, category and bank alike. An instalment with a null form under a header
    // with form 3 is posted with form 3. Note that the check above used the form passed in the
    // order, not this one.
    const ResultSet instalments = db.query(
        u"select p.pag_ordem, p.pag_vencimento, p.pag_valor, coalesce(p.fpg_codigo, d.fpg_codigo), p.pag_origem, "
        "p.pag_documento, "
        "p.pag_titular, coalesce(f.fpg_credito, d.fpg_credito), coalesce(f.fpg_categ, d.fpg_categ), "
        "coalesce(cf.ban_codigo, cd.ban_codigo) from pagamento p "
        "left join formapg f on f.fpg_codigo = p.fpg_codigo left join categoria cf on cf.codigo = f.fpg_categ "
        "left join formapg d on d.fpg_codigo = :fpg left join categoria cd on cd.codigo = d.fpg_categ "
        "where p.emp_numero = :emp and p.orc_numero = :orca and p.pag_valor > 0 order by p.pag_ordem"_s,
        {{u"emp"_s, order.company}, {u"orca"_s, order.number}, {u"fpg"_s, h[4]}});
    for (const QVariantList& row : instalments.rows) {
        // Counts the company's receivables up before each insert; coalesce lets a null counter
        // start at 1.
        db.execute(u"update empresa set emp_receber = coalesce(emp_receber, 0) + 1 where emp_empresa = :emp"_s,
                   {{u"emp"_s, order.company}});
        const InstalmentDetails details{
            {row[0].toInt(), row[1].toDateTime().date(), toCurrency(row[2]), row[3].toInt(), row[4].toString()},
            row[5].toInt(),
            row[6].toString()};
        // The shift goes in as code, shift number and date, which is not the order of the columns
        // in currentShift.
        Params values = receivableRow(details, {row[7].toString(), row[8].toString(), row[9]}, document,
                                      {shift[0], shift[3], shift[1]}, order.today);
        values.insert(u"EMP_CODIGO"_s, order.company);
        values.insert(u"ORD_NUMERO"_s, h[2]);
        // The map's keys serve both as column names and as parameter names: EMP_CODIGO becomes the
        // column EMP_CODIGO and the mark :EMP_CODIGO. Both lists come from one pass, so they stay
        // in step, and a further value in the map is a further column written.
        QStringList columns, marks;
        for (auto it = values.begin(); it != values.end(); ++it) {
            columns << it.key();
            marks << u':' + it.key();
        }
        db.execute(u"insert into receber (%1) values (%2)"_s.arg(columns.join(u", "_s), marks.join(u", "_s)), values);
        // Needs a customer code above 0; the receivable itself is inserted either way.
        if (order.updatesBalance && customer > 0)
            db.executeProcedure(u"PRC_GRAVAREC"_s, {{u"CLI_CODIGO"_s, customer},
                                                    {u"CTR_VENCTO"_s, values.value(u"CTR_VENCTO"_s)},
                                                    {u"SALDO"_s, 0},
                                                    {u"EMPRESA"_s, order.company},
                                                    {u"LANCTO"_s, 0},
                                                    {u"DEBITO"_s, 0},
                                                    {u"CREDITO"_s, 0}});
    }
    return int(instalments.rows.size());
}

}  // namespace

int createBalcao1Document(Connection& db, const NewBalcao1Document& document) {
    TransactionGuard transaction(db);
    // Generator values are drawn outside transaction control, so a creation that fails later
    // leaves a gap in the numbers instead of giving the number out again.
    const int number = int(db.nextGeneratorValue(u"orcamento_id"_s));
    db.execute(u"update empresa set emp_orcamento = :orca where emp_empresa = :emp"_s,
               documentKey(document.company, number));
    const QVariantList shift = currentShift(db, document.terminal);
    Params values = documentKey(document.company, number);
    values.insert(u"fun"_s, shift[0]);
    // The insert below also needs :data and :hora, and no other line here supplies them.
    addCreationMoment(values, QDateTime(document.today, shopTime()));
    values.insert(u"obs"_s, document.msgNota);
    db.execute(
        u"insert into orcamento (emp_codigo, orc_numero, fun_codigo, orc_data, orc_hora, orc_desconto, orc_pedido, "
        "orc_formapg, orc_pedobs, orc_tipo, cfo_codigo) values (:emp, :orca, :fun, :data, :hora, 0, 0, 1, :obs, 'O', "
        "'5102')"_s,
        values);
    transaction.commit();
    return number;
}

HeaderTotals writeItemTotals(Connection& db, int company, int number, const HeaderTaxFlags& flags) {
    const LineTotals lines = readLineTotals(db, company, number);
    HeaderTotals totals{lines.total, {}, {}};
    if (flags.empDigito != u"S" && flags.cfoImposto == u"S" && flags.empSimples != u"1") {
        // Taxes start at zero and are filled in just for this case. Lines of 100,00 with a base of
        // 100,00 but ICMS of 0 leave the header with total 100,00, base 0 and ICMS 0.
        totals.icms = lines.icms;
        totals.base = lines.icms.isZero() ? Currency() : lines.base;
    }
    Params values = documentKey(company, number);
    values.insert(u"total"_s, currencyValue(totals.total));
    values.insert(u"base"_s, currencyValue(totals.base));
    values.insert(u"icms"_s, currencyValue(totals.icms));
    db.execute(
        u"update orcamento set onf_total = :total, onf_baseicms = :base, onf_icms = :icms "
        "where emp_codigo = :emp and orc_numero = :orca"_s,
        values);
    return totals;
}

// Deletes all the document's instalments before inserting, in one transaction, so other
// connections do not see the document half replaced. An empty `rows` therefore clears them.
void replaceInstalments(Connection& db, int company, int number, const std::vector<Instalment>& rows) {
    TransactionGuard transaction(db);
    db.execute(u"delete from pagamento where emp_numero = :emp and orc_numero = :orca"_s, documentKey(company, number));
    for (const Instalment& row : rows) {
        Params values = documentKey(company, number);
        values.insert(u"ordem"_s, row.ordem);
        values.insert(u"venc"_s, dayStart(row.vencimento));
        values.insert(u"valor"_s, currencyValue(row.valor));
        // PAG_ORIGEM gets at most the first 20 characters of the description.
        values.insert(u"origem"_s, row.origem.left(20));
        values.insert(u"fpg"_s, row.formCode);
        db.execute(
            u"insert into pagamento (emp_numero, orc_numero, pag_ordem, pag_vencimento, pag_valor, pag_origem, "
            "fpg_codigo) values (:emp, :orca, :ordem, :venc, :valor, :origem, :fpg)"_s,
            values);
    }
    transaction.commit();
}

Currency balcao1Shortfall(Connection& db, int company, int number) {
    const Params document = documentKey(company, number);
    const Currency items = readLineTotals(db, company, number).total;
    const Currency discount = toCurrency(
        db.value(u"select orc_desconto from orcamento where emp_codigo = :emp and orc_numero = :orca"_s, document));
    const Currency paid = toCurrency(db.value(
        u"select sum(pag_valor) from pagamento where emp_numero = :emp and orc_numero = :orca and pag_valor > 0"_s,
        document));
    // Overpayment counts as nothing missing. Items of 100,00 with a discount of 10,00 leave 30,00
    // missing after payments of 60,00, and 0 after payments of 95,00.
    return std::max(Currency(), amountToPay(items, discount) - paid);
}

// The text is kept as UTF-8 in the std::runtime_error, so whoever shows what() has to decode it as
// UTF-8. The amount stays available as a number in `missing`.
OrderNotCovered::OrderNotCovered(Currency missing)
    : std::runtime_error(
          u"O pagamento não cobre o total do pedido: faltam %1."_s.arg(formatFloat(u"##,##0.00", missing)).toStdString()),
      missing(missing) {}

ConfirmedOrder confirmBalcao1Order(Connection& db, const OrderConfirmation& order) {
    ConfirmedOrder result;
    TransactionGuard transaction(db);
    const Params document = documentKey(order.company, order.number);
    if (const Currency missing = balcao1Shortfall(db, order.company, order.number); missing > Currency())
        throw OrderNotCovered(missing);
    // The lock holds the header row until the transaction ends, so a second confirmation of the
    // same document cannot change it meanwhile.
    const ResultSet header = db.query(
        u"select orc_tipo, cli_codigo, orc_desconto from orcamento where emp_codigo = :emp and orc_numero = :orca "
        "with lock"_s,
        document);
    // This check also covers writeOrderReceivables, which reads the same header without testing
    // for a missing row.
    if (header.rows.isEmpty())
        throw std::runtime_error("Não foi possível gravar as parcelas de pagamento! Peça suporte!!");
    refuseCancelledDocument(db, order.company, order.number);
    const QVariantList& h = header.rows.front();
    const QVariant modelo =
        db.value(u"select emp_modelonota from empresa where emp_empresa = :emp"_s, {{u"emp"_s, order.company}});
    result.pedido = int(db.nextGeneratorValue(u"pedido_id"_s));
    db.execute(u"update empresa set emp_pedido = :ped where emp_empresa = :emp"_s,
               {{u"ped"_s, result.pedido}, {u"emp"_s, order.company}});
    const Currency commissions = toCurrency(db.value(
        u"select sum(ite_comissao) from itensorca where emp_codigo = :emp and orc_numero = :orca"_s, document));
    const QVariantList shift = currentShift(db, order.terminal);
    Params values = document;
    values.insert(u"ped"_s, result.pedido);
    // The discount comes off the commission: 50,00 of commission with a discount of 8,00 stores
    // 42,00. Without commission the column gets 0 and the discount plays no part.
    values.insert(u"com"_s, currencyValue(commissions > Currency() ? commissions - toCurrency(h[2]) : Currency()));
    // A null here makes the coalesce in the update fall back to the stored ORC_DATA.
    values.insert(u"hoje"_s, order.keepDate ? QVariant() : dayStart(order.today));
    values.insert(u"caixa"_s, shift[0]);
    values.insert(u"caxdata"_s, shift[1]);
    values.insert(u"caxterminal"_s, shift[2]);
    values.insert(u"caxturno"_s, shift[3]);
    values.insert(u"modelo"_s, modelo);
    db.execute(
        u"update orcamento set orc_pedido = :ped, orc_comissao = :com, orc_data = coalesce(:hoje, orc_data), "
        "orc_caixa = :caixa, cax_data = :caxdata, cax_terminal = :caxterminal, cax_turno = :caxturno, "
        "onf_modelo = :modelo where emp_codigo = :emp and orc_numero = :orca"_s,
        values);
    db.execute(u"update cliente set cli_libera = 0 where cli_codigo = :cli and cli_libera <> 0"_s, {{u"cli"_s, h[1]}});
    result.receivables = writeOrderReceivables(db, order, result.pedido, shift);
    // The cash closing counts the sale by its payment lines.
    std::vector<ListedInstalment> paid = readInstalments(db, order.company, order.number);
    // Drops lines of zero or less, in line with the pag_valor > 0 that the shortfall and the
    // receivables use.
    std::erase_if(paid, [](const ListedInstalment& line) { return line.row.valor <= Currency(); });
    writePaymentLines(db, order.company, order.number, order.formaPagamento, paid);
    if (h[0].toString() != u"A") {
        // BaixaEstoque takes no arguments, so the document reaches it through the data module's
        // item dataset, which has to be reopened on this order first.
        Dataset& itens = *dmvend->tblitensorca;
        itens.reopen({{u"emp"_s, order.company}, {u"orca"_s, order.number}});
        BaixaEstoque();
        result.stockMoved = true;
    }
    // Has to stay behind the stock write-off: a failure there must also undo the number, the
    // receivables and the payment lines.
    transaction.commit();
    return result;
}

Balcao1Lookup localizaBalcao1(Dataset& produtos, const QString& code, const QString& compraRef,
                              bool refuseWithoutStock) {
    const QString trimmed = code.trimmed();
    // The length decides between the last two cases: "1234" is looked up as product code 1234,
    // while a 13-digit text goes to the bar codes. Short text that is not a whole number becomes
    // code 0.
    const bool found = compraRef == u"S" ? productByReference(produtos, trimmed)
                       : code.size() < 7 ? productByCode(produtos, typedCount(code))
                                         : productByBarCode(produtos, trimmed);
    if (!found) return Balcao1Lookup::NotFound;
    // The dataset is already on the product at this point, so a caller told NoStock can still read
    // its fields.
    if (refuseWithoutStock && produtos.fieldByName(u"QTDATUAL"_s).asCurrency() <= Currency())
        return Balcao1Lookup::NoStock;
    return Balcao1Lookup::Found;
}
