/*
 * Gathers what a printed quote or order shows into one QuotePrintData: company, header, items,
 * instalments and, for an order, receivables. It only reads, one query per section, and a section
 * that finds no row keeps its defaults while the others are still filled.
 */
#include "sales/orders/quoteprintdata.h"

#include "platform/db/connection.h"
#include "platform/db/valueconversion.h"

using namespace Qt::StringLiterals;
using namespace valueconversion;

// An invalid date gives an empty text, so a date missing in the database prints as blank.
QString printDate(const QDate& date) { return date.toString(u"dd/MM/yyyy"_s); }

// The width is a minimum: 7 with 3 digits gives "007", while 1234 stays whole.
QString zeroPadded(qint64 value, int digits) { return u"%1"_s.arg(value, digits, 10, QLatin1Char('0')); }

namespace {

// A null column becomes an invalid date, which printDate turns into an empty text.
QDate dateOf(const QVariant& v) { return v.toDateTime().date(); }

void readCompany(Connection& db, int empresa, QuotePrintData& d) {
    const ResultSet company = db.query(
        u"select emp_descricao, emp_fantasia, emp_endereco, emp_bairro, emp_telefone, emp_fax, emp_numero, "
        "emp_mensagem, emp_mensagem1, emp_loja from empresa where emp_empresa = :emp"_s,
        {{u"emp"_s, empresa}});
    if (company.rows.isEmpty()) return;
    // Values are taken by position, so a column added to or moved in the select must be matched
    // here.
    const QVariantList& c = company.rows[0];
    d.descricao = c[0].toString();
    d.fantasia = c[1].toString();
    d.empEndereco = c[2].toString();
    d.empBairro = c[3].toString();
    d.empTelefone = c[4].toString();
    d.empFax = c[5].toString();
    d.empNumero = c[6].toString();
    d.mensagem = c[7].toString();
    d.mensagem1 = c[8].toString();
    d.loja = c[9].toString();
}

void readPrintHeader(Connection& db, const Params& key, QuotePrintData& d) {
    // Left joins keep the document printable when its client, city, seller or payment form is not
    // found; those fields come out empty. Name and address come from the document itself, while
    // cgc, cpf and clienteEndNumero come from the client's register. The seller is matched on
    // company as well as code.
    const ResultSet header = db.query(
        u"select o.orc_data, o.cli_codigo, o.orc_nome, o.orc_endereco, o.orc_endnumero, o.orc_bairro, "
        "o.orc_telefone, cid.cid_nome, c.cli_endnumero, c.cli_cgc, c.cli_cpf, v.fun_nome, f.fpg_descricao, "
        "f.fpg_credito, o.orc_desconto, o.onf_valorfrete, o.onf_nota, o.orc_pedobs from orcamento o "
        "left join cliente c on c.cli_codigo = o.cli_codigo "
        "left join cidade cid on cid.cid_codigo = o.cid_codigo "
        "left join funcionario v on v.fun_codigo = o.fun_codigo and v.emp_codigo = o.emp_codigo "
        "left join formapg f on f.fpg_codigo = o.orc_formapg where o.emp_codigo = :emp and o.orc_numero = :orca"_s,
        key);
    if (header.rows.isEmpty()) return;
    const QVariantList& h = header.rows[0];
    d.data = dateOf(h[0]);
    d.cliente = h[1].toInt();
    d.nome = h[2].toString();
    d.endereco = h[3].toString();
    d.endNumero = h[4].toString();
    d.bairro = h[5].toString();
    d.telefone = h[6].toString();
    d.cidade = h[7].toString();
    d.clienteEndNumero = h[8].toString();
    d.cgc = h[9].toString();
    d.cpf = h[10].toString();
    d.vendedor = h[11].toString();
    d.formaPagamento = h[12].toString();
    d.credito = h[13].toString();
    d.desconto = toCurrency(h[14]);
    d.frete = toCurrency(h[15]);
    d.nota = h[16].toInt();
    d.observacoes = h[17].toString();
}

}  // namespace

// The order number is the caller's and is not compared with the one stored in orcamento.
QuotePrintData readQuotePrintData(Connection& db, int empresa, int numero, int pedido) {
    QuotePrintData d;
    d.numero = numero;
    d.pedido = pedido;
    readCompany(db, empresa, d);
    const Params key{{u"emp"_s, empresa}, {u"orca"_s, numero}};
    readPrintHeader(db, key, d);
    // The description is the one stored on the line, so a product gone from the register still
    // prints, without its aplicacao.
    for (const QVariantList& r :
         db.query(u"select i.pro_codigo, i.pro_descricao, p.aplicacao, i.ite_quantidade, i.ite_unitario, i.ite_total, "
                  "i.ite_altura, i.ite_vacrescimo from itensorca i left join produtos p on p.pro_codigo = i.pro_codigo "
                  "where i.emp_codigo = :emp and i.orc_numero = :orca order by i.ite_item"_s,
                  key)
             .rows)
        d.items.push_back({r[0].toInt(), r[1].toString(), r[2].toString(), toCurrency(r[3]), toCurrency(r[4]),
                           toCurrency(r[5]), toCurrency(r[6]), toCurrency(r[7])});
    // Sorting by pag_ordem puts a down payment, which has order 0, ahead of the instalments.
    for (const QVariantList& r : db.query(u"select pag_ordem, pag_vencimento, pag_valor from pagamento "
                                          "where emp_numero = :emp and orc_numero = :orca order by pag_ordem"_s,
                                          key)
                                     .rows)
        d.instalments.push_back({r[0].toInt(), dateOf(r[1]), toCurrency(r[2])});
    // For a plain quote the query is skipped and the list stays empty. Rows with the same
    // ctr_ordem are sorted by ctr_lcto, which keeps the printed order stable.
    if (d.isOrder())
        for (const QVariantList& r :
             db.query(u"select ctr_ordem, ctr_lcto, ctr_titular, ctr_data, ctr_vencto, ctr_debito from receber "
                      "where emp_codigo = :emp and orc_numero = :orca order by ctr_ordem, ctr_lcto"_s,
                      key)
                 .rows)
            d.receivables.push_back(
                {r[0].toInt(), r[1].toInt(), r[2].toString(), dateOf(r[3]), dateOf(r[4]), toCurrency(r[5])});
    return d;
}
