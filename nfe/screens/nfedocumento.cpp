/*
 * Gathers a sales document into one NFeDocumento through a run of keyed queries. The order's row
 * and the company's row come first, because the codes they hold select the operation, city,
 * partner and payment rows read after them. References, instalments and items are read as lists
 * under the same company and order key.
 */
#include "nfe/screens/nfedocumento.h"

#include "platform/db/connection.h"

using namespace Qt::StringLiterals;

NFeDocumento NFeDocumento::carregar(Connection& db, Connection* settings, int empresa, int orcamento) {
    NFeDocumento doc;
    doc.empresa = empresa;
    doc.orcamento = orcamento;
    const Params chave{{u"emp"_s, empresa}, {u"orca"_s, orcamento}};
    doc.orca =
        DocumentRow::first(db, u"select * from orcamento where emp_codigo = :emp and orc_numero = :orca"_s, chave);
    doc.empresaRow = DocumentRow::first(db, u"select * from empresa where emp_empresa = :emp"_s, {{u"emp"_s, empresa}});
    doc.cfo = DocumentRow::first(db, u"select * from cfo where cfo_codigo = :cfo"_s,
                                 {{u"cfo"_s, doc.orca.trimmed(u"CFO_CODIGO"_s)}});
    const QString cidade = u"select cid_ibge, cid_nome from cidade where cid_codigo = :cid"_s;
    // The company's city code comes from its own row, the destination's from the order row; the
    // customer row is not consulted for it.
    doc.cidadeEmpresa = DocumentRow::first(db, cidade, {{u"cid"_s, doc.empresaRow.value(u"CID_CODIGO"_s)}});
    doc.cidadeDestino = DocumentRow::first(db, cidade, {{u"cid"_s, doc.orca.value(u"CID_CODIGO"_s)}});
    // The same code is looked up among customers and suppliers, since which of them is the
    // recipient is not settled here. NFeEmail::Destinatario chooses later by CFO_TIPO.
    const QVariant destinatario = doc.orca.value(u"CLI_CODIGO"_s);
    doc.cliente = DocumentRow::first(db, u"select cli_inscrest, cli_email from cliente where cli_codigo = :cli"_s,
                                     {{u"cli"_s, destinatario}});
    doc.fornecedor =
        DocumentRow::first(db, u"select email from fornecedor where for_codigo = :cli"_s, {{u"cli"_s, destinatario}});
    doc.formaPagamento = DocumentRow::first(db, u"select fpg_tiponfe from formapg where fpg_codigo = :fpg"_s,
                                            {{u"fpg"_s, doc.orca.value(u"ORC_FORMAPG"_s)}});
    doc.referencias =
        DocumentRow::all(db, u"select * from nfref where emp_codigo = :emp and orc_numero = :orca"_s, chave);
    doc.parcelas = DocumentRow::all(
        db, u"select * from pagamento where emp_numero = :emp and orc_numero = :orca order by pag_ordem"_s, chave);
    // Left joins keep an item whose product or ANP code has no match, with the joined columns
    // null. An inner join would drop it from the list and so from totalItens.
    doc.itens = DocumentRow::all(
        db,
        u"select i.*, p.pro_codbarras as p_codbarras, p.codigoanp as p_codigoanp, p.pro_codcest as p_codcest, "
        "p.reducao as p_reducao, p.ivapauta as p_ivapauta, a.descricao as anp_descricao from itensorca i "
        "left join produtos p on p.pro_codigo = i.pro_codigo "
        "left join codanp a on a.codigo = trim(p.codigoanp) "
        "where i.emp_codigo = :emp and i.orc_numero = :orca order by i.ite_item"_s,
        chave);
    for (const DocumentRow& item : doc.itens) doc.totalItens += item.money(u"ITE_TOTAL"_s);
    if (settings)
        doc.configuracao =
            DocumentRow::first(*settings, u"select * from confnfe where emp_codigo = :emp"_s, {{u"emp"_s, empresa}});
    return doc;
}
