/*
 * Confirms a transfer through a series of updates to its orcamento row and reopens one by setting
 * orc_pedido back to 0. Both read the row "with lock", which holds off other writers until the
 * transaction ends, and both keep their work only by reaching commit. Confirming also records an
 * owed file in arquivo_transf; transferFileWritten removes that row and transfersWithoutFile lists
 * the ones left for a terminal. The stock callbacks run before the commit and must work on the
 * same connection to share its fate.
 */
#include "purchasing/transferconfirm.h"

#include "platform/clock/shopclock.h"
#include "platform/db/connection.h"
#include "platform/db/sqlvalue.h"
#include "platform/db/valueconversion.h"

#include <QDateTime>

#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

Params transferKey(int company, int number) { return {{u"emp"_s, company}, {u"orca"_s, number}}; }

// Reads the header row by position, so the first two columns of a select that feeds it must keep
// their places. Even with trgEstoque "N", a type "A" or a second column other than 0 leaves the
// stock alone.
bool movesStock(const QString& trgEstoque, const QVariantList& header) {
    return trgEstoque == u"N" && toText(header[0]) != u"A" && toInt64(header[1]) == 0;
}

// Only "1" and "2" are kept; any other text, empty included, becomes "2".
QString freightBy(const QString& current) { return current == u"1" || current == u"2" ? current : u"2"_s; }

void writeHeader(Connection& db, const Params& key, const TransferHeaderFields& fields) {
    Params values = key;
    values.insert(u"cli"_s, fields.cliente);
    values.insert(u"nome"_s, fields.nome);
    // With a valid date, a null QTime gives midnight.
    values.insert(u"data"_s, QDateTime(fields.data, QTime()));
    values.insert(u"fun"_s, fields.vendedor);
    values.insert(u"obs"_s, fields.observacoes);
    values.insert(u"ende"_s, fields.endereco);
    values.insert(u"bairro"_s, fields.bairro);
    values.insert(u"cid"_s, fields.cidade);
    values.insert(u"fone"_s, fields.telefone);
    db.execute(
        u"update orcamento set cli_codigo = :cli, orc_nome = :nome, orc_data = :data, fun_codigo = :fun, "
        "orc_pedobs = :obs, orc_endereco = :ende, orc_bairro = :bairro, cid_codigo = :cid, "
        "orc_telefone = :fone where emp_codigo = :emp and orc_numero = :orca"_s,
        values);
}

}  // namespace

ConfirmOutcome confirmTransfer(Connection& db, const TransferConfirmation& request,
                               const std::function<void()>& writeOffStock) {
    ConfirmOutcome outcome;
    const Params key = transferKey(request.company, request.number);
    TransactionGuard transaction(db);
    // Written before the select below, so that the client checked and the address looked up are
    // those of the recipient on the screen, not of the one stored earlier.
    if (request.header) writeHeader(db, key, *request.header);
    const ResultSet header = db.query(
        u"select orc_tipo, ord_numero, onf_transp, onf_fretepor, cli_codigo, onf_total from orcamento "
        "where emp_codigo = :emp and orc_numero = :orca with lock"_s,
        key);
    if (header.rows.isEmpty()) throw std::runtime_error("Documento não encontrado!");
    const QVariantList& h = header.rows[0];
    // The left join keeps a client without a city. A blank state falls back on the city's, and a
    // blank cli_cgc on cli_cpf. The columns are used by position further down.
    const ResultSet client = db.query(
        u"select c.cli_endereco, c.cli_bairro, c.cid_codigo, c.cli_telefone, c.cli_endnumero, "
        "coalesce(nullif(trim(c.cli_estado), ''), cd.cid_estado), c.cli_cep, "
        "coalesce(nullif(trim(c.cli_cgc), ''), c.cli_cpf), c.cli_inscrest from cliente c "
        "left join cidade cd on cd.cid_codigo = c.cid_codigo where c.cli_codigo = :cli"_s,
        {{u"cli"_s, h[4]}});
    if (h[4].isNull() || client.rows.isEmpty()) outcome.refusals << u"Cliente Inválido!"_s;
    // A form of -1 counts as none chosen, the same as an empty optional.
    const bool hasForm = request.paymentForm && *request.paymentForm != -1;
    if (!hasForm) outcome.refusals << u"Falta forma de pagamento!"_s;
    // Both checks have run by now, so a document failing both gets both messages. Returning
    // without a commit also gives up the header fields written above.
    if (!outcome.confirmed()) return outcome;

    Params values = key;
    // Trimming only decides whether the carrier is blank, in which case the company's own is
    // taken; otherwise the text is stored as it was read.
    const QString carrier = toText(h[2]).trimmed();
    values.insert(u"transp"_s, carrier.isEmpty() ? toText(db.value(u"select transportador from empresa "
                                                                   "where emp_empresa = :emp"_s,
                                                                   {{u"emp"_s, request.company}}))
                                                 : toText(h[2]));
    values.insert(u"frete"_s, freightBy(toText(h[3])));
    values.insert(u"hoje"_s, QDateTime(shopToday(), QTime()));
    // A generator does not go back on rollback, so the number is drawn only after the refusals. A
    // failure later on leaves a gap in the numbering.
    outcome.orderNumber = int(db.nextGeneratorValue(u"pedido_id"_s));
    values.insert(u"pedido"_s, outcome.orderNumber);
    values.insert(u"forma"_s, *request.paymentForm);
    db.execute(
        u"update orcamento set onf_transp = :transp, onf_fretepor = :frete, orc_dtpedido = :hoje, "
        "orc_pedido = :pedido, orc_comissao = 0, orc_formapg = :forma "
        "where emp_codigo = :emp and orc_numero = :orca"_s,
        values);
    const QVariantList& c = client.rows[0];
    // A first confirmation replaces the address fields, even those writeHeader has just stored,
    // with the client's registered ones.
    if (!request.reopened) {
        Params address = key;
        address.insert(u"ende"_s, c[0]);
        address.insert(u"bairro"_s, c[1]);
        address.insert(u"cid"_s, c[2]);
        address.insert(u"fone"_s, c[3]);
        address.insert(u"numero"_s, c[4]);
        address.insert(u"uf"_s, c[5]);
        address.insert(u"cep"_s, c[6]);
        db.execute(
            u"update orcamento set orc_endereco = :ende, orc_bairro = :bairro, cid_codigo = :cid, "
            "orc_telefone = :fone, orc_endnumero = :numero, orc_uf = :uf, onf_cep = :cep "
            "where emp_codigo = :emp and orc_numero = :orca"_s,
            address);
    }
    // The note of the transfer names its recipient as the register has it.
    Params identity = key;
    identity.insert(u"doc"_s, c[7]);
    identity.insert(u"ie"_s, c[8]);
    // Only blank fields are filled: a document number or registration already on the transfer
    // stays.
    db.execute(
        u"update orcamento set onf_clicnpj = coalesce(nullif(trim(onf_clicnpj), ''), :doc), "
        "onf_cliinscr = coalesce(nullif(trim(onf_cliinscr), ''), :ie) where emp_codigo = :emp and orc_numero = :orca"_s,
        identity);
    // The highest cax_id is the terminal's latest shift. A terminal without one leaves the cash
    // fields unchanged, and the confirmation goes on.
    const ResultSet shift = db.query(
        u"select first 1 cax_codigo, cax_data, cax_terminal, cax_turno from caixa where cax_terminal = :term "
        "order by cax_id desc"_s,
        {{u"term"_s, request.terminal}});
    if (!shift.rows.isEmpty()) {
        const QVariantList& s = shift.rows[0];
        Params cash = key;
        cash.insert(u"cod"_s, s[0]);
        cash.insert(u"data"_s, s[1]);
        cash.insert(u"term"_s, s[2]);
        cash.insert(u"turno"_s, s[3]);
        db.execute(
            u"update orcamento set orc_caixa = :cod, cax_codigo = :cod, cax_data = :data, "
            "cax_terminal = :term, cax_turno = :turno where emp_codigo = :emp and orc_numero = :orca"_s,
            cash);
    }
    // A document confirmed again may still have its earlier payment row; clearing first leaves
    // exactly one, with opg_ordem 1.
    db.execute(u"delete from orcapg where emp_codigo = :emp and orc_numero = :orca"_s, key);
    Params payment = key;
    payment.insert(u"forma"_s, *request.paymentForm);
    // The single row carries the whole onf_total, as both opg_valor and opg_real.
    payment.insert(u"valor"_s, currencyValue(toCurrency(h[5])));
    payment.insert(u"descr"_s, toText(db.value(u"select fpg_descricao from formapg where fpg_codigo = :forma"_s,
                                               {{u"forma"_s, *request.paymentForm}}))
                                   .left(20));
    db.execute(
        u"insert into orcapg (emp_codigo, orc_numero, fpg_codigo, opg_ordem, opg_valor, opg_real, "
        "opg_descricao) values (:emp, :orca, :forma, 1, :valor, :valor, :descr)"_s,
        payment);
    // An exception thrown by the callback leaves before the commit, so the number and the payment
    // row are undone with it.
    if (movesStock(request.trgEstoque, h)) writeOffStock();
    // Its file is owed until written.
    Params pending = key;
    pending.insert(u"term"_s, request.terminal);
    // Matching on the key keeps one row per document; a later confirmation on another terminal
    // moves the debt to that terminal.
    db.execute(
        u"update or insert into arquivo_transf (emp_codigo, orc_numero, atr_terminal) values (:emp, :orca, :term) "
        "matching (emp_codigo, orc_numero)"_s,
        pending);
    transaction.commit();
    return outcome;
}

bool reopenTransfer(Connection& db, int company, int number, const QString& trgEstoque,
                    const std::function<void()>& giveBackStock) {
    const Params key = transferKey(company, number);
    TransactionGuard transaction(db);
    const ResultSet header = db.query(
        u"select orc_tipo, 0, orc_pedido from orcamento "
        "where emp_codigo = :emp and orc_numero = :orca with lock"_s,
        key);
    // A missing document is answered with false here, where confirmTransfer throws. One already
    // open stops here too, so its stock is not given back twice.
    if (header.rows.isEmpty() || toInt64(header.rows[0][2]) == 0) return false;
    if (movesStock(trgEstoque, header.rows[0])) giveBackStock();
    db.execute(u"update orcamento set orc_pedido = 0 where emp_codigo = :emp and orc_numero = :orca"_s, key);
    transferFileWritten(db, company, number);  // an open document has no file to owe
    transaction.commit();
    return true;
}

// Opens no transaction of its own, so within reopenTransfer the delete stands or falls with the
// rest. Deleting a row that is not there is no error.
void transferFileWritten(Connection& db, int company, int number) {
    db.execute(u"delete from arquivo_transf where emp_codigo = :emp and orc_numero = :orca"_s,
               transferKey(company, number));
}

QList<std::pair<int, int>> transfersWithoutFile(Connection& db, int terminal) {
    QList<std::pair<int, int>> owed;
    // The inner join drops rows whose document is gone, and the conditions drop open and cancelled
    // ones. Nothing is deleted here, so those rows stay in the table.
    for (const QVariantList& row :
         db.query(u"select a.emp_codigo, a.orc_numero from arquivo_transf a join orcamento o "
                  "on o.emp_codigo = a.emp_codigo and o.orc_numero = a.orc_numero "
                  "where a.atr_terminal = :term and o.orc_pedido > 0 and o.orc_datacancel is null "
                  "order by a.emp_codigo, a.orc_numero"_s,
                  {{u"term"_s, terminal}})
             .rows)
        owed.append({int(toInt64(row[0])), int(toInt64(row[1]))});
    return owed;
}
