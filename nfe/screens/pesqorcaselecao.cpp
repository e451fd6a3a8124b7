/*
 * Builds the SQL and the bound parameters that list sales documents, without touching the database
 * itself. Both entry points extend the select in ListaDeDocumentos with a condition and an order.
 * ListaInicial serves the opening of the list; PassoDe turns the typed fields into either a new
 * query or a bare number with its kind, so its caller has to look at `tipo` before it uses
 * `consulta`.
 */
#include "nfe/screens/pesqorcaselecao.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

// Ends in a space and has no where, since a condition is appended to it. The left joins keep a
// document listed when it has no NF-e, service order, payment form or supplier.
const QString ListaDeDocumentos =
    u"select orcamento.*, nfe.emp_codigo as emp_codigo_1, nfe.nfe_recibo, nfe.nfe_protocolo, nfe.nfe_arquivo, "
    "nfe.nfe_status, nfe.nfe_justificativa, nfe.nfe_motivo, ordemserv.ord_equipamento, ordemserv.ord_nserie, "
    "formapg.fpg_credito, fornecedor.for_nome from orcamento "
    "left join nfe on nfe.emp_codigo = orcamento.emp_codigo and nfe.orc_numero = orcamento.orc_numero "
    "left join ordemserv on ordemserv.ord_numero = orcamento.ord_numero "
    "left join formapg on formapg.fpg_codigo = orcamento.orc_formapg "
    "left join fornecedor on fornecedor.for_codigo = orcamento.for_codigo "_s;

namespace {

const QString TiposListados = u"orcamento.orc_tipo in ('O', 'A', 'R')"_s;
const QString OrdemInicial = u" order by orcamento.orc_data desc, orcamento.orc_numero desc"_s;
const QString OrdemDaSelecao = u" order by orcamento.orc_data desc, orcamento.emp_codigo, orcamento.orc_numero"_s;
const int DiasListados = 60;
const QDate SemData(2010, 1, 1);

ConsultaDocumentos selecao(const QString& condicao, const Params& params) {
    return {ListaDeDocumentos + u"where "_s + condicao + OrdemDaSelecao, params};
}

// Empty text, letters and numbers too big for an int give 0, which PassoDe takes as a field left
// blank.
int inteiro(const QString& texto) { return texto.trimmed().toInt(); }

}  // namespace

ConsultaDocumentos ListaInicial(const QString& tipoLoja, int terminal, QDate hoje) {
    if (tipoLoja == u"MADE") return {ListaDeDocumentos + u"where "_s + TiposListados + OrdemInicial, {}};
    // The null QTime makes this midnight: with 31/03/2024 as today the list starts at 31/01/2024
    // 00:00.
    const QDateTime desde(hoje.addDays(-DiasListados), QTime());
    if (terminal >= 1 && terminal <= 49)
        return {ListaDeDocumentos +
                    u"where orcamento.cax_terminal = :terminal and orcamento.orc_data >= :desde and "_s +
                    TiposListados + OrdemInicial,
                {{u"terminal"_s, terminal}, {u"desde"_s, desde}}};
    return {ListaDeDocumentos + u"where orcamento.orc_data >= :desde"_s + OrdemInicial, {{u"desde"_s, desde}}};
}

PassoDaSelecao PassoDe(const Selecao& s) {
    PassoDaSelecao passo;
    if (const int pedido = inteiro(s.pedido); pedido > 0) {
        passo.consulta = selecao(u"orcamento.orc_pedido = :pedido"_s, {{u"pedido"_s, pedido}});
        return passo;
    }
    // A period needs the first date; a last date alone is ignored. With 10/03 and no last date the
    // range runs from 10/03 00:00 up to, but not including, 11/03 00:00.
    if (s.data1.isValid() && s.data1 > SemData) {
        const QDate ate = s.data2.isValid() && s.data2 > SemData ? s.data2 : s.data1;
        // The whole last day, whatever time of it a document carries.
        passo.consulta =
            selecao(u"orcamento.orc_data >= :data1 and orcamento.orc_data < :data2"_s,
                    {{u"data1"_s, QDateTime(s.data1, QTime())}, {u"data2"_s, QDateTime(ate.addDays(1), QTime())}});
        return passo;
    }
    if (const int nota = inteiro(s.nota); nota > 0) {
        passo.consulta = selecao(u"orcamento.onf_nota = :nota"_s, {{u"nota"_s, nota}});
    } else if (const int cliente = inteiro(s.cliente); cliente > 0) {
        passo.consulta = selecao(u"orcamento.cli_codigo = :cliente and "_s + TiposListados, {{u"cliente"_s, cliente}});
    } else if (const int empresa = inteiro(s.empresa); empresa != 0) {
        // `consulta` stays empty here and in the next branch; the number in `valor` is the whole
        // answer.
        passo.tipo = PassoDaSelecao::Tipo::FiltraEmpresa;
        passo.valor = empresa;
    } else if (const int orcamento = inteiro(s.orcamento); orcamento != 0) {
        passo.tipo = PassoDaSelecao::Tipo::PosicionaDocumento;
        passo.valor = orcamento;
    } else {
        // A blank name leaves '%%', which matches any document of the listed types whose name is
        // not null.
        passo.consulta = selecao(TiposListados + u" and orcamento.orc_nome like '%' || :nome || '%'"_s,
                                 {{u"nome"_s, s.nome.trimmed()}});
    }
    return passo;
}
