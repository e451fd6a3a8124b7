#include "app/menucatalog.h"

#include "app/menurules.h"
#include "app/settings.h"

namespace {

QString componentName(const QString& caption) {
    QString name;
    for (const QChar c : caption.normalized(QString::NormalizationForm_D))
        if (c.isLetterOrNumber() && c.unicode() < 128) name += c;
    return name + u'1';
}

MenuEntry named(MenuEntry entry) {
    if (entry.name.isEmpty()) entry.name = componentName(entry.caption);
    for (MenuEntry& child : entry.children) child = named(child);
    return entry;
}

MenuEntry screen(const QString& caption, const QString& className, Opening opening = Opening::Modal) {
    return named({caption, MenuCommand::OpenScreen, [className] { return className; }, opening});
}

MenuEntry chosen(const QString& caption, std::function<QString()> choose, Preparation preparation = Preparation::None) {
    MenuEntry entry{caption, MenuCommand::OpenScreen, std::move(choose)};
    entry.preparation = preparation;
    return named(entry);
}

MenuEntry prepared(MenuEntry entry, Preparation preparation, const QString& shortcut = {}) {
    entry.preparation = preparation;
    entry.shortcut = shortcut;
    return entry;
}

MenuEntry command(const QString& caption, MenuCommand what) { return named({caption, what}); }

MenuEntry separator() { return {{}, MenuCommand::Separator}; }

MenuEntry submenu(const QString& caption, QList<MenuEntry> children) {
    MenuEntry entry{caption, MenuCommand::Submenu};
    entry.children = std::move(children);
    return named(entry);
}

MenuGroup group(const QString& caption, QList<MenuEntry> entries) {
    return {caption, std::move(entries), componentName(caption)};
}

QList<MenuGroup> build() {
    const auto modeless = Opening::Modeless;
    return {
        group(QStringLiteral("&Cadastros"), {
            screen(QStringLiteral("&Empresas"), QStringLiteral("Tfrmempresas")),
            chosen(QStringLiteral("&Clientes"), [] {
                return QString::fromLatin1(gTipoLoja == u"RECO" ? "TFrmClientes" : "TFrmClientes1");
            }),
            screen(QStringLiteral("&Fornecedores"), QStringLiteral("TFrmFornec")),
            screen(QStringLiteral("&Vendedores"), QStringLiteral("Tfrmvendedor")),
            screen(QStringLiteral("&Cidades"), QStringLiteral("Tfrmmenucid")),
            screen(QStringLiteral("&Grupos"), QStringLiteral("Tfrmgrupo")),
            chosen(QStringLiteral("&Produtos"), [] {
                return QString::fromLatin1(gTipoTela == u"NORMAL" ? "TFrmproduto" : "TFrmproduto2");
            }, Preparation::ClearOrigin),
            screen(QStringLiteral("Cadastro Rápido de Produtos"), QStringLiteral("Tfrmprodrap1")),
            prepared(screen(QStringLiteral("Cad. Simplificado de Produtos "), QStringLiteral("Tfrmproduto1")),
                     Preparation::ClearOrigin),
            screen(QStringLiteral("Formas de Pagamento"), QStringLiteral("Tfrmformas")),
            screen(QStringLiteral("CF&OP"), QStringLiteral("Tfrmcadcfo")),
            screen(QStringLiteral("Texto padrão para Nota fiscal"), QStringLiteral("Tfrmtexto")),
            command(QStringLiteral("&Usuários"), MenuCommand::Users),
            command(QStringLiteral("Troca de Senha"), MenuCommand::ChangePassword),
            command(QStringLiteral("Trocar de Usuário"), MenuCommand::SwitchUser),
            command(QStringLiteral("&Sair"), MenuCommand::Quit),
        }),
        group(QStringLiteral("&Movimento"), {
            screen(QStringLiteral("Compromissos Financeiros"), QStringLiteral("Tfrmcompro")),
            command(QStringLiteral("Pedido de Venda"), MenuCommand::SaleScreen),
            screen(QStringLiteral("&Recebimentos"), QStringLiteral("Tfrmpgto")),
            screen(QStringLiteral("Transferências e perdas"), QStringLiteral("Tfrmorcares2")),
            separator(),
            screen(QStringLiteral("&Notas Fiscais"), QStringLiteral("Tfrmorca")),
            separator(),
            screen(QStringLiteral("Pedido de Compra"), QStringLiteral("Tfrmpedcompra")),
            screen(QStringLiteral("&Entrada de Mercadorias Com Preço de Venda"), QStringLiteral("TFrmcompra1")),
            screen(QStringLiteral("Entrada Simplificada"), QStringLiteral("TFrmcompra2")),
            screen(QStringLiteral("Entrada de Mercadorias"), QStringLiteral("TFrmcompra3")),
            screen(QStringLiteral("Sugestão de Preços pela Entrada"), QStringLiteral("Tfrmaltprecos")),
            screen(QStringLiteral("&Pagamentos"), QStringLiteral("Tfrmpagfor")),
            screen(QStringLiteral("Ordens de Serviço"), QStringLiteral("Tfrmos1")),
            screen(QStringLiteral("Abertura do Caixa"), QStringLiteral("Tfrmcaixa")),
        }),
        group(QStringLiteral("&Consultas"), {
            screen(QStringLiteral("Cheques Recebidos"), QStringLiteral("Tfrmtitular"), modeless),
            screen(QStringLiteral("&Contas a Receber "), QStringLiteral("Tfrmpesq")),
            screen(QStringLiteral("Baixa Contas de Clientes pelo Nosso Número"), QStringLiteral("Tfrmbaixa"), modeless),
            screen(QStringLiteral("Orçamentos e Pedidos"), QStringLiteral("Tfrmedorca")),
            prepared(screen(QStringLiteral("Preços pelo codigo de barras"), QStringLiteral("Tfrmconsulta")),
                     Preparation::OriginMenu, QStringLiteral("F3")),
            prepared(chosen(QStringLiteral("Preços pela Descrição"), [] {
                return QString::fromLatin1(gTela == u"PGM" ? "Tfrmcpro_m" : "Tfrmcpro");
            }), Preparation::PriceByDescription, QStringLiteral("F5")),
            screen(QStringLiteral("Suprimento para O.S."), QStringLiteral("Tfrmedos1")),
        }),
        group(QStringLiteral("&Relatórios"), {
            screen(QStringLiteral("Movimento do Caixa"), QStringLiteral("Tfrmrelcaixa")),
            screen(QStringLiteral("Movimento Financeiro"), QStringLiteral("Tfrmprevisao")),
            screen(QStringLiteral("Resumo Financeiro"), QStringLiteral("Tfrmresfin")),
            screen(QStringLiteral("Extrato Simples a Receber"), QStringLiteral("Tfrmextratocli"), modeless),
            screen(QStringLiteral("Relação de Contas a &Receber"), QStringLiteral("Tfrmrchq")),
            screen(QStringLiteral("Extrato das Contas de Clientes"), QStringLiteral("Tfrmextcompleto")),
            screen(QStringLiteral("Relação de &Contas a Pagar"), QStringLiteral("Tfrmrchq1")),
            submenu(QStringLiteral("Vendas"), {
                screen(QStringLiteral("Relação das Vendas"), QStringLiteral("Tfrmrelven")),
                screen(QStringLiteral("Produtos Vendidos"), QStringLiteral("Tfrmrprv")),
                screen(QStringLiteral("Comissões dos Vendedores"), QStringLiteral("Tfrmcomiss")),
            }),
            screen(QStringLiteral("Relação das Compras"), QStringLiteral("Tfrmrelcom")),
            screen(QStringLiteral("Sugestão de Compra"), QStringLiteral("Tfrmsugestao")),
            screen(QStringLiteral("&Fluxo de Caixa"), QStringLiteral("TFRMFLUXO")),
            screen(QStringLiteral("Relação de &Notas Fiscais"), QStringLiteral("Tfrmconsnf"), modeless),
            screen(QStringLiteral("Relação das Ordens se Serviço"), QStringLiteral("Tfrmrprv1")),
            screen(QStringLiteral("Lista de Preços"), QStringLiteral("Tfrmlista")),
            screen(QStringLiteral("Conferência do Estoque"), QStringLiteral("Tfrmconfest"), modeless),
            screen(QStringLiteral("Produtos Sem &Movimento"), QStringLiteral("Tfrmsemmov")),
            screen(QStringLiteral("Extrato da Movimentação de Produtos"), QStringLiteral("Tfrmexpro")),
            screen(QStringLiteral("Inventário"), QStringLiteral("Tfrminvgru1")),
            screen(QStringLiteral("Inven&tário por Grupo e Estoque Mínimo"), QStringLiteral("Tfrminvgru")),
            screen(QStringLiteral("Inventário Analítico"), QStringLiteral("Tfrmretro1")),
            screen(QStringLiteral("Inventário Retroativo"), QStringLiteral("Tfrmretro")),
            screen(QStringLiteral("Fic&ha Cadastral de Clientes"), QStringLiteral("Tfrmrelcli")),
            screen(QStringLiteral("Ficha Cadastral de Fornecedores"), QStringLiteral("Tfrmrelfor")),
            screen(QStringLiteral("Aniversariantes/Data de Cadastro"), QStringLiteral("Tfrmrelcliniver")),
            submenu(QStringLiteral("Boletos"), {
                screen(QStringLiteral("Emissão de Boleto Bancário"), QStringLiteral("Tfrmselbol")),
                screen(QStringLiteral("Relação dos Boletos Enviados"), QStringLiteral("Tfrmrelbol"), modeless),
                screen(QStringLiteral("Boleto Bancario Avulso"), QStringLiteral("Tfrmselbolav")),
            }),
        }),
        group(QStringLiteral("&Utilitários"), {
            screen(QStringLiteral("Gerar Faturamento"), QStringLiteral("Tfrmgerafat")),
            screen(QStringLiteral("Configuração dos Boletos"), QStringLiteral("Tfrmconfbol")),
            screen(QStringLiteral("Configuração da Nota Fiscal Eletrônica"), QStringLiteral("Tfrmconfnfe")),
            chosen(QStringLiteral("Enviar Arquivos XMLs para Contabilidade"), [] {
                return QString::fromLatin1(gTipoTela == u"TOUCH" ? "Tfrmenviarsat" : "Tfrmenviarcont");
            }),
            screen(QStringLiteral("Troca de Produtos entre FILIAL e MATRIZ"), QStringLiteral("Tfrmproduto3")),
            screen(QStringLiteral("Ajuste de estoque"), QStringLiteral("Tfrmajuste")),
            screen(QStringLiteral("Registro da Movimentação de Produtos"), QStringLiteral("Tfrmregprod")),
            screen(QStringLiteral("Correção do custo das vendas"), QStringLiteral("Tfrmaccusto")),
            screen(QStringLiteral("Etiquetas 3 Carreiras (5 x 3)"), QStringLiteral("Tfrmetq")),
            screen(QStringLiteral("Etiquetas 2 Carreiras"), QStringLiteral("Tfrmarqox")),
            screen(QStringLiteral("Etiquetas 3 Carreiras (3 X 2 cm)"), QStringLiteral("Tfrmarqox1")),
            screen(QStringLiteral("Etiquetas 1 Carreira (4 X 3 cm)"), QStringLiteral("Tfrmarqox2")),
            screen(QStringLiteral("Etiquetas 1 Carreira (3 x 2 cm)"), QStringLiteral("Tfrmarqox3")),
            screen(QStringLiteral("Etiquetas de Produtos"), QStringLiteral("Tfrmetqprd1")),
            screen(QStringLiteral("Etiquetas de destacar (3,5 X 5,5)"), QStringLiteral("Tfrmargox4")),
            screen(QStringLiteral("Etiquetas pelas Entradas"), QStringLiteral("Tfrmetqentr")),
            screen(QStringLiteral("Exportação de dados para Integração"), QStringLiteral("Tfrmexpfrente")),
            screen(QStringLiteral("&Sobre"), QStringLiteral("Tfrmsobre"), modeless),
        }),
    };
}

}  // namespace

const QList<MenuGroup>& menuPrincipal() {
    static const QList<MenuGroup> menu = build();
    return menu;
}

const QStringList& toolbarCaptions() {
    static const QStringList captions = {
        QStringLiteral("&Clientes"), QStringLiteral("&Fornecedores"), QStringLiteral("&Produtos"),
        QStringLiteral("Pedido de Venda"), QStringLiteral("&Entrada de Mercadorias Com Preço de Venda"),
        QStringLiteral("&Recebimentos"), QStringLiteral("&Pagamentos"), QStringLiteral("Compromissos Financeiros"),
        QStringLiteral("&Sair")};
    return captions;
}
