/*
 * Starts and drops transfer headers, finds recipients and products, and works out price,
 * commission, taxes and CFOP for an item. startTransfer and dropAbandonedHeader write, each in its
 * own transaction; the other functions query or calculate without changing anything. A lookup that
 * finds no row answers an empty optional, so test the result before using it.
 */
#include "purchasing/transferdocument.h"

#include "app/documentcreation.h"
#include "platform/db/connection.h"
#include "platform/db/sqlvalue.h"
#include "platform/db/valueconversion.h"

#include <QDateTime>

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

const Currency HundredPercent(100);

std::optional<int> firstProduct(Connection& db, const QString& sql, const QVariant& value) {
    const ResultSet rows = db.query(sql, {{u"pro"_s, value}});
    if (rows.rows.isEmpty()) return std::nullopt;
    return int(toInt64(rows.rows[0][0]));
}

// Text that is no int is searched as code 0, so letters, or a 13-digit bar code too large for an
// int, find nothing unless a product 0 is registered.
std::optional<int> productByCode(Connection& db, const QString& text) {
    bool numeric = false;
    const int code = text.toInt(&numeric);
    return firstProduct(db, u"select pro_codigo from produtos where pro_codigo = :pro"_s, numeric ? code : 0);
}

}  // namespace

// The insert leaves orc_nome out, and a blank name is what dropAbandonedHeader later looks for. An
// unknown company returns before the generator is touched, so it uses up no number.
std::optional<int> startTransfer(Connection& db, int company) {
    TransactionGuard transaction(db);
    const ResultSet empresa =
        db.query(u"select cfop, emp_modelonota from empresa where emp_empresa = :emp"_s, {{u"emp"_s, company}});
    if (empresa.rows.isEmpty()) return std::nullopt;
    const int number = int(db.nextGeneratorValue(u"orcamento_id"_s));
    Params header{{u"emp"_s, company}, {u"orca"_s, number}, {u"cfo"_s, empresa.rows[0][0]},
                  {u"modelo"_s, empresa.rows[0][1]}};
    addCreationMoment(header);
    db.execute(
        u"insert into orcamento (emp_codigo, orc_numero, orc_desconto, orc_pedido, onf_nota, cfo_codigo, orc_data, "
        "orc_hora, orc_tipo, onf_modelo) values (:emp, :orca, 0, 0, 0, :cfo, :data, :hora, 'O', :modelo)"_s,
        header);
    transaction.commit();
    return number;
}

bool dropAbandonedHeader(Connection& db, int company, int number) {
    const Params key{{u"emp"_s, company}, {u"orca"_s, number}};
    TransactionGuard transaction(db);
    // The row is read with lock so that nobody can name the header between this check and the
    // deletes.
    const ResultSet header =
        db.query(u"select orc_nome from orcamento where emp_codigo = :emp and orc_numero = :orca with lock"_s, key);
    if (header.rows.isEmpty() || !toText(header.rows[0][0]).isEmpty()) return false;
    db.execute(u"delete from itensorca where emp_codigo = :emp and orc_numero = :orca"_s, key);
    db.execute(u"delete from orcapg where emp_codigo = :emp and orc_numero = :orca"_s, key);
    db.execute(u"delete from orcamento where emp_codigo = :emp and orc_numero = :orca"_s, key);
    transaction.commit();
    return true;
}

// Spaces around the code are ignored; a number too large for an int gives -1, as letters do.
int recipientCode(const QString& typed) {
    const QString code = typed.trimmed();
    if (code.isEmpty()) return 0;
    bool numeric = false;
    const int value = code.toInt(&numeric);
    return numeric ? value : -1;
}

// The left join keeps a client without a saldocli row. The r indexes follow the column order of
// the select.
std::optional<Recipient> findRecipient(Connection& db, int code) {
    const ResultSet rows = db.query(
        u"select c.cli_codigo, c.cli_nome, c.cli_endereco, c.cli_bairro, c.cli_telefone, c.cid_codigo, "
        "c.fpg_formapg, c.cli_ip, c.cli_limite, s.saldo, c.cli_situacao, c.cli_padrao from cliente c "
        "left join saldocli s on s.cli_codigo = c.cli_codigo where c.cli_codigo = :cli"_s,
        {{u"cli"_s, code}});
    if (rows.rows.isEmpty()) return std::nullopt;
    const QVariantList& r = rows.rows[0];
    Recipient recipient;
    recipient.code = int(toInt64(r[0]));
    recipient.nome = toText(r[1]);
    recipient.endereco = toText(r[2]);
    recipient.bairro = toText(r[3]);
    recipient.telefone = toText(r[4]);
    recipient.cidade = r[5];
    recipient.formaPagamento = int(toInt64(r[6]));
    recipient.itemLimit = int(toInt64(r[7]));
    recipient.limite = toCurrency(r[8]);
    recipient.saldo = toCurrency(r[9]);
    recipient.situacao = toText(r[10]);
    recipient.padrao = toText(r[11]);
    return recipient;
}

// The first test that holds decides: a blocked client whose balance has reached the limit answers
// LowBalance. With limit 500 a balance of 500 counts; limit 0 turns that test off.
RecipientStanding recipientStanding(const Recipient& recipient) {
    if (recipient.limite > Currency() && recipient.saldo >= recipient.limite) return RecipientStanding::LowBalance;
    if (recipient.situacao == u"S") return RecipientStanding::Blocked;
    if (recipient.code == 1 || recipient.padrao == u"S") return RecipientStanding::AcceptedByDefault;
    return RecipientStanding::Accepted;
}

bool itemLimitReached(int itemLimit, int itemsInDocument) { return itemLimit > 0 && itemsInDocument >= itemLimit; }

// A 13-digit code is tried as bar code, then as product code, where it does not fit an int and is
// sought as 0, and last in barras. A 6-digit one stops before barras.
std::optional<int> resolveTransferProduct(Connection& db, const QString& typed, const QString& compraRef) {
    const QString code = typed.trimmed();
    const bool byReference = compraRef == u"S";
    std::optional<int> found;
    if (byReference) found = firstProduct(db, u"select pro_codigo from produtos where referencia = :pro"_s, code);
    if (typed.size() > 5) {
        if (!found) found = firstProduct(db, u"select pro_codigo from produtos where pro_codbarras = :pro"_s, code);
        if (!found) found = productByCode(db, typed);
    } else if (!byReference) {
        found = productByCode(db, code);
    }
    if (!found && code.size() > 6) {
        // The owner read from barras is looked up again in produtos, so an extra bar code whose
        // product is no longer registered finds nothing.
        if (const auto owner =
                firstProduct(db, u"select first 1 pro_codigo from barras where pro_barras = :pro"_s, code))
            found = firstProduct(db, u"select pro_codigo from produtos where pro_codigo = :pro"_s, *owner);
    }
    return found;
}

Currency transferPrice(const QString& fpgPreco, Currency custo, Currency preco, Currency prprazo) {
    if (fpgPreco == u"C") return custo;
    if (fpgPreco == u"V") return preco;
    return prprazo > Currency() ? prprazo : preco;
}

Currency transferCommission(Currency paymentForm, Currency product, Currency salesperson) {
    for (const Currency rate : {paymentForm, product, salesperson})
        if (rate > Currency()) return rate;
    return {};
}

// Quantity 2 at price 50 with a reduction of 40, ICMS 18, IPI 5 and cost 30 gives total 100, base
// 60, ICMS 10.80, IPI 5 and total cost 60.
ItemTaxes transferItemTaxes(Currency quantity, Currency price, Currency reducao, Currency aliquota, Currency ipi,
                            Currency custo) {
    ItemTaxes taxes;
    taxes.total = quantity * price;
    taxes.baseIcms = taxes.total * (HundredPercent - reducao) / HundredPercent;
    taxes.icms = taxes.baseIcms * aliquota / HundredPercent;
    // Clears the base worked out above, so the header's sum of bases takes in just the lines that
    // bear ICMS.
    if (taxes.icms.isZero()) taxes.baseIcms = {};
    taxes.ipi = taxes.total * ipi / HundredPercent;
    taxes.totalCost = quantity * custo;
    return taxes;
}

// With nothing returned, renumberTransferItems leaves the line's CFOP alone. That differs from a
// registered group with a blank CFOP, which answers documentCfop as it stands.
std::optional<QString> itemCfop(Connection& db, const QVariant& groupCode, const QString& documentCfop) {
    if (groupCode.isNull()) return std::nullopt;
    const ResultSet group = db.query(u"select cfo_codigo from grupo where codigo = :gru"_s, {{u"gru"_s, groupCode}});
    if (group.rows.isEmpty()) return std::nullopt;
    const QString cfop = toText(group.rows[0][0]).trimmed();
    return cfop.isEmpty() ? documentCfop : cfop;
}
