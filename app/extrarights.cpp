#include "app/extrarights.h"

using namespace Qt::StringLiterals;

namespace {

QList<ExtraRight> buildExtraRights() {
    const QString balcao = u"Balcão"_s;
    QList<ExtraRight> rights;
    auto add = [&rights](const char* form, std::initializer_list<std::pair<const char*, const char*>> controls,
                         const QString& group = {}) {
        for (const auto& [component, caption] : controls)
            rights.append(
                {QString::fromLatin1(form), QString::fromLatin1(component), QString::fromUtf8(caption), group});
    };
    // frmbalcao and frmbalcao2 name no screen of the system; their rights
    // stay listed and reach nothing.
    add("frmbalcao",
        {{"GroupBox3", "Parcelas de Pagamento"},
         {"btnpedido", "Pedido no Balcão"},
         {"dbeunit", "Altera Preço Unitário"},
         {"btngravar", "Orçamento"},
         {"DBEdit1", "Desconto Percentual"},
         {"DBEdit2", "Desconto em Valor"},
         {"dbedesconto", "Desconto Total por Valor"},
         {"CurrencyEdit2", "Desconto Total Percentual"}},
        balcao);
    add("frmbalcao2",
        {{"DBEdit1", "Desconto Percentual"},
         {"DBEdit2", "Desconto Valor"},
         {"btnpedido", " Pedido no Balcão"},
         {"dbeunit", "Valor Unitário"}},
        balcao);
    add("frmcpro", {{"BitBtn1", "Cadastrar Produtos pela Consulta"}});
    add("frmorcares", {{"btnprocurar", "Procurar Vendas (Pedido de Venda)"}});
    add("frmrprv", {{"btnimprimir", "Imprimir"}, {"BitBtn3", "Bobina"}});
    add("frmrelcaixa", {{"btnimprimir", "Exibir Relatório do Caixa"}});
    add("frmedorca", {{"btnaceitar", "Alterar Pedido e Nota"},
                      {"btnexcluir", "Excluir Pedido"},
                      {"BitBtn6", "Cancelar Nota Fiscal"}});
    add("frmbalcao1",
        {{"btnpedido", "Pedido No Balcão"},
         {"dbeunit", "Altera preço unitário"},
         {"DBEdit1", "Desconto Percentual"},
         {"DBEdit2", "Desconto em Valor"},
         {"CurrencyEdit2", "Desconto no Total Percentual"},
         {"dbedesconto", "Desconto no Total em Valor"},
         {"BitBtn1", "Recebimentos na Venda"}},
        balcao);
    add("frmbalcao5",
        {{"DBEdit2", "Desconto Percentual por Item (Farmácia)"}, {"DBEdit1", "Desconto Valor por Item (Farmácia)"}});
    add("frmpgto", {{"GroupBox1", "Troca de Vencimento para Faturamento"}});
    add("frmbalcao0", {{"dbeunit", "Valor Unitário - Venda Balcão"},
                       {"DBEdit1", "Desconto percentual no item  - Venda Balcão"},
                       {"DBEdit2", "Desconto em Valor no item - Venda Balcão"},
                       {"btparcela", "Parcelar Venda"},
                       {"jvdesconto", "Desconto total - Balcão"},
                       {"jvperdes", "Desconto percentual total - Balcão"},
                       {"BitBtn300", "Pagamentos - Balcão"},
                       {"BitBtn301", "Recebimentos - Balcão"}});
    add("frmcaixa", {{"btnexcluir", "Excluir Turno"}});
    add("Frmproduto", {{"btnincluir", "Incluir novos produtos"},
                       {"BTNDELETAR", "Excluir Produtos"},
                       {"btneditar", "Alterar Produtos"},
                       {"DBEdit8", "Alterar estoques de produto"}});
    add("frmpgcli", {{"btnincluir", "Incluir Contas a Receber"},
                     {"btneditar", "Alterar Contas a Receber"},
                     {"btndeletar", "Excluir Contas a Receber"},
                     {"BitBtn2", "Baixa Por Total"},
                     {"BitBtn5", "Incluir Pagamento"},
                     {"dbedatapg", "Alterar data de Recebimento"},
                     {"BitBtn6", "Baixa Parcial em Contas a Receber"},
                     {"BitBtn8", "Baixar Seleção em Contas a Receber"}});
    add("frmos1", {{"BitBtn6", "Botão Custo na OS"}});
    add("frmrelven", {{"CheckBox8", "Exibir Custo- Rel. Vendas"}});
    return rights;
}

}  // namespace

const QList<ExtraRight>& extraRights() {
    static const QList<ExtraRight> rights = buildExtraRights();
    return rights;
}
