/*
 * Stores a boleto that belongs to no receivable and finds it again when the same charge is asked
 * for twice. Storing numbers the row, has the engine check the laid-out boleto and inserts it, in
 * one transaction. The lookup compares bank and carteira cut to the lengths storing used, and the
 * row it finds feeds the question put to the user.
 */
#include "boleto/screens/standaloneboleto.h"

#include "boleto/screens/boletodelivery.h"
#include "platform/db/connection.h"

using namespace Qt::StringLiterals;

BoletoToPrint storeStandAlone(Connection& db, BoletoEngines& engines, const StandAloneRequest& request) {
    TransactionGuard transaction(db);
    StoredBoleto b;
    // A Firebird generator stands outside the transaction: a refused boleto leaves a gap in the
    // ids, while its nosso número comes back with the rollback.
    b.ID_BOLETO = db.nextGeneratorValue(u"GEN_ID_BOLETO"_s);
    b.BOL_BOLETO = takeNossoNumeros(db, request.conf, 1);
    b.BOL_CODIGO = request.cliente;
    b.BOL_VALOR = request.valor;
    b.BO_DATA = request.today;
    b.BOL_VENCTO = request.vencimento;
    b.EMP_CODIGO = request.empresa;
    b.BOL_INICIO = request.runMark;
    b.BOL_INS1 = request.mensagem1;
    b.BOL_INS2 = request.mensagem2;
    b.BOL_BANCO = request.conf.BANCO.left(3);
    b.BOL_CARTEIRA = request.conf.CARTEIRA.left(5);
    b.BOL_STATUS = LiveBoleto;
    const Customer customer = customerOf(db, request.cliente).value_or(Customer());
    b.CID_NOME = customer.cidade;
    b.CID_NOMECOB = customer.cidadeCobranca;
    const BoletoToPrint print = storedBoletoToPrint(db, request.conf, b);
    // Has to come before the insert: a throw here skips the commit, so neither the row nor the
    // number stays.
    engines.check(print);
    insertBoleto(db, print.boleto);
    transaction.commit();
    return print;
}

std::optional<StoredBoleto> sameStandAlone(Connection& db, const StandAloneRequest& request) {
    // An id above 0 leaves out the old stand-alone rows of id 0; the descending order makes
    // front() the latest.
    const QList<StoredBoleto> same = storedBoletos(
        db,
        u"where b.ctr_lcto = 0 and b.id_boleto > 0 and b.bol_status = :live and b.emp_codigo = :emp and "
        "b.bol_codigo = :cli and b.bol_valor = :valor and b.bol_vencto = :vencto and trim(b.bol_banco) = :banco "
        "and trim(b.bol_carteira) = :carteira order by b.id_boleto desc"_s,
        {{u"live"_s, LiveBoleto},
         {u"emp"_s, request.empresa},
         {u"cli"_s, request.cliente},
         {u"valor"_s, currencyValue(request.valor)},
         {u"vencto"_s, request.vencimento},
         {u"banco"_s, request.conf.BANCO.left(3).trimmed()},
         {u"carteira"_s, request.conf.CARTEIRA.left(5).trimmed()}});
    if (same.isEmpty()) return std::nullopt;
    return same.front();
}

QString sameStandAloneQuestion(const StoredBoleto& stored) {
    const QString state =
        stored.BOL_ENVIO.isValid()
            ? u"impresso em "_s + stored.BOL_ENVIO.toString(u"dd/MM/yyyy hh:mm"_s)
            : u"emitido em "_s + stored.BOL_INICIO.toString(u"dd/MM/yyyy hh:mm"_s) + u" e não impresso"_s;
    return u"Este cliente já tem o boleto avulso de nosso número %1 deste valor e vencimento, %2.\n"
           "Sim: imprime o mesmo boleto. Não: emite outro boleto, com outro nosso número."_s.arg(stored.BOL_BOLETO)
               .arg(state);
}
