/*
 * Reads the boleto configuration rows and moves their two counters. A row is found by company,
 * bank, portfolio and agreement, and the counters are changed in the database by one update that
 * also returns the new value, so the number in a ConfBoleto already in memory is not what the next
 * one is computed from. The check before storing keeps the nosso número counter from falling
 * behind the boletos issued.
 */
#include "boleto/screens/confboleto.h"

#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// fromRow reads these by position: a column added or moved here needs the same change there.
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

// A column left empty reads as an empty text (fromRow).
const QString RowKey =
    u"empresa = :emp and coalesce(banco, '') = :banco and coalesce(carteira, '') = :carteira and "
    "coalesce(convenio, '') = :convenio"_s;

// The values are bound untrimmed, so they must be the texts as read from the row; a trimmed copy
// may match nothing.
Params rowKey(const ConfBoleto& row) {
    return {
        {u"emp"_s, row.EMPRESA}, {u"banco"_s, row.BANCO}, {u"carteira"_s, row.CARTEIRA}, {u"convenio"_s, row.CONVENIO}};
}

}  // namespace

QString ConfBoleto::chave() const { return BANCO + u" - "_s + CARTEIRA; }

namespace {

bool sicoob(const ConfBoleto& row) { return row.BANCO.trimmed() == u"756"_s; }

// True for an empty text as well, which is why confBoletoRefusal tests for empty first.
bool digitsOnly(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Updates the row by its key and answers the column `returning` gives back.
int updateReturning(Connection& db, const ConfBoleto& row, const QString& set, const QString& returning,
                    Params params = {}) {
    // The key's names, emp, banco, carteira and convenio, are taken; a caller's own parameter
    // needs another name, as :n has.
    params.insert(rowKey(row));
    const ResultSet result =
        db.query(u"update confboleto set "_s + set + u" where "_s + RowKey + u" returning "_s + returning, params);
    // No row matched the key, or the column came back null. Throwing keeps a made-up 0 from being
    // used as a number.
    if (result.rows.isEmpty() || result.rows.front().isEmpty() || result.rows.front().front().isNull())
        throw DatabaseError(u"Configuração de boleto não encontrada."_s);
    return result.rows.front().front().toInt();
}

}  // namespace

QString ConfBoleto::codigoCedente() const {
    // A code "12345" with "6" in the digit field gives "123456". For other banks the digit is left
    // out.
    if (sicoob(*this)) return CODCEDENTE.trimmed() + DIGITOCODCED.trimmed();
    return CODCEDENTE.trimmed();
}

QString ConfBoleto::modalidade() const {
    if (sicoob(*this)) return u"01"_s;
    // Characters 4 and 5 of the carteira: "17-19" gives "19", while "17" is too short and gives an
    // empty text.
    return CARTEIRA.mid(3, 2).trimmed();
}

QString confBoletoRefusal(Connection& db, const ConfBoleto& row) {
    if (sicoob(row)) {
        const QString codigo = row.codigoCedente();
        // The length is that of code and digit together, so a code of 7 digits with its digit
        // apart makes 8 and is refused.
        if (codigo.isEmpty() || codigo.size() > 7 || !digitsOnly(codigo))
            return u"O código do cedente do SICOOB com o seu dígito (\"D\") tem de 1 a 7 números: \"%1\". "
                   "Informe o código sem o dígito em \"Cod. Cedente\" e o dígito em \"D\"."_s.arg(codigo);
    }
    const int last = lastNossoNumeroIssued(db, row);
    // Equal is accepted, because the counter holds the last number used: with 120 as the highest
    // issued, 119 is refused and 120 lets the next boleto be 121.
    if (row.SEQUENCIA < last)
        return u"O Nosso Número não pode ficar abaixo do último já emitido nesta conta, %1: "
               "o banco recusa um nosso número repetido."_s.arg(last);
    return {};
}

// The agreement is not part of the condition, so rows that differ just in CONVENIO see the same
// highest number. Bank and carteira are cut to the widths the boleto table keeps.
int lastNossoNumeroIssued(Connection& db, const ConfBoleto& row) {
    return db
        .value(u"select coalesce(max(bol_boleto), 0) from boleto where emp_codigo = :emp and "
               "trim(bol_banco) = :banco and trim(bol_carteira) = :carteira"_s,
               {{u"emp"_s, row.EMPRESA},
                {u"banco"_s, row.BANCO.left(3).trimmed()},
                {u"carteira"_s, row.CARTEIRA.left(5).trimmed()}})
        .toInt();
}

// The update reserves the block and the subtraction finds its start: from 120 with a count of 5
// the counter becomes 125, and 125 - 5 + 1 = 121, so the caller owns 121 to 125. An empty counter
// starts at 0.
int takeNossoNumeros(Connection& db, const ConfBoleto& row, int count) {
    return updateReturning(db, row, u"sequencia = coalesce(sequencia, 0) + :n"_s, u"sequencia"_s,
                           {{u"n"_s, count}}) -
           count + 1;
}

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
    // Several agreements may share the bank and carteira; the first in CONVENIO order is taken.
    return rows.front();
}

// An empty NUMARQ counts as 0, so the first file is number 1. The number stays used once
// committed, whatever becomes of the file.
int advanceFileNumber(Connection& db, const ConfBoleto& row) {
    return updateReturning(db, row, u"numarq = coalesce(numarq, 0) + 1"_s, u"numarq"_s);
}
