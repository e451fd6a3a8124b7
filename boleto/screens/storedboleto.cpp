/*
 * Reads and writes BOLETO rows and gathers the payee's and payer's data that go with them. Boletos
 * are read through one select and one row mapper; the lookups by run and by id just add their
 * where clause. The payer comes from a single customer query, and its document and address are
 * then worked out in memory, the refusal text from that same address. Nothing here opens a
 * transaction, so a caller whose writes must stand or fall together brings its own.
 */
#include "boleto/screens/storedboleto.h"

#include "boleto/screens/boletodelivery.h"
#include "platform/db/connection.h"
#include "platform/text/cep.h"

using namespace Qt::StringLiterals;

namespace {

// storedBoletoOf reads these by position, 0 to 22. A column put in the middle shifts the ones
// after it, so add new ones at the end or renumber both together.
const QString StoredBoletoColumns =
    u"b.id_boleto, b.bol_boleto, b.bol_codigo, b.bol_valor, b.bo_data, b.bol_vencto, b.emp_codigo, b.cid_nome, "
    "b.cid_nomecob, b.bol_inicio, b.bol_ins1, b.bol_ins2, b.bol_moradia, b.bol_banco, b.bol_carteira, b.bol_ndoc, "
    "b.bol_status, b.ctr_lcto, b.bol_envio, b.bol_arquivo, b.bol_baixa, b.bol_baixaarq, c.cli_nome"_s;

// A null column becomes 0, an empty text or an invalid date, so a null CTR_LCTO reads as a
// stand-alone boleto.
StoredBoleto storedBoletoOf(const QVariantList& r) {
    StoredBoleto b;
    b.ID_BOLETO = r[0].toLongLong();
    b.BOL_BOLETO = r[1].toInt();
    b.BOL_CODIGO = r[2].toInt();
    b.BOL_VALOR = r[3].value<Currency>();
    b.BO_DATA = r[4].toDate();
    b.BOL_VENCTO = r[5].toDate();
    b.EMP_CODIGO = r[6].toInt();
    b.CID_NOME = r[7].toString();
    b.CID_NOMECOB = r[8].toString();
    b.BOL_INICIO = r[9].toDateTime();
    b.BOL_INS1 = r[10].toString();
    b.BOL_INS2 = r[11].toString();
    b.BOL_MORADIA = r[12].value<Currency>();
    b.BOL_BANCO = r[13].toString();
    b.BOL_CARTEIRA = r[14].toString();
    b.BOL_NDOC = r[15].toString();
    // Trimmed, as are the two file names below: live(), atTheBank() and writeOffPending() test for
    // an empty text, which padding blanks would defeat.
    b.BOL_STATUS = r[16].toString().trimmed();
    b.CTR_LCTO = r[17].toInt();
    b.BOL_ENVIO = r[18].toDateTime();
    b.BOL_ARQUIVO = r[19].toString().trimmed();
    b.BOL_BAIXA = r[20].toDateTime();
    b.BOL_BAIXAARQ = r[21].toString().trimmed();
    b.CLI_NOME = r[22].toString();
    return b;
}

}  // namespace

bool StoredBoleto::live() const { return BOL_STATUS.isEmpty() || BOL_STATUS == LiveBoleto; }

// The clause is appended as it stands and may use the aliases b and c; values belong in `params`.
// The left join keeps a boleto whose customer is not found, with an empty CLI_NOME.
QList<StoredBoleto> storedBoletos(Connection& db, const QString& whereAndOrder, const QVariantMap& params) {
    QList<StoredBoleto> list;
    for (const QVariantList& row :
         db.query(u"select "_s + StoredBoletoColumns +
                      u" from boleto b left join cliente c on c.cli_codigo = b.bol_codigo "_s + whereAndOrder,
                  params)
             .rows)
        list.append(storedBoletoOf(row));
    return list;
}

// The status written is the live one whatever BOL_STATUS holds, and the sending and write-off
// columns are left out of the insert. Cities, bank, carteira and document number are cut here,
// while the two messages go in whole. An empty BOL_NDOC is stored as null.
void insertBoleto(Connection& db, const StoredBoleto& b) {
    db.execute(
        u"insert into boleto (id_boleto, bol_boleto, bol_codigo, bol_valor, bo_data, bol_vencto, bol_status, "
        "bol_desconto, emp_codigo, ctr_lcto, cid_nome, cid_nomecob, bol_inicio, bol_ins1, bol_ins2, "
        "bol_moradia, bol_banco, bol_carteira, bol_ndoc) values (:id, :numero, :cli, :valor, :hoje, :vencto, :live, "
        ":desconto, :emp, :lcto, :cid, :cidcob, :inicio, :ins1, :ins2, :mora, :banco, :carteira, :ndoc)"_s,
        {{u"id"_s, b.ID_BOLETO},
         {u"numero"_s, b.BOL_BOLETO},
         {u"cli"_s, b.BOL_CODIGO},
         {u"valor"_s, currencyValue(b.BOL_VALOR)},
         {u"hoje"_s, b.BO_DATA},
         {u"vencto"_s, b.BOL_VENCTO},
         {u"live"_s, LiveBoleto},
         {u"desconto"_s, currencyValue(b.BOL_DESCONTO)},
         {u"emp"_s, b.EMP_CODIGO},
         {u"lcto"_s, b.CTR_LCTO},
         {u"cid"_s, b.CID_NOME.left(40)},
         {u"cidcob"_s, b.CID_NOMECOB.left(40)},
         {u"inicio"_s, b.BOL_INICIO},
         {u"ins1"_s, b.BOL_INS1},
         {u"ins2"_s, b.BOL_INS2},
         {u"mora"_s, currencyValue(b.BOL_MORADIA)},
         {u"banco"_s, b.BOL_BANCO.left(3)},
         {u"carteira"_s, b.BOL_CARTEIRA.left(5)},
         {u"ndoc"_s, b.BOL_NDOC.isEmpty() ? QVariant() : QVariant(b.BOL_NDOC.left(10))}});
}

// The mark is compared for equality, so the caller needs the very value the run was stored with;
// two runs of one mark would come back as one.
QList<StoredBoleto> boletosOfRun(Connection& db, const QDateTime& runMark) {
    return storedBoletos(db, u"where b.bol_inicio = :inicio order by b.id_boleto"_s, {{u"inicio"_s, runMark}});
}

std::optional<StoredBoleto> boletoById(Connection& db, qint64 id) {
    const QList<StoredBoleto> list = storedBoletos(db, u"where b.id_boleto = :id"_s, {{u"id"_s, id}});
    if (list.isEmpty()) return std::nullopt;
    return list.front();
}

// Runs one statement per id and adds up the rows changed: three ids, one of which no longer meets
// the update's own condition, give 2. `params` is a copy, so the id put in it never reaches the
// caller's map. No ids give 0.
qint64 updateEachBoleto(Connection& db, const QList<qint64>& ids, const QString& update, QVariantMap params) {
    qint64 changed = 0;
    for (const qint64 id : ids) {
        params.insert(u"id"_s, id);
        changed += db.execute(update, params);
    }
    return changed;
}

std::optional<Payee> payeeOf(Connection& db, int empresa) {
    const ResultSet r =
        db.query(u"select emp_descricao, emp_cgc from empresa where emp_empresa = :emp"_s, {{u"emp"_s, empresa}});
    if (r.rows.isEmpty()) return std::nullopt;
    return Payee{r.rows.front()[0].toString(), r.rows.front()[1].toString()};
}

std::optional<Customer> customerOf(Connection& db, int code) {
    // CIDADE is joined twice, `cob` by the billing city and `cid` by the customer's own; left
    // joins keep a customer that has neither. The billing name comes first, at 13.
    const ResultSet r = db.query(
        u"select c.cli_codigo, c.cli_nome, c.cli_cpf, c.cli_cgc, c.cli_endereco, c.cli_endnumero, c.cli_bairro, "
        "c.cli_cep, c.cli_estado, c.cli_codend, c.cli_cobbairro, c.cli_cobcep, c.cli_codestado, cob.cid_nome, "
        "cid.cid_nome from cliente c left join cidade cob on cob.cid_codigo = c.cli_cobcid "
        "left join cidade cid on cid.cid_codigo = c.cid_codigo where c.cli_codigo = :cli"_s,
        {{u"cli"_s, code}});
    if (r.rows.isEmpty()) return std::nullopt;
    const QVariantList& v = r.rows.front();
    Customer c;
    c.CLI_CODIGO = v[0].toInt();
    c.CLI_NOME = v[1].toString();
    c.CLI_CPF = v[2].toString();
    c.CLI_CGC = v[3].toString();
    c.CLI_ENDERECO = v[4].toString();
    c.CLI_ENDNUMERO = v[5].toString();
    c.CLI_BAIRRO = v[6].toString();
    c.CLI_CEP = v[7].toString();
    c.CLI_ESTADO = v[8].toString();
    c.CLI_CODEND = v[9].toString();
    c.CLI_COBBAIRRO = v[10].toString();
    c.CLI_COBCEP = v[11].toString();
    c.CLI_CODESTADO = v[12].toString();
    c.cidadeCobranca = v[13].toString();
    c.cidade = v[14].toString();
    return c;
}

QString TiraMascara(const QString& text) {
    QString result = text;
    result.remove(u'.').remove(u'-').remove(u'/').remove(u'\\');
    return result;
}

// Counts characters left after the mask, not digits: "11.222.333/0001-81" leaves 14 and is a CNPJ,
// while a bare mask "  .   .   /    -  " leaves 10 blanks and falls to the CPF, which may itself
// be empty.
PayerDocument payerDocument(const Customer& customer) {
    if (TiraMascara(customer.CLI_CGC.trimmed()).size() >= 12) return {TiraMascara(customer.CLI_CGC.trimmed()), true};
    return {TiraMascara(customer.CLI_CPF.trimmed()), false};
}

PayerAddress payerAddress(const Customer& customer) {
    PayerAddress a;
    // The billing street alone decides, and blanks do not count as one. The two addresses are
    // never mixed: with a billing street, a missing billing CEP stays missing although the
    // customer's own is filled.
    if (customer.CLI_CODEND.trimmed().isEmpty()) {
        a.logradouro = customer.CLI_ENDERECO.trimmed();
        a.numero = customer.CLI_ENDNUMERO.trimmed();
        a.rua = a.numero.isEmpty() ? a.logradouro : a.logradouro + u", "_s + a.numero;
        a.bairro = customer.CLI_BAIRRO;
        a.cep = bankCep(customer.CLI_CEP);
        a.cidade = customer.cidade;
        a.estado = customer.CLI_ESTADO.left(2);
    } else {
        // The billing street is one text, so `numero` stays empty; the other branch joins "RUA A"
        // and "12" into "RUA A, 12".
        a.logradouro = a.rua = customer.CLI_CODEND.trimmed();
        a.bairro = customer.CLI_COBBAIRRO;
        a.cep = bankCep(customer.CLI_COBCEP);
        a.cidade = customer.cidadeCobranca;
        a.estado = customer.CLI_CODESTADO.left(2);
    }
    return a;
}

QString missingUfMessage(const QStringList& payers) {
    QStringList names;
    // Trimmed before the duplicates go, or a name with trailing blanks would be told twice.
    for (const QString& payer : payers) names << payer.trimmed();
    names.removeDuplicates();
    return u"Sem UF no endereço de %1: o banco recusa boleto sem a UF do pagador. "
           "Escolha a cidade no cadastro do cliente."_s.arg(names.join(u", "_s));
}

// Asks the database once per code and skips a code with no customer. A payer lacking both CEP and
// UF is named in both messages, the CEP one on the first line.
QString payerRefusal(Connection& db, const QList<int>& customers) {
    QStringList withoutCep, withoutUf;
    for (int code : customers) {
        const std::optional<Customer> customer = customerOf(db, code);
        if (!customer) continue;
        const PayerAddress address = payerAddress(*customer);
        if (address.cep.isEmpty()) withoutCep << customer->CLI_NOME;
        if (address.estado.trimmed().isEmpty()) withoutUf << customer->CLI_NOME;
    }
    QStringList refusals;
    if (!withoutCep.isEmpty()) refusals << missingCepMessage(withoutCep);
    if (!withoutUf.isEmpty()) refusals << missingUfMessage(withoutUf);
    return refusals.join(u'\n');
}
