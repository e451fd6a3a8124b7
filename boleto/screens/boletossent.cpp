#include "boleto/screens/boletossent.h"

#include "boleto/screens/boletodelivery.h"
#include "boleto/screens/boletonumbering.h"
#include "platform/db/connection.h"

using namespace Qt::StringLiterals;

QList<SentBoleto> boletosSent(Connection& db, const QDate& de, const QDate& ate) {
    const ResultSet result = db.query(
        u"select b.id_boleto, b.bol_boleto, b.bol_codigo, b.bol_valor, b.bo_data, b.bol_vencto, b.emp_codigo, "
        "b.bol_inicio, b.bol_banco, b.bol_carteira, c.cli_nome, b.bol_status from boleto b "
        "left join cliente c on c.cli_codigo = b.bol_codigo where b.bo_data between :data1 and :data2 "
        "order by b.bol_inicio, c.cli_nome"_s,
        {{u"data1"_s, de}, {u"data2"_s, ate}});
    QList<SentBoleto> list;
    list.reserve(result.rows.size());
    for (const QVariantList& r : result.rows) {
        SentBoleto s;
        s.boleto.ID_BOLETO = r[0].toLongLong();
        s.boleto.BOL_BOLETO = r[1].toInt();
        s.boleto.BOL_CODIGO = r[2].toInt();
        s.boleto.BOL_VALOR = r[3].value<Currency>();
        s.boleto.BO_DATA = r[4].toDate();
        s.boleto.BOL_VENCTO = r[5].toDate();
        s.boleto.EMP_CODIGO = r[6].toInt();
        s.boleto.BOL_INICIO = r[7].toDateTime();
        s.boleto.BOL_BANCO = r[8].toString();
        s.boleto.BOL_CARTEIRA = r[9].toString();
        s.CLI_NOME = r[10].toString();
        s.boleto.BOL_STATUS = r[11].toString().trimmed();
        list.append(std::move(s));
    }
    return list;
}

QString sentBoletoRefusal(const StoredBoleto& boleto) {
    if (boleto.ID_BOLETO <= 0) return u"Boleto avulso: não pode ser excluído nem emitido por esta tela."_s;
    return {};
}

QString reissueRefusal(const StoredBoleto& boleto) {
    if (const QString refusal = sentBoletoRefusal(boleto); !refusal.isEmpty()) return refusal;
    if (boleto.BOL_STATUS == ReplacedBoleto)
        return u"Boleto %1 substituído por outro emitido depois: não pode ser emitido de novo."_s.arg(boleto.ID_BOLETO);
    return {};
}

void deleteSentBoleto(Connection& db, const StoredBoleto& boleto) {
    db.execute(u"delete from boleto where id_boleto = :id"_s, {{u"id"_s, boleto.ID_BOLETO}});
}

std::optional<BoletoToPrint> reissue(Connection& db, const StoredBoleto& listed) {
    const std::optional<StoredBoleto> boleto = boletoById(db, listed.ID_BOLETO);
    if (!boleto) return std::nullopt;
    const std::optional<ConfBoleto> conf =
        confBoletoOfBoleto(db, boleto->EMP_CODIGO, boleto->BOL_BANCO, boleto->BOL_CARTEIRA);
    if (!conf) return std::nullopt;
    BoletoToPrint print;
    print.conf = *conf;
    print.payee = payeeOf(db, boleto->EMP_CODIGO).value_or(Payee());
    print.boleto = *boleto;
    print.customer = customerOf(db, boleto->BOL_CODIGO).value_or(Customer());
    print.address = payerAddress(print.customer, *boleto);
    print.carteira = conf->CARTEIRA.trimmed();
    print.nossoNumero = nossoNumeroDoBoleto(conf->BANCO, boleto->BOL_BOLETO);
    print.jurosAoDia = boleto->BOL_MORADIA;
    print.mensagem1 = boleto->BOL_INS1;
    print.mensagem2 = boleto->BOL_INS2;
    print.seuNumero = QString::number(boleto->BOL_BOLETO).rightJustified(9, u'0');
    print.numeroDocumento = boleto->BOL_NDOC;
    return print;
}
