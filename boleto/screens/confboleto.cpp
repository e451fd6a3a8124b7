#include "boleto/screens/confboleto.h"

#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"

using namespace Qt::StringLiterals;

namespace {

const QString Columns =
    u"empresa, banco, carteira, convenio, agencia, digagencia, conta, digconta, codcedente, digitocodced, "
    "impressora, visualizar, sequencia, numarq"_s;

ConfBoleto fromRow(const QVariantList& r) {
    ConfBoleto row;
    row.EMPRESA = r[0].toInt();
    row.BANCO = r[1].toString();
    row.CARTEIRA = r[2].toString();
    row.CONVENIO = r[3].toString();
    row.AGENCIA = r[4].toString();
    row.DIGAGENCIA = r[5].toString();
    row.CONTA = r[6].toString();
    row.DIGCONTA = r[7].toString();
    row.CODCEDENTE = r[8].toString();
    row.DIGITOCODCED = r[9].toString();
    row.IMPRESSORA = r[10].toString();
    row.VISUALIZAR = r[11].toString();
    row.SEQUENCIA = r[12].toInt();
    row.NUMARQ = r[13].toInt();
    return row;
}

QList<ConfBoleto> rowsOf(const ResultSet& result) {
    QList<ConfBoleto> rows;
    for (const QVariantList& r : result.rows) rows.append(fromRow(r));
    return rows;
}

const QString RowKey = u"empresa = :emp and banco = :banco and carteira = :carteira and convenio = :convenio"_s;

Params rowKey(const ConfBoleto& row) {
    return {
        {u"emp"_s, row.EMPRESA}, {u"banco"_s, row.BANCO}, {u"carteira"_s, row.CARTEIRA}, {u"convenio"_s, row.CONVENIO}};
}

}  // namespace

QString ConfBoleto::chave() const { return BANCO + u" - "_s + CARTEIRA; }

QList<ConfBoleto> confBoletosOf(Connection& db, int empresa) {
    return rowsOf(
        db.query(u"select "_s + Columns + u" from confboleto where empresa = :emp order by banco, carteira, convenio"_s,
                 {{u"emp"_s, empresa}}));
}

std::optional<ConfBoleto> confBoletoOfBoleto(Connection& db, int empresa, const QString& banco,
                                             const QString& carteira) {
    // BOL_BANCO and BOL_CARTEIRA are CHAR columns: compared trimmed.
    const QList<ConfBoleto> rows =
        rowsOf(db.query(u"select "_s + Columns +
                            u" from confboleto where empresa = :emp and trim(banco) = :banco and "
                            "trim(carteira) = :carteira order by convenio"_s,
                        {{u"emp"_s, empresa}, {u"banco"_s, banco.trimmed()}, {u"carteira"_s, carteira.trimmed()}}));
    if (rows.isEmpty()) return std::nullopt;
    return rows.front();
}

int advanceFileNumber(Connection& db, const ConfBoleto& row) {
    const ResultSet result =
        db.query(u"update confboleto set numarq = coalesce(numarq, 0) + 1 where "_s + RowKey + u" returning numarq"_s,
                 rowKey(row));
    if (result.rows.isEmpty() || result.rows.front().isEmpty() || result.rows.front().front().isNull())
        throw DatabaseError(u"Configuração de boleto não encontrada."_s);
    return result.rows.front().front().toInt();
}
