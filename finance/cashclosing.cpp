/*
 * Gathers what one cashier's shift took and paid on a day, and lays it out as a narrow text roll
 * or as report pages. loadCashClosing fills a CashClosing from the database, and both layouts read
 * only that object, so they share its figures. Its total methods add up the lists on each call,
 * using the form flags each line carries: a sale of a "C" form is listed but left out of the
 * totals, and only lines flagged "S" in somaRel count towards the cash.
 */
#include "finance/cashclosing.h"

#include "app/receivedmoney.h"
#include "finance/listingreport.h"
#include "platform/db/connection.h"
#include "platform/db/valueconversion.h"
#include "platform/report/pagemodel.h"
#include "platform/text/numberformat.h"

#include <QLocale>

using namespace Qt::StringLiterals;
using valueconversion::toCurrency;

namespace {

// Matches the first roll line: 29 for the company, a space and 19 for date and time make 49.
constexpr int RollWidth = 49;

// The result has exactly the given width, cut or padded, which keeps the amounts after it in one
// column.
QString cut(const QString& text, int width) { return text.left(width).leftJustified(width, u' '); }

// Padded to 11 but never cut, so a longer amount pushes the rest of its line to the right instead
// of losing digits.
QString closingAmount(Currency value) { return formatFloat(u"####,##0.00", value).rightJustified(11, u' '); }

QString closingText(const QVariant& value) { return value.toString(); }

// A receipt is one the shift took in cash terms: paid later than issued, an
// entry its sale left on account (the sale's own form for it paid later; an
// entry of a form settled at once is the sale's own payment, counted with
// the sales), an entry of no document (typed on the account, paid the day it
// was typed), or paying more than it owed; never a down payment. It counts
// once, whatever the payment lines of its sale, unless every one of them
// settled at once (form "S"); a receipt whose document has no payment line
// (a payment row, a billing) counts too.
QString receiptsSql() {
    // One row per form and client, so a client who paid in two forms gets two. An entry of 100
    // paid with 120 on its own issue day still qualifies, by the overpayment test. The form is
    // left-joined: a receipt without one is listed with empty flags, and receiptsTotal then passes
    // over it. The coalesce on ctr_titular matters because a null compared with <> would drop the
    // row.
    return u"select f.empresa, f.fpg_somarel, f.fpg_descricao, sum(r.ctr_credito) as total, c.cli_nome "
           "from receber r "
           "left join formapg f on f.fpg_codigo = r.fpg_codigo "
           "left join cliente c on c.cli_codigo = r.cli_codigo "
           "where r.ctr_pgto = :data1 and r.cax_codigo = :cax and r.cax_turno = :turno and r.ctr_credito > 0 "
           "and (r.ctr_data <> r.ctr_pgto "
           "or exists (select 1 from formapg fo where fo.fpg_credito = 'N' and fo.fpg_codigo = "_s +
           saleFormOfReceivable() +
           u") or (coalesce(r.orc_numero, 0) = 0 and coalesce(r.ord_numero, 0) = 0) "
           "or coalesce(r.ctr_debito, 0) < coalesce(r.ctr_credito, 0)) "
           "and coalesce(r.ctr_titular, '') <> 'Entrada' "
           "and (exists (select 1 from orcapg op join formapg fp on fp.fpg_codigo = op.fpg_codigo "
           "where op.emp_codigo = r.emp_codigo and op.orc_numero = r.orc_numero and fp.fpg_credito <> 'S') "
           "or not exists (select 1 from orcapg op where op.emp_codigo = r.emp_codigo "
           "and op.orc_numero = r.orc_numero)) "
           "group by f.empresa, f.fpg_somarel, f.fpg_descricao, c.cli_nome order by 3, 5"_s;
}

// Payment lines of the shift's sales by form: a line counts in its
// document's shift, or in the shift that took it when it names one (added
// when a closed order was closed again); then the sales whose main form
// brings no money ("C") by their totals. A document is the shift's by the
// shift's day it carries, whatever day the sale keeps (a recalled order
// closed again keeps the day it was first closed on); one written before
// documents carried it, by its own day. The conditions on the document and
// the form leave no row without them: inner joins let the date indexes lead.
const char* const closingSalesSql =
    "select f.fpg_somarel, f.fpg_credito, f.fpg_descricao, sum(op.opg_real) as total from ("
    "select op.fpg_codigo, op.opg_real from orcapg op "
    "join orcamento o on o.emp_codigo = op.emp_codigo and o.orc_numero = op.orc_numero "
    "where (o.cax_data = :data1 or (o.cax_data is null and o.orc_data = :data1)) and op.opg_data is null "
    "and o.orc_datacancel is null and o.orc_pedido > 0 "
    "and o.orc_tipo in ('O', 'S') and o.orc_caixa = :cax and o.cax_turno = :turno "
    "union all "
    "select op.fpg_codigo, op.opg_real from orcapg op "
    "join orcamento o on o.emp_codigo = op.emp_codigo and o.orc_numero = op.orc_numero "
    "where op.opg_data = :data1 and o.orc_datacancel is null and o.orc_pedido > 0 "
    "and o.orc_tipo in ('O', 'S') and op.opg_caixa = :cax and op.opg_turno = :turno) op "
    "join formapg f on f.fpg_codigo = op.fpg_codigo where f.fpg_credito <> 'C' "
    "group by f.fpg_somarel, f.fpg_credito, f.fpg_descricao "
    "union all "
    "select f.fpg_somarel, f.fpg_credito, f.fpg_descricao, sum(o.onf_total) as total "
    "from orcamento o join formapg f on f.fpg_codigo = o.orc_formapg "
    "where (o.cax_data = :data2 or (o.cax_data is null and o.orc_data = :data2)) and f.fpg_credito = 'C' "
    "and o.orc_datacancel is null and o.orc_pedido is not null "
    "and o.orc_caixa = :cax and o.cax_turno = :turno "
    "group by f.fpg_somarel, f.fpg_credito, f.fpg_descricao "
    "order by 2, 3";

// Merges by description alone, so sales and receipts of the same form, and receipts of different
// clients, end in one total. The list keeps the order in which forms first appear.
void addToForm(QList<std::pair<QString, Currency>>& totals, const ClosingFormLine& line) {
    // Bound by reference, so the addition below changes the list itself and not a copy.
    for (auto& [description, value] : totals)
        if (description == line.description) {
            value += line.total;
            return;
        }
    totals.append({line.description, line.total});
}

}  // namespace

// "C" lines come from the second half of closingSalesSql and hold order totals, not payments; they
// are printed with the sales but must not be added here.
Currency CashClosing::salesTotal() const {
    Currency total;
    for (const ClosingFormLine& line : sales)
        if (line.credito != u"C") total += line.total;
    return total;
}

// Forms without the "S" flag still appear among the receipts, so this can be less than the sum of
// the printed lines.
Currency CashClosing::receiptsTotal() const {
    Currency total;
    for (const ClosingFormLine& line : receipts)
        if (line.somaRel == u"S") total += line.total;
    return total;
}

Currency CashClosing::paymentsTotal() const {
    Currency total;
    for (const ClosingPayment& payment : payments) total += payment.value;
    return total;
}

// What should be in the drawer, starting from the opening amount given. With an opening of 100,
// receipts of 50, payments of 30, "S" sales of 200, other sales of 80 and a movement of -40, the
// result is 280: the 80 stays out.
Currency CashClosing::cashTotal(Currency opening) const {
    Currency cash = opening + receiptsTotal() - paymentsTotal();
    for (const ClosingFormLine& line : sales)
        if (line.credito != u"C" && line.somaRel == u"S") cash += line.total;
    // Movements are added with the sign they are stored with, so one lowers the cash only when its
    // value is negative.
    for (const ClosingMovement& movement : movements) cash += movement.value;
    return cash;
}

// The shift rows are read first, as they decide whether there is a closing at all; the totals by
// form come last because they are built from the loaded sales and receipts.
CashClosing loadCashClosing(Connection& db, const QDate& date, int cashier, int shift) {
    CashClosing closing{date, cashier, shift, {}, {}, {}, {}, {}, {}};
    const Params params{{u"data"_s, date}, {u"cax"_s, cashier}, {u"turno"_s, shift}};
    for (const QVariantList& row : db.query(u"select c.cax_terminal, f.fun_nome, c.cax_inicial from caixa c "
                                            "left join funcionario f on f.fun_codigo = c.cax_codigo "
                                            "where c.cax_data = :data and c.cax_codigo = :cax and c.cax_turno = :turno "
                                            "order by c.cax_terminal, c.cax_turno"_s,
                                            params)
                                       .rows)
        closing.shifts.append({row.at(0).toInt(), closingText(row.at(1)), toCurrency(row.at(2))});
    // With no caixa row for this day, cashier and shift the other lists stay empty, so an empty
    // shifts list tells the caller that nothing was found.
    if (closing.shifts.isEmpty()) return closing;

    // Only bills flagged as paid from the cash (ctp_docaixa 'S') are taken, since paymentsTotal is
    // subtracted from it in full.
    for (const QVariantList& row : db.query(u"select p.ctp_credito, f.for_nome, p.ctp_obsv from pagar p "
                                            "left join fornecedor f on f.for_codigo = p.for_codigo "
                                            "where p.ctp_credito > 0 and p.ctp_dtpg = :data and p.cax_codigo = :cax "
                                            "and p.cax_turno = :turno and p.ctp_docaixa = 'S'"_s,
                                            params)
                                       .rows)
        closing.payments.append({closingText(row.at(1)), toCurrency(row.at(0)), closingText(row.at(2))});
    // Both dates are the same day: closingSalesSql uses data1 for the payment lines and data2 for
    // the "C" sales.
    const Params dated{{u"data1"_s, date}, {u"data2"_s, date}, {u"cax"_s, cashier}, {u"turno"_s, shift}};
    for (const QVariantList& row : db.query(receiptsSql(), dated).rows)
        closing.receipts.append(
            {closingText(row.at(1)), {}, closingText(row.at(2)), toCurrency(row.at(3)), closingText(row.at(4))});
    for (const QVariantList& row :
         db.query(u"select cax_destino, cax_valor from caixamov where cax_data = :data and cax_codigo = :cax "
                  "and cax_turno = :turno order by cax_valor desc"_s,
                  params)
             .rows)
        closing.movements.append({closingText(row.at(0)), toCurrency(row.at(1))});
    for (const QVariantList& row : db.query(QString::fromLatin1(closingSalesSql), dated).rows)
        closing.sales.append(
            {closingText(row.at(0)), closingText(row.at(1)), closingText(row.at(2)), toCurrency(row.at(3)), {}});
    // Sales go in before receipts, which puts the forms sold first in the list. "C" forms are
    // included too, so these totals need not add up to the cash total.
    for (const ClosingFormLine& line : closing.sales) addToForm(closing.totalsByForm, line);
    for (const ClosingFormLine& line : closing.receipts) addToForm(closing.totalsByForm, line);
    return closing;
}

// A value outside 1 to 5 gives an empty list, not a list holding an empty array.
QByteArrayList closingRollStart(int compacta) {
    switch (compacta) {
    case 1:
        return {QByteArray("\x12\x1b\x4d\x0f")};
    case 2:
        return {QByteArray("\x0f")};
    case 3:
        return {QByteArray("\x1b\x21\x09")};
    case 4:
        return {QByteArray("\x1b\x21\x04")};
    case 5:
        return {QByteArray("\x1b\x21\x01")};
    default:
        return {};
    }
}

// The roll has one heading and one cash total, both using the first shift row. Sections for
// receipts and payments vanish with their headings when they are empty.
QStringList closingRollLines(const CashClosing& closing, const QString& company, const QDateTime& now) {
    // value(0) gives a default shift when the list is empty, so the roll can still be built, with
    // no cashier name.
    const ClosingShift first = closing.shifts.value(0);
    QStringList lines{cut(company, 29) + u' ' + now.toString(u"dd/MM/yyyy hh:mm:ss"_s),
                      u"Caixa de "_s + closing.date.toString(u"dd/MM/yyyy"_s),
                      first.cashierName.trimmed() + u" T:"_s + QString::number(closing.shift),
                      QString(RollWidth, u'-')};
    for (const ClosingFormLine& sale : closing.sales)
        lines << cut(sale.description, 15) + u' ' + closingAmount(sale.total);
    // The label is padded to 16 characters, the same as a 15-character description and its space,
    // so the total falls under the amounts above. The other two total labels do the same.
    lines << u"VENDAS TOTAL    "_s + closingAmount(closing.salesTotal()) << QString();
    if (!closing.receipts.isEmpty()) {
        lines << u"RECEBIMENTOS"_s;
        for (const ClosingFormLine& receipt : closing.receipts)
            lines << cut(receipt.description, 15) + u' ' + closingAmount(receipt.total) + u' ' +
                         receipt.client.left(10);
        lines << QString();
    }
    if (!closing.payments.isEmpty()) {
        lines << u"PAGAMENTOS DE CONTAS"_s;
        for (const ClosingPayment& payment : closing.payments)
            lines << cut(payment.supplier, 25) + u' ' + closingAmount(payment.value);
        lines << QString();
    }
    lines << u"FUNDO DE CAIXA  "_s + closingAmount(first.opening) << QString();
    for (const ClosingMovement& movement : closing.movements)
        lines << cut(movement.destination, 15) + u' ' + closingAmount(movement.value);
    lines << QString() << u"TOTAL DO CAIXA  "_s + closingAmount(closing.cashTotal(first.opening));
    for (int i = 0; i < 8; ++i) lines << u" "_s;
    return lines;
}

// Makes one section per shift row. Sales, receipts, payments and movements belong to the closing
// as a whole and are repeated in each section; only the opening amount and the cash total built on
// it differ. Openings of 50 and 100 therefore give cash totals 50 apart.
PageModel closingPages(const CashClosing& closing, const QString& company) {
    // Lines and totals alike with thousands separators.
    auto money = [](Currency value) { return formatFloat(u"###,##0.00", value); };
    const QList<ListingColumn> forms{{u"Descrição"_s, 70}, {u"Valor"_s, 30, true}, {u"Cliente"_s, 80}};
    // The first two widths equal those of the other layout, so the amounts keep their place when
    // the columns change.
    const QList<ListingColumn> payments{{u"Fornecedor"_s, 70}, {u"Valor"_s, 30, true}, {u"Observação"_s, 80}};
    const QString header = u"Caixa de "_s + closing.date.toString(u"dd/MM/yyyy"_s) + u" - Turno: "_s +
                           QString::number(closing.shift) + u" - "_s + closing.shifts.value(0).cashierName;
    ListingReport report(u"Caixa"_s, {company, header, QLocale().toString(closing.date, QLocale::LongFormat)});
    report.useColumns(forms);
    for (const ClosingShift& shift : closing.shifts) {
        report.heading(u"Vendas"_s);
        for (const ClosingFormLine& sale : closing.sales) report.row({sale.description, money(sale.total)});
        report.total({u"Total das Vendas"_s, money(closing.salesTotal())});
        if (!closing.receipts.isEmpty()) {
            report.heading(u"Recebimentos de Contas"_s);
            for (const ClosingFormLine& receipt : closing.receipts)
                report.row({receipt.description, money(receipt.total), receipt.client});
            report.total({u"Total dos Recebimentos"_s, money(closing.receiptsTotal())});
        }
        if (!closing.payments.isEmpty()) {
            report.useColumns(payments);
            report.heading(u"Pagamento a Fornecedores"_s);
            for (const ClosingPayment& payment : closing.payments)
                report.row({payment.supplier, money(payment.value), payment.remarks});
            report.total({u"Total dos Pagamentos"_s, money(closing.paymentsTotal())});
            // Back to the form columns, which the lines below and the next shift's section count
            // on.
            report.useColumns(forms);
        }
        report.total({u"Fundo de Caixa"_s, money(shift.opening)});
        for (const ClosingMovement& movement : closing.movements)
            report.row({movement.destination, money(movement.value)});
        // Takes this section's own opening amount, where the roll takes the first shift's.
        report.total({u"Total do Caixa"_s, money(closing.cashTotal(shift.opening))});
        report.blank();
        report.heading(u"Totais por Forma de Pagamento"_s);
        for (const auto& [description, value] : closing.totalsByForm) report.row({description, money(value)});
        report.blank();
    }
    return report.pages();
}
