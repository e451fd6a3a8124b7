#include "sales/counter/weighingdocument.h"

#include "platform/db/connection.h"

using namespace Qt::StringLiterals;

namespace {

Params document(int number) { return {{u"emp"_s, 1}, {u"orca"_s, number}}; }

Currency weighedCurrency(const QVariant& value) { return value.isNull() ? Currency() : value.value<Currency>(); }

}  // namespace

int startCounterDocument(Connection& db, const NewCounterDocument& d) {
    const int number = int(db.nextGeneratorValue(u"orcamento_id"_s));
    Params p = document(number);
    p.insert(u"fun"_s, d.salesperson);
    p.insert(u"data"_s, d.date);
    p.insert(u"serie"_s, d.serie);
    for (const char* column : {"cli", "endereco", "nome", "bairro", "cid", "telefone"})
        p.insert(QLatin1String(column), {});
    // The client's name and address come along when the client exists.
    const ResultSet client = db.query(
        u"select cli_codigo, trim(coalesce(cli_endereco, '')) || ' ' || "
        "substring(coalesce(cli_endnumero, '') from 1 for 7), cli_nome, cli_bairro, "
        "cid_codigo, cli_telefone from cliente where cli_codigo = :cli"_s,
        {{u"cli"_s, d.client == 0 ? 1 : d.client}});
    if (!client.rows.isEmpty()) {
        const QVariantList& c = client.rows.front();
        p.insert(u"cli"_s, c.at(0));
        p.insert(u"endereco"_s, c.at(1));
        p.insert(u"nome"_s, c.at(2));
        p.insert(u"bairro"_s, c.at(3));
        p.insert(u"cid"_s, c.at(4));
        p.insert(u"telefone"_s, c.at(5));
    }
    db.execute(
        u"insert into orcamento (emp_codigo, orc_numero, cli_codigo, orc_endereco, orc_nome, orc_bairro, "
        "cid_codigo, orc_telefone, fun_codigo, orc_data, orc_desconto, orc_pedido, orc_formapg, orc_tipo, "
        "cfo_codigo, onf_serie) values (:emp, :orca, :cli, :endereco, :nome, :bairro, :cid, :telefone, :fun, "
        ":data, 0, 0, 1, 'O', '5102', :serie)"_s,
        p);
    return number;
}

void cancelCounterDocument(Connection& db, int number, const QDate& date) {
    Params p = document(number);
    p.insert(u"data"_s, date);
    db.execute(
        u"update orcamento set orc_datacancel = :data, orc_pedido = 0 "
        "where emp_codigo = :emp and orc_numero = :orca and coalesce(orc_pedido, 0) = 0"_s,
        p);
}

void storeCounterDocumentTotal(Connection& db, int number, bool lessDiscount) {
    Params p = document(number);
    p.insert(u"less"_s, lessDiscount ? 1 : 0);
    db.execute(
        u"update orcamento o set onf_total = "
        "(select coalesce(sum(i.ite_total), 0) from itensorca i "
        " where i.emp_codigo = o.emp_codigo and i.orc_numero = o.orc_numero) "
        "- iif(:less = 1, coalesce(o.orc_desconto, 0), 0) "
        "where o.emp_codigo = :emp and o.orc_numero = :orca"_s,
        p);
}

CounterDocumentTotals counterDocumentTotals(Connection& db, int number) {
    const ResultSet r = db.query(
        u"select sum(ite_total), sum(ite_totcusto), "
        "sum(iif(ite_quantidade = floor(ite_quantidade), ite_quantidade, 1)), "
        "(select orc_desconto from orcamento where emp_codigo = :emp and orc_numero = :orca) "
        "from itensorca where emp_codigo = :emp and orc_numero = :orca"_s,
        document(number));
    const QVariantList& row = r.rows.at(0);
    return {weighedCurrency(row.at(0)), weighedCurrency(row.at(1)), weighedCurrency(row.at(2)),
            weighedCurrency(row.at(3))};
}
