#include "app/extrarights.h"

using namespace Qt::StringLiterals;

namespace {

struct Holding {
    const char* form;
    const char* component;
    std::initializer_list<const char*> controls;  // "form.control"; none: the right reaches no screen
};

// Rights that hold elsewhere than on their own form's control of their name.
// No screen is called frmbalcao or frmbalcao2. The weighing counter carries
// the unnumbered counter's controls (price, item discounts, the instalment
// group) and takes that list, its total discounts and the instalment panel's
// way in included; what no screen carries is not offered. The pharmacy
// repeats the default counter and takes its rights, but for the item
// discounts of its own list, whose captions name the percentage and the
// amount the other way round from the components: each holds on the field
// its caption names. The weighing counter's "Recebimentos" is the default
// counter's button.
const Holding holdings[] = {
    {"frmbalcao", "GroupBox3", {"frmbalcao8.GroupBox3", "frmbalcao8.btparcela"}},
    {"frmbalcao", "btnpedido", {}},
    {"frmbalcao", "dbeunit", {"frmbalcao8.dbeunit"}},
    {"frmbalcao", "btngravar", {}},
    {"frmbalcao", "DBEdit1", {"frmbalcao8.DBEdit1"}},
    {"frmbalcao", "DBEdit2", {"frmbalcao8.DBEdit2"}},
    {"frmbalcao", "dbedesconto", {"frmbalcao8.jvdesconto"}},
    {"frmbalcao", "CurrencyEdit2", {"frmbalcao8.jvperdes"}},
    {"frmbalcao2", "DBEdit1", {}},
    {"frmbalcao2", "DBEdit2", {}},
    {"frmbalcao2", "btnpedido", {}},
    {"frmbalcao2", "dbeunit", {}},
    {"frmbalcao5", "DBEdit2", {"frmbalcao5.DBEdit1"}},
    {"frmbalcao5", "DBEdit1", {"frmbalcao5.DBEdit2"}},
    {"frmbalcao0", "dbeunit", {"frmbalcao0.dbeunit", "frmbalcao5.dbeunit"}},
    {"frmbalcao0", "btparcela", {"frmbalcao0.btparcela", "frmbalcao5.btparcela"}},
    {"frmbalcao0", "jvdesconto", {"frmbalcao0.jvdesconto", "frmbalcao5.jvdesconto"}},
    {"frmbalcao0", "jvperdes", {"frmbalcao0.jvperdes", "frmbalcao5.jvperdes"}},
    {"frmbalcao0", "BitBtn300", {"frmbalcao0.BitBtn300", "frmbalcao5.BitBtn300"}},
    {"frmbalcao0", "BitBtn301", {"frmbalcao0.BitBtn301", "frmbalcao5.BitBtn301", "frmbalcao8.BitBtn301"}},
    // A renegotiation, and its undo, deletes the client's receivables and
    // writes them anew: it needs both rights.
    {"frmpgcli", "btneditar", {"frmpgcli.btneditar", "frmreneg.btnparcelar", "frmreneg.btndesistir"}},
    {"frmpgcli", "btndeletar", {"frmpgcli.btndeletar", "frmreneg.btnparcelar", "frmreneg.btndesistir"}},
};

QList<UCControlName> holdsOn(const QString& form, const QString& component) {
    for (const Holding& holding : holdings) {
        if (form != QLatin1String(holding.form) || component != QLatin1String(holding.component)) continue;
        QList<UCControlName> controls;
        for (const char* control : holding.controls) {
            const QStringList parts = QString::fromLatin1(control).split(u'.');
            controls.append({parts[0], parts[1]});
        }
        return controls;
    }
    return {{form, component}};
}

QList<ExtraRight> buildExtraRights() {
    const QString balcao = u"Balcão"_s;
    QList<ExtraRight> rights;
    auto add = [&rights](const char* form, std::initializer_list<std::pair<const char*, const char*>> controls,
                         const QString& group = {}) {
        for (const auto& [component, caption] : controls)
            rights.append(
                {QString::fromLatin1(form), QString::fromLatin1(component), QString::fromUtf8(caption), group});
    };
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
    // A card payment kept without the provider's authorisation.
    add("frmsolucard", {{"BitBtn2", "Vender sem Autorizar - Cartão SOLUCARD"}}, balcao);
    add("frmrelven", {{"CheckBox8", "Exibir Custo- Rel. Vendas"}});
    for (ExtraRight& right : rights) right.holdsOn = holdsOn(right.form, right.component);
    return rights;
}

}  // namespace

const QList<ExtraRight>& extraRights() {
    static const QList<ExtraRight> rights = buildExtraRights();
    return rights;
}
