/*
 * Issues and prints the boletos of one sales document. The account is found from the document's
 * payment form and the payers are checked by separate calls, which the printing path does not
 * repeat, so a caller wanting those refusals asks first. Issuing reuses a boleto that still fits
 * its receivable and writes the others, then reads them all back from the database for printing.
 * They are marked as sent after the print returns.
 */
#include "boleto/screens/salesboletos.h"

#include "boleto/lb/lberror.h"
#include "boleto/screens/boletodelivery.h"
#include "boleto/screens/boletoissue.h"
#include "platform/db/connection.h"
#include "platform/clock/shopclock.h"


using namespace Qt::StringLiterals;

DocumentAccount documentAccount(Connection& db, int empresa, int orcamento) {
    const ResultSet form = db.query(
        u"select f.banco, f.carteira, f.convenio from orcamento o join formapg f on f.fpg_codigo = o.orc_formapg "
        "where o.emp_codigo = :emp and o.orc_numero = :orc"_s,
        {{u"emp"_s, empresa}, {u"orc"_s, orcamento}});
    // A document not found, or without a payment form, gives three null values. They become empty
    // texts, which match just a configuration with all three fields blank.
    const QVariantList key = form.rows.value(0, QVariantList(3));
    const QString banco = key[0].toString().trimmed();
    const QString carteira = key[1].toString().trimmed();
    const QString convenio = key[2].toString().trimmed();
    // Trimmed on both sides in memory, as the payment form's columns and the configuration's may
    // be padded differently. The row is returned as read, which keeps its key usable for the
    // counters.
    for (const ConfBoleto& row : confBoletosOf(db, empresa))
        if (row.BANCO.trimmed() == banco && row.CARTEIRA.trimmed() == carteira && row.CONVENIO.trimmed() == convenio)
            return {row, {}};
    return {std::nullopt,
            u"Os boletos não foram emitidos: esta empresa não tem configuração de boleto do banco \"%1\", carteira "
            "\"%2\" e convênio \"%3\" da forma de pagamento, de cuja conta vem o nosso número. Cadastre-a em "
            "\"Configuração dos Boletos\"."_s.arg(banco, carteira, convenio)};
}

QString salesBoletosRefusal(Connection& db, int empresa, int orcamento) {
    QList<int> customers;
    // A document in several instalments repeats its customer, who is to be checked once.
    for (const WorkListRow& row : documentWorkList(db, empresa, orcamento))
        if (!customers.contains(row.CLI_CODIGO)) customers << row.CLI_CODIGO;
    return payerRefusal(db, customers);
}

namespace {

// The receivable's live boleto when it still asks what the receivable owes,
// due the same day, on the account of `conf`.
std::optional<StoredBoleto> standingBoleto(Connection& db, const ConfBoleto& conf, const WorkListRow& row) {
    // Starts from the boleto the receivable itself points to, then requires that boleto to name
    // the same receivable. An older boleto of the receivable is thus not picked up.
    const QList<StoredBoleto> found = storedBoletos(
        db,
        u"where b.id_boleto = (select ctr_idboleto from receber where emp_codigo = :emp and ctr_lcto = :lcto) "
        "and b.bol_status = :live and b.ctr_lcto = :lcto and trim(b.bol_banco) = :banco and "
        "trim(b.bol_carteira) = :carteira"_s,
        {{u"emp"_s, row.EMP_CODIGO},
         {u"lcto"_s, row.CTR_LCTO},
         {u"live"_s, LiveBoleto},
         {u"banco"_s, conf.BANCO.left(3).trimmed()},
         {u"carteira"_s, conf.CARTEIRA.left(5).trimmed()}});
    if (found.isEmpty()) return std::nullopt;
    const StoredBoleto& b = found.front();
    // A change of amount, due date or customer makes the boleto unfit, and the receivable then
    // goes through a new issue. With 100.00 on the boleto and 80.00 still owed, nothing stands.
    if (b.BOL_VALOR != row.owed() || b.BOL_VENCTO != row.CTR_VENCTO || b.BOL_CODIGO != row.CLI_CODIGO)
        return std::nullopt;
    return b;
}

}  // namespace

QList<BoletoToPrint> issueSalesBoletos(Connection& db, const SalesBoletosRequest& request) {
    QList<WorkListRow> rows = documentWorkList(db, request.empresa, request.orcamento);
    QHash<int, qint64> boletoOf;  // by receivable
    for (WorkListRow& row : rows)
        if (const std::optional<StoredBoleto> standing = standingBoleto(db, request.conf, row)) {
            boletoOf.insert(row.CTR_LCTO, standing->ID_BOLETO);
            // issueBoletos writes the rows marked "T"; "F" keeps this one from getting a second
            // boleto and a new number.
            row.CTR_ENVIAR = u"F"_s;
        }
    IssueOptions options;
    options.conf = request.conf;
    options.runMark = request.runMark;
    // Taken from the run mark rather than the clock, so a run crossing midnight has one date.
    options.today = request.runMark.date();
    options.vendas = true;
    const ResultSet messages = db.query(u"select emp_mensbol1, emp_mensbol2 from empresa where emp_empresa = :emp"_s,
                                        {{u"emp"_s, request.empresa}});
    if (!messages.rows.isEmpty()) {
        options.mensagem1 = messages.rows.front()[0].toString();
        options.mensagem2 = messages.rows.front()[1].toString();
    }
    // Adds the new boletos to the reused ones. The two sets do not overlap, as the reused rows
    // were unmarked above.
    for (const IssuedBoleto& b : issueBoletos(db, rows, options)) boletoOf.insert(b.CTR_LCTO, b.ID_BOLETO);

    QList<BoletoToPrint> boletos;
    // Walks the document's own rows, so reused and new boletos come out in instalment list order
    // and not by number. A row that was neither reused nor issued has no entry and is skipped.
    for (const WorkListRow& row : rows) {
        const std::optional<StoredBoleto> b =
            boletoOf.contains(row.CTR_LCTO) ? boletoById(db, boletoOf.value(row.CTR_LCTO)) : std::nullopt;
        if (b) boletos << storedBoletoToPrint(db, request.conf, *b);
    }
    return boletos;
}

// Keyed by receivable. The number is asked of the engine, since the printed form can differ from
// the stored one.
QHash<int, QString> printedNossoNumeros(BoletoEngines& engines, const QList<BoletoToPrint>& boletos) {
    QHash<int, QString> printed;
    for (const BoletoToPrint& print : boletos) printed.insert(print.boleto.CTR_LCTO, engines.printedNossoNumero(print));
    return printed;
}

void markSalesBoletosPrinted(Connection& db, const QList<BoletoToPrint>& boletos) {
    QList<qint64> ids;
    for (const BoletoToPrint& print : boletos) ids << print.boleto.ID_BOLETO;
    markBoletosSent(db, ids, shopNow());
}

// Marking follows printing: if the print fails or is cancelled, the boletos stay issued but
// unsent, and a later call can find them through standingBoleto and print the same numbers. A
// cancelled print answers an empty text, just as success does.
QString printSalesBoletos(Connection& db, BoletoEngines& engines, const SalesBoletosRequest& request) {
    try {
        const QList<BoletoToPrint> boletos = issueSalesBoletos(db, request);
        engines.printTogether(boletos);
        markSalesBoletosPrinted(db, boletos);
    } catch (const LBAbort&) {
        // The print dialog cancelled: nothing went out.
    } catch (const std::exception& e) {
        // The text goes to the caller instead of the exception, whichever of the three steps
        // failed. A failure while marking comes after the paper is out.
        return QString::fromUtf8(e.what());
    }
    return {};
}
