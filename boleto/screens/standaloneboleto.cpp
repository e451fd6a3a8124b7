#include "boleto/screens/standaloneboleto.h"

#include "boleto/screens/boletodelivery.h"
#include "platform/db/connection.h"

using namespace Qt::StringLiterals;

BoletoToPrint newStandAlone(Connection& db, const StandAloneRequest& request) {
    StoredBoleto b;
    b.ID_BOLETO = db.nextGeneratorValue(u"GEN_ID_BOLETO"_s);
    b.BOL_BOLETO = int(b.ID_BOLETO);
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
    return storedBoletoToPrint(db, request.conf, b);
}

void recordStandAlone(Connection& db, const BoletoToPrint& print) {
    const StoredBoleto& b = print.boleto;
    db.execute(
        u"insert into boleto (id_boleto, bol_boleto, bol_codigo, bol_valor, bo_data, bol_desconto, bol_vencto, "
        "emp_codigo, ctr_lcto, bol_inicio, bol_status, bol_ins1, bol_ins2, bol_banco, bol_carteira, cid_nome, "
        "cid_nomecob) values (:id, :numero, :cli, :valor, :hoje, 0, :vencto, :emp, 0, :inicio, :status, :ins1, "
        ":ins2, :banco, :carteira, :cid, :cidcob)"_s,
        {{u"id"_s, b.ID_BOLETO},
         {u"numero"_s, b.BOL_BOLETO},
         {u"cli"_s, b.BOL_CODIGO},
         {u"valor"_s, currencyValue(b.BOL_VALOR)},
         {u"hoje"_s, b.BO_DATA},
         {u"vencto"_s, b.BOL_VENCTO},
         {u"emp"_s, b.EMP_CODIGO},
         {u"inicio"_s, b.BOL_INICIO},
         {u"status"_s, b.BOL_STATUS},
         {u"ins1"_s, b.BOL_INS1},
         {u"ins2"_s, b.BOL_INS2},
         {u"banco"_s, b.BOL_BANCO},
         {u"carteira"_s, b.BOL_CARTEIRA},
         {u"cid"_s, b.CID_NOME.left(40)},
         {u"cidcob"_s, b.CID_NOMECOB.left(40)}});
}

std::optional<StoredBoleto> sameStandAlone(Connection& db, const StandAloneRequest& request) {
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
    const QString state = stored.BOL_ENVIO.isValid() ? u"impresso em "_s +
                                                           stored.BOL_ENVIO.toString(u"dd/MM/yyyy hh:mm"_s)
                                                     : u"emitido em "_s +
                                                           stored.BOL_INICIO.toString(u"dd/MM/yyyy hh:mm"_s) +
                                                           u" e não impresso"_s;
    return u"Este cliente já tem o boleto avulso %1 deste valor e vencimento, %2.\n"
           "Sim: imprime o mesmo boleto. Não: emite outro boleto, com outro nosso número."_s.arg(stored.ID_BOLETO)
        .arg(state);
}
