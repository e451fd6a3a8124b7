/*
 * Turns a quote into a closed order: it numbers it, writes its header, payment lines and
 * receivables, moves the stock and raises the company's counters. closeQuoteOrder repeats
 * closeOnce, which does all of this in one transaction, when another terminal holds a row. The
 * plan in table pagamento drives the rest: it is read, or written first when there is none,
 * checked against the amount due, and then copied to orcapg and receber. The set of clients
 * touched is gathered along the way and used for the balances near the end. The other public
 * functions read and write the plan and payment lines, and open no transaction themselves.
 */
#include "sales/orders/quoteclosing.h"

#include "app/cancelleddocument.h"
#include "app/datamodule.h"
#include "app/receivedmoney.h"
#include "app/stockmovement.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/dataset.h"
#include "platform/db/sqlvalue.h"
#include "platform/db/valueconversion.h"
#include "platform/text/numberformat.h"
#include "sales/orders/quoteplan.h"

#include <QDateTime>
#include <QSet>
#include <QThread>

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

// Sent as CTR_LCTO with each insert; the number to use afterwards is the one the returning clause
// gives back, never this one.
constexpr int PlaceholderLcto = 99999999;
// CTR_FINANCEIRA of the first instalment of a financed sale with a down payment.
constexpr int OwnMoneyMark = 999999;

// A valid date becomes midnight of that day; an invalid one becomes null instead of a bad
// timestamp.
QVariant timestamp(const QDate& date) { return date.isValid() ? QVariant(QDateTime(date, QTime())) : QVariant(); }

Params key(int company, int number) { return {{u"emp"_s, company}, {u"orca"_s, number}}; }

// ordNumero and financeira stay variants so that a null in the order is written to the receivables
// as null, not as 0.
struct Header {
    QString tipo;
    int client = 0;
    QVariant ordNumero, financeira;
    int nota = 0;
    Currency desconto, vproprio, vfinan, frete, outras;
    QString clientName;
};

// "with lock" holds the order's row until the transaction ends, so this must run inside one. A
// second closing of the same order meets that lock instead of working on the same state.
Header readHeader(Connection& db, const Params& document) {
    const ResultSet found = db.query(
        u"select orc_tipo, cli_codigo, ord_numero, onf_nota, orc_financeira, orc_desconto, orc_vproprio, orc_vfinan, "
        "onf_valorfrete, onf_outras from orcamento where emp_codigo = :emp and orc_numero = :orca with lock"_s,
        document);
    if (found.rows.isEmpty()) throw std::runtime_error("Orçamento não encontrado.");
    const QVariantList& h = found.rows.front();
    const QString clientName =
        db.value(u"select cli_nome from cliente where cli_codigo = :cli"_s, {{u"cli"_s, h[1]}}).toString();
    // The fields are filled by position, and the order differs from the select: h[4], the finance
    // company, goes before h[3], the note number. A new column or field must keep both lists in
    // step.
    return {h[0].toString(),
            h[1].toInt(),
            h[2],
            h[4],
            h[3].toInt(),
            toCurrency(h[5]),
            toCurrency(h[6]),
            toCurrency(h[7]),
            toCurrency(h[8]),
            toCurrency(h[9]),
            clientName};
}

// credito drives two choices: "S" makes a receivable count as paid on the day of closing, and "C"
// on the reseller screen means that no receivables are written at all.
struct PaymentForm {
    int code = 0;
    QString credito, categ;
    QVariant banCodigo;
    int financeCompany = 0;  // the form's CLI_CODIGO
};

// The left join keeps forms whose category is missing, with a null bank account.
QHash<int, PaymentForm> readForms(Connection& db) {
    QHash<int, PaymentForm> forms;
    const ResultSet rows = db.query(
        u"select f.fpg_codigo, f.fpg_credito, f.fpg_categ, c.ban_codigo, f.cli_codigo from formapg f "
        "left join categoria c on c.codigo = f.fpg_categ"_s);
    for (const QVariantList& r : rows.rows)
        forms.insert(r[0].toInt(), {r[0].toInt(), r[1].toString(), r[2].toString(), r[3], r[4].toInt()});
    return forms;
}

// Fills gaps in the order without overwriting what was entered: a carrier already given stays, and
// a freight payer of '1' or '2' stays, while anything else, null included, becomes '2'.
void writeHeader(Connection& db, const QuoteClosingInput& input, int pedido, const Header& header, Currency total) {
    const Params document = key(input.company, input.number);
    Params values = document;
    values.insert(u"ped"_s, pedido);
    values.insert(u"total"_s, currencyValue(total));
    values.insert(u"hoje"_s, timestamp(input.today));
    values.insert(u"transp"_s, db.value(u"select transportador from empresa where emp_empresa = :emp"_s,
                                        {{u"emp"_s, input.company}}));
    // The discount comes off the commission only when there is one: 50.00 of commission with 8.00
    // of discount stores 42.00, and no commission stores 0 rather than -8.00.
    const Currency commissions = toCurrency(db.value(
        u"select sum(ite_comissao) from itensorca where emp_codigo = :emp and orc_numero = :orca"_s, document));
    values.insert(u"com"_s, currencyValue(commissions > Currency() ? commissions - header.desconto : Currency()));
    values.insert(u"caixa"_s, input.shift.codigo);
    // Null on the other screens, where the coalesce in the update then keeps the order's present
    // cax_codigo; orc_caixa is written for both.
    values.insert(u"caxcodigo"_s, input.variant == QuoteVariant::Reseller ? input.shift.codigo : QVariant());
    values.insert(u"caxdata"_s, input.shift.data);
    values.insert(u"caxterminal"_s, input.shift.terminal);
    values.insert(u"caxturno"_s, input.shift.turno);
    db.execute(
        u"update orcamento set onf_transp = iif(trim(coalesce(onf_transp, '')) = '', :transp, onf_transp), "
        "onf_fretepor = iif(onf_fretepor in ('1', '2'), onf_fretepor, '2'), orc_dtpedido = :hoje, "
        "orc_pedido = :ped, onf_total = :total, orc_comissao = :com, orc_caixa = :caixa, "
        "cax_codigo = coalesce(:caxcodigo, cax_codigo), cax_data = :caxdata, cax_terminal = :caxterminal, cax_turno = :caxturno "
        "where emp_codigo = :emp and orc_numero = :orca"_s,
        values);
    // From here on the order's address is replaced by the client's registered one, so an address
    // typed for this order survives only with keepAddress.
    if (input.keepAddress) return;
    const ResultSet address = db.query(
        u"select cli_endereco, cli_bairro, cli_endnumero, cid_codigo, cli_telefone from cliente where cli_codigo = :cli"_s,
        {{u"cli"_s, header.client}});
    // Without a client row the order keeps the address it has; this is not treated as an error.
    if (address.rows.isEmpty()) return;
    const QVariantList& a = address.rows.front();
    Params clientAddress = document;
    clientAddress.insert(u"endereco"_s, a[0]);
    clientAddress.insert(u"bairro"_s, a[1]);
    clientAddress.insert(u"numero"_s, a[2]);
    clientAddress.insert(u"cidade"_s, a[3]);
    clientAddress.insert(u"telefone"_s, a[4]);
    db.execute(
        u"update orcamento set orc_endereco = :endereco, orc_bairro = :bairro, orc_endnumero = :numero, "
        "cid_codigo = :cidade, orc_telefone = :telefone where emp_codigo = :emp and orc_numero = :orca"_s,
        clientAddress);
}

// GeraReceber: a receivable per instalment, and the finance company's when
// the form is financed. Answers the entry numbers the database gave.
std::vector<int> writeReceivables(Connection& db, const QuoteClosingInput& input, const Header& header, int pedido,
                                  const std::vector<ListedInstalment>& instalments, QSet<int>& clients) {
    const bool reseller = input.variant == QuoteVariant::Reseller;
    const QHash<int, PaymentForm> forms = readForms(db);
    const PaymentForm chosen = forms.value(input.formaPagamento);
    const bool financed = chosen.financeCompany > 0;
    // The note number when the order has one, otherwise the order number just drawn.
    const QVariant history = header.nota != 0 ? header.nota : pedido;
    const QVariant observation = reseller ? QVariant() : QVariant(header.clientName.left(50));
    std::vector<int> entries;
    // The statement is built from the row's own keys, which serve as both column and parameter
    // names. A key left out, such as CTR_CHEQUE without a document, is simply not in the insert,
    // so a new column needs only a new key.
    auto insert = [&](Params row, const PaymentForm& form) {
        row.insert(u"EMP_CODIGO"_s, input.company);
        row.insert(u"CTR_LCTO"_s, PlaceholderLcto);
        row.insert(u"ORC_NUMERO"_s, input.number);
        row.insert(u"CTR_DATA"_s, timestamp(input.today));
        row.insert(u"ORD_NUMERO"_s, header.ordNumero);
        row.insert(u"CTR_CATEG"_s, form.categ);
        row.insert(u"FPG_CODIGO"_s, form.code > 0 ? QVariant(form.code) : QVariant());
        row.insert(u"HIS_CODIGO"_s, history);
        row.insert(u"CAX_CODIGO"_s, input.shift.codigo);
        row.insert(u"CTP_CC"_s, form.banCodigo);
        row.insert(u"CTR_OBSV"_s, observation);
        QStringList columns, marks;
        for (auto it = row.cbegin(); it != row.cend(); ++it) {
            columns << it.key();
            marks << u':' + it.key();
        }
        const ResultSet written = db.query(u"insert into receber (%1) values (%2) returning ctr_lcto"_s.arg(
                                               columns.join(u", "_s), marks.join(u", "_s)),
                                           row);
        entries.push_back(written.rows.front().front().toInt());
        // Collects the customer and, in a financed sale, the finance company, since
        // recomputeBalances must run for both.
        clients.insert(row.value(u"CLI_CODIGO"_s).toInt());
    };
    for (const auto& [instalment, documento] : instalments) {
        // The down payment was received in a form of its own when one is given.
        const int ownForm = instalment.ordem == 0 && input.downPaymentForm > 0 ? input.downPaymentForm
                            : reseller                                         ? instalment.formCode
                                                                               : 0;
        // A financed sale keeps the chosen form on every row. Otherwise the row's own form wins,
        // and 0 or an unknown code falls back to the chosen one. With form 3 chosen and a down
        // payment in form 1, row 0 goes out under 1; outside the reseller screen the later rows go
        // under 3.
        const PaymentForm& form = !financed ? forms.value(ownForm > 0 ? ownForm : chosen.code, chosen) : chosen;
        const QVariant value = currencyValue(instalment.valor);
        Params row{{u"CLI_CODIGO"_s, header.client},
                   {u"CTR_ORDEM"_s, instalment.ordem},
                   {u"CTR_DEBITO"_s, value},
                   {u"CTR_VENCTO"_s, timestamp(instalment.vencimento)}};
        if (documento > 0) row.insert(u"CTR_CHEQUE"_s, documento);
        Currency credit;
        // The customer's rows are written as paid today, because the financed amount is owed by
        // the finance company, on the extra row after the loop.
        if (financed) {
            credit = instalment.valor;
            row.insert(u"CTR_PGTO"_s, timestamp(input.today));
            // Only the first instalment is marked, and only when the customer put in money of his
            // own; the other rows carry the finance company's code.
            row.insert(u"CTR_FINANCEIRA"_s, instalment.ordem == 1 && header.vproprio > Currency()
                                                ? QVariant(OwnMoneyMark)
                                                : header.financeira);
        } else if (form.credito == u"S") {
            credit = instalment.valor;
            row.insert(u"CTR_PGTO"_s, timestamp(input.today));
        } else if (instalment.ordem == 0) {
            // A down payment counts as received on its own due date, not on the closing date as in
            // the two cases above.
            credit = instalment.valor;
            row.insert(u"CTR_PGTO"_s, timestamp(instalment.vencimento));
            if (reseller) row.insert(u"CTR_TITULAR"_s, u"Entrada"_s);
        }
        row.insert(u"CTR_CREDITO"_s, currencyValue(credit));
        // The balance is what was credited less what is owed: 0 for a row settled above, -100.00
        // for an open instalment of 100.00.
        row.insert(u"CTR_SALDO"_s, currencyValue(credit - instalment.valor));
        insert(row, form);
    }
    // Written last and left wholly open: nothing credited, a balance of minus the financed amount,
    // due today. It has no CTR_ORDEM, as it is not part of the customer's plan.
    if (financed)
        insert({{u"CLI_CODIGO"_s, header.financeira},
                {u"CTR_DEBITO"_s, currencyValue(header.vfinan)},
                {u"CTR_CREDITO"_s, currencyValue(Currency())},
                {u"CTR_VENCTO"_s, timestamp(input.today)},
                {u"CTR_SALDO"_s, currencyValue(-header.vfinan)}},
               chosen);
    return entries;
}

void recomputeBalances(Connection& db, const QSet<int>& clients, int company) {
    for (const int client : clients) {
        // Code 0 comes from a null client, which has no balance to work out.
        if (client <= 0) continue;
        db.executeProcedure(u"PRC_GRAVAREC"_s, {{u"CLI_CODIGO"_s, client},
                                                {u"SALDO"_s, 0},
                                                {u"EMPRESA"_s, company},
                                                {u"LANCTO"_s, 0},
                                                {u"DEBITO"_s, 0},
                                                {u"CREDITO"_s, 0}});
    }
}

}  // namespace

int existingReceivables(Connection& db, int company, int number) {
    return db
        .value(u"select count(*) from receber where emp_codigo = :emp and orc_numero = :orca"_s, key(company, number))
        .toInt();
}

// Gives no lines for a single instalment due today, for four or more instalments, or for a note
// model other than 1.
QStringList dueDateLines(const std::vector<ListedInstalment>& instalments, int modeloNota, const QDate& today) {
    QStringList lines;
    const bool singleDueToday = instalments.size() == 1 && instalments.front().row.vencimento == today;
    if (singleDueToday || instalments.size() >= 4 || modeloNota != 1) return lines;
    for (const auto& [instalment, documento] : instalments) {
        if (instalment.valor <= Currency()) continue;
        // The number counts the lines written, not the plan's rows, so a skipped zero value leaves
        // no gap: values 0, 50 and 50 are numbered 01 and 02.
        lines << u"Vencimento %1 - %2 - %3"_s.arg(lines.size() + 1, 2, 10, QLatin1Char('0'))
                     .arg(instalment.vencimento.toString(u"dd/MM/yyyy"_s),
                          formatFloat(u"######0.00", instalment.valor));
    }
    return lines;
}

// Deletes the old lines before writing, so calling it again replaces them. It needs the caller's
// transaction, or a failure midway would leave the order with part of its lines.
void writePaymentLines(Connection& db, int company, int number, int form,
                       const std::vector<ListedInstalment>& instalments, int downPaymentForm) {
    const Params document = key(company, number);
    db.execute(u"delete from orcapg where emp_codigo = :emp and orc_numero = :orca"_s, document);
    for (const auto& [row, documento] : instalments) {
        Params values = document;
        // The down payment's form comes first, then the row's own, then the order's. Unlike
        // writeReceivables, this uses the row's form on every screen.
        const int ownForm = row.ordem == 0 && downPaymentForm > 0 ? downPaymentForm : row.formCode;
        values.insert(u"fpg"_s, ownForm > 0 ? ownForm : form);
        values.insert(u"ordem"_s, row.ordem);
        values.insert(u"valor"_s, currencyValue(row.valor));
        values.insert(u"descr"_s, row.origem.left(20));
        db.execute(
            u"insert into orcapg (emp_codigo, orc_numero, fpg_codigo, opg_ordem, opg_valor, opg_real, opg_descricao) "
            "values (:emp, :orca, :fpg, :ordem, :valor, :valor, :descr)"_s,
            values);
    }
}

std::vector<Instalment> plannedRows(const std::vector<ListedInstalment>& listed) {
    std::vector<Instalment> rows;
    for (const ListedInstalment& instalment : listed) rows.push_back(instalment.row);
    return rows;
}

// Rows come by due date and only then by number, so the first element is the earliest due, not
// necessarily the one with ordem 0.
std::vector<ListedInstalment> readInstalments(Connection& db, int company, int number) {
    const ResultSet rows = db.query(
        u"select pag_ordem, pag_vencimento, pag_valor, fpg_codigo, pag_origem, pag_documento from pagamento "
        "where emp_numero = :emp and orc_numero = :orca order by pag_vencimento, pag_ordem"_s,
        key(company, number));
    std::vector<ListedInstalment> instalments;
    for (const QVariantList& r : rows.rows)
        instalments.push_back(
            {{r[0].toInt(), r[1].toDateTime().date(), toCurrency(r[2]), r[3].toInt(), r[4].toString()}, r[5].toInt()});
    return instalments;
}

// Updates the row with the same order number or adds it. Rows whose number is not in `rows` stay,
// so writing a shorter plan over a longer one does not remove the rest; pag_documento is not
// written and keeps its value.
void writeInstalments(Connection& db, int company, int number, const std::vector<Instalment>& rows) {
    for (const Instalment& row : rows) {
        Params values = key(company, number);
        values.insert(u"ordem"_s, row.ordem);
        values.insert(u"venc"_s, timestamp(row.vencimento));
        values.insert(u"valor"_s, currencyValue(row.valor));
        values.insert(u"origem"_s, row.origem.left(20));
        values.insert(u"fpg"_s, row.formCode > 0 ? QVariant(row.formCode) : QVariant());
        db.execute(
            u"update or insert into pagamento (emp_numero, orc_numero, pag_ordem, pag_vencimento, pag_valor, "
            "pag_origem, fpg_codigo) values (:emp, :orca, :ordem, :venc, :valor, :origem, :fpg) "
            "matching (emp_numero, orc_numero, pag_ordem)"_s,
            values);
    }
}

namespace {

// One complete attempt. Everything up to the commit stands or falls together, so a refusal thrown
// midway leaves no half-closed order.
QuoteClosingResult closeOnce(Connection& db, const QuoteClosingInput& input) {
    const bool reseller = input.variant == QuoteVariant::Reseller;
    QuoteClosingResult result;
    TransactionGuard transaction(db);
    const Params document = key(input.company, input.number);
    // First, because the lock it takes must be held before the plan and the receivables are read.
    const Header header = readHeader(db, document);
    refuseCancelledDocument(db, input.company, input.number);
    std::vector<ListedInstalment> instalments = readInstalments(db, input.company, input.number);
    if (instalments.empty()) {
        writeInstalments(db, input.company, input.number, input.planWhenNone);
        // Read back rather than used as given, so that the checks and writes below see the rows in
        // stored form and in due-date order.
        instalments = readInstalments(db, input.company, input.number);
    }
    // The order is closed on a plan for what it leaves to pay now, which is
    // the total it keeps.
    const Currency total =
        quoteAmountDue(db, input.variant, input.company, input.number, {header.desconto, header.frete, header.outras});
    // The second amount is what the plan must hold as financed. With 800.00 financed and 200.00 of
    // own money, the reseller screen passes 800.00 and the others 1000.00.
    const QString stale = planRefusal(db, {total, header.vfinan + (reseller ? Currency() : header.vproprio)},
                                      plannedRows(instalments), input.formaPagamento);
    if (!stale.isEmpty()) throw std::runtime_error(stale.toStdString());
    const QString credito =
        db.value(u"select fpg_credito from formapg where fpg_codigo = :fpg"_s, {{u"fpg"_s, input.formaPagamento}})
            .toString();
    // Only the reseller screen can skip the receivables; the payment lines are written in either
    // case.
    const bool writesReceivables = !reseller || credito != u"C";
    const bool existing = writesReceivables && existingReceivables(db, input.company, input.number) > 0;
    QSet<int> clients;
    // The receivables replaced go first, judged by the forms the document
    // held when they were written.
    if (existing && input.replaceReceivables) {
        // The clients are noted before the rows are deleted, since an old receivable may belong to
        // someone other than today's client, whose balance must be recomputed too.
        for (const QVariantList& client :
             db.query(u"select distinct cli_codigo from receber where emp_codigo = :emp and orc_numero = :orca"_s,
                      document)
                 .rows)
            clients.insert(client.front().toInt());
        refuseReceivedOnDocument(db, input.company, input.number, ReceivedScope::AnyPayment);
        deleteDocumentReceivables(db, input.company, input.number);
    }
    // Generators stand outside the transaction: an attempt that rolls back loses its number, and
    // the next one draws another, so gaps in the numbering are normal.
    result.pedido = int(db.nextGeneratorValue(u"pedido_id"_s));
    writeHeader(db, input, result.pedido, header, total);
    // The payment lines are what the cash closing counts as the sale, on
    // both screens.
    writePaymentLines(db, input.company, input.number, input.formaPagamento, instalments, input.downPaymentForm);
    // When receivables exist and are not to be replaced, they stay as they are; entries then
    // remains empty and the company's counter goes up by 0.
    if (writesReceivables && (!existing || input.replaceReceivables))
        result.entries = writeReceivables(db, input, header, result.pedido, instalments, clients);
    // After the new rows are in, so that the procedure works from the final receivables. With
    // nothing written or removed the set is empty and no balance is touched.
    if (input.updatesBalance) recomputeBalances(db, clients, input.company);
    // Type "A" moves no stock. Outside the reseller screen, neither does a quote tied to an
    // ORD_NUMERO.
    if (header.tipo != u"A" && (reseller || header.ordNumero.toInt() == 0)) {
        Dataset& itens = *dmvend->tblitensorca;
        // BaixaEstoque is given no arguments, so the shared items dataset must be on this order
        // before it is called.
        itens.reopen({{u"emp"_s, input.company}, {u"orca"_s, input.number}});
        BaixaEstoque();
        result.stockMoved = true;
    }
    // The company's counters last: another terminal closing now waits on
    // this row only for the commit.
    Params counters{{u"emp"_s, input.company},
                    {u"rows"_s, int(result.entries.size())},
                    {u"ped"_s, reseller ? QVariant(result.pedido) : QVariant()}};
    // The order counter is raised only on the reseller screen; elsewhere :ped is null and coalesce
    // leaves emp_pedido alone.
    db.execute(
        u"update empresa set emp_receber = coalesce(emp_receber, 0) + :rows, "
        "emp_pedido = coalesce(:ped, emp_pedido) where emp_empresa = :emp"_s,
        counters);
    transaction.commit();
    const int modelo =
        db.value(u"select emp_modelonota from empresa where emp_empresa = :emp"_s, {{u"emp"_s, input.company}}).toInt();
    // Built from the same plan that was written, but only returned to the caller, not stored.
    result.dueDateLines = dueDateLines(instalments, modelo, input.today);
    return result;
}

}  // namespace

QuoteClosingResult closeQuoteOrder(Connection& db, const QuoteClosingInput& input) {
    // Terminals closing at the same moment meet on the company's counters
    // and on a shared client's balance: the one that finds a row held rolls
    // back and tries again.
    constexpr int Attempts = 5;
    // Each attempt starts over from the order's header, so it sees what the other terminal has
    // committed in the meantime.
    for (int attempt = 1;; ++attempt) {
        try {
            return closeOnce(db, input);
        } catch (const DatabaseError& error) {
            // Only a lock conflict is worth repeating; other errors, and the fifth conflict, go to
            // the caller. The waits between attempts grow: 20, 40, 60 and 80 ms.
            if (error.reason() != DatabaseError::Reason::LockConflict || attempt == Attempts) throw;
            QThread::msleep(unsigned(20 * attempt));
        }
    }
}
