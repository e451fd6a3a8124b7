/*
 * Builds the main menu once, as a tree of plain data, and hands out that same tree on each call.
 * Small factory functions make the entries: screen and chosen store a callable that gives a class
 * name when the entry runs, command stores an action with no screen, and submenu nests further
 * entries. These four finish in named, which derives the component name from the caption, while
 * prepared and called adjust an entry already made. buildMenuGroups puts the pieces together in
 * display order, and the toolbar refers back to entries by their captions.
 */
#include "app/menucatalog.h"

#include "app/menurules.h"
#include "app/settings.h"

using namespace Qt::StringLiterals;

namespace {

// Keeps the ASCII letters and digits in their order and case: "Cadastro Rápido de Produtos"
// becomes "CadastroRapidodeProdutos1" and "Etiquetas 3 Carreiras (5 x 3)" becomes
// "Etiquetas3Carreiras5x31". Captions that differ only in spaces, accents, punctuation or
// ampersands get the same name.
QString componentName(const QString& caption) {
    QString name;
    // Form D splits an accented letter into its base letter and a combining mark. The base letter
    // passes both tests and the mark fails them, so "Serviço" gives "Servico". Without the split,
    // "ç" would be a single character above 127 and drop out whole, giving "Servio".
    for (const QChar c : caption.normalized(QString::NormalizationForm_D))
        if (c.isLetterOrNumber() && c.unicode() < 128) name += c;
    // The suffix is added even when no character was kept, so an empty caption gives "1" rather
    // than an empty name.
    return name + u'1';
}

// Works on its own copy of the entry and returns it, so the result has to be used by the caller.
MenuEntry named(MenuEntry entry) {
    // Only an empty name is filled in. A name given earlier stays, and passing an entry through
    // here twice changes nothing.
    if (entry.name.isEmpty()) entry.name = componentName(entry.caption);
    for (MenuEntry& child : entry.children) child = named(child);
    return entry;
}

MenuEntry screen(const QString& caption, const QString& className, Opening opening = Opening::Modal) {
    // The callable outlives this call, so it holds its own copy of the class name. The same name
    // is the one item in the list of possible classes. The braces fill MenuEntry by position,
    // which ties this line to the order of its fields.
    return named({caption, MenuCommand::OpenScreen, [className] { return className; }, {className}, opening});
}

// The screen a setting chooses when the entry runs: `whenEqual` while the
// setting holds exactly `value`, else `otherwise`.
MenuEntry chosen(const QString& caption, const QString& setting, const QString& value, const QString& whenEqual,
                 const QString& otherwise, Preparation preparation = Preparation::None) {
    // The setting is captured by reference, the other strings by copy. The reference lets a
    // changed setting count the next time the entry runs, and it needs a variable that lives as
    // long as the menu: a temporary would leave it dangling. The comparison is case-sensitive:
    // gTipoLoja at "RECO" gives TFrmClientes for "&Clientes", while "reco" or an empty setting
    // gives TFrmClientes1.
    MenuEntry entry{caption,
                    MenuCommand::OpenScreen,
                    [&setting, value, whenEqual, otherwise] { return setting == value ? whenEqual : otherwise; },
                    {whenEqual, otherwise}};
    // The opening is left at its default, so a screen chosen by a setting opens modal.
    entry.preparation = preparation;
    return named(entry);
}

MenuEntry prepared(MenuEntry entry, Preparation preparation, const QString& shortcut = {}) {
    entry.preparation = preparation;
    // Written even when the argument is left out, so a shortcut the entry already had would be
    // cleared.
    entry.shortcut = shortcut;
    return entry;
}

// An entry whose component name is not made from its caption.
MenuEntry called(MenuEntry entry, const QString& name) {
    // The entry arrives with the name screen made for it, which is replaced here: "Ordens de
    // Serviço" would otherwise be "OrdensdeServico1" instead of "OSSimplificada1".
    entry.name = name;
    return entry;
}

// The entry has no callable for a class name. Calling its empty `screen` would throw, so the
// command must be looked at first.
MenuEntry command(const QString& caption, MenuCommand what) { return named({caption, what}); }

// Does not go through named, which would turn the empty caption into the name "1".
MenuEntry separator() { return {{}, MenuCommand::Separator}; }

MenuEntry submenu(const QString& caption, QList<MenuEntry> children) {
    MenuEntry entry{caption, MenuCommand::Submenu};
    entry.children = std::move(children);
    // Children made by screen already carry their names, so here named in effect names the submenu
    // itself.
    return named(entry);
}

MenuGroup group(const QString& caption, QList<MenuEntry> entries) {
    // A group is not a MenuEntry, so its name is made directly by the same rule: "C&onsultas"
    // becomes "Consultas1".
    return {caption, std::move(entries), componentName(caption)};
}

// The order here is the order of the menu, and part of it is relied on elsewhere:
// InvoiceEntryIndex counts "&Notas Fiscais" as entry 5 of "&Movimento", after four entries and a
// separator, with another separator behind it. Adding or moving an entry above it means changing
// that constant too. A caption also decides the component name, so rewording one renames its
// component unless called sets the name.
QList<MenuGroup> buildMenuGroups() {
    const auto modeless = Opening::Modeless;
    return {
        group(u"&Cadastros"_s,
              {
                  screen(u"&Empresas"_s, u"Tfrmempresas"_s),
                  chosen(u"&Clientes"_s, gTipoLoja, u"RECO"_s, u"TFrmClientes"_s, u"TFrmClientes1"_s),
                  screen(u"&Fornecedores"_s, u"TFrmFornec"_s),
                  screen(u"&Vendedores"_s, u"Tfrmvendedor"_s),
                  screen(u"C&idades"_s, u"Tfrmmenucid"_s),
                  screen(u"&Grupos"_s, u"Tfrmgrupo"_s),
                  chosen(u"&Produtos"_s, gTipoTela, u"NORMAL"_s, u"TFrmproduto"_s, u"TFrmproduto2"_s,
                         Preparation::ClearOrigin),
                  screen(u"Cadastro Rápido de Produtos"_s, u"Tfrmprodrap1"_s),
                  prepared(screen(u"Cad. Simplificado de Produtos "_s, u"Tfrmproduto1"_s), Preparation::ClearOrigin),
                  screen(u"Formas de Pagamento"_s, u"Tfrmformas"_s),
                  screen(u"CF&OP"_s, u"Tfrmcadcfo"_s),
                  screen(u"Texto padrão para Nota fiscal"_s, u"Tfrmtexto"_s),
                  command(u"&Usuários"_s, MenuCommand::Users),
                  command(u"Troca de Senha"_s, MenuCommand::ChangePassword),
                  command(u"Trocar de Usuário"_s, MenuCommand::SwitchUser),
                  command(u"&Sair"_s, MenuCommand::Quit),
              }),
        group(u"&Movimento"_s,
              {
                  screen(u"Compromissos Financeiros"_s, u"Tfrmcompro"_s),
                  command(u"Pedido de Venda"_s, MenuCommand::SaleScreen),
                  screen(u"&Recebimentos"_s, u"Tfrmpgto"_s),
                  screen(u"Transferências e perdas"_s, u"Tfrmorcares2"_s),
                  separator(),
                  screen(u"&Notas Fiscais"_s, u"Tfrmorca"_s),
                  separator(),
                  screen(u"Pedido de Compra"_s, u"Tfrmpedcompra"_s),
                  screen(u"&Entrada de Mercadorias Com Preço de Venda"_s, u"TFrmcompra1"_s),
                  screen(u"Entrada Simplificada"_s, u"TFrmcompra2"_s),
                  screen(u"Entrada de Mercadorias"_s, u"TFrmcompra3"_s),
                  screen(u"Sugestão de Preços pela Entrada"_s, u"Tfrmaltprecos"_s),
                  screen(u"&Pagamentos"_s, u"Tfrmpagfor"_s),
                  called(screen(u"Ordens de Serviço"_s, u"Tfrmos1"_s), u"OSSimplificada1"_s),
                  screen(u"Abertura do Caixa"_s, u"Tfrmcaixa"_s),
              }),
        group(u"C&onsultas"_s,
              {
                  screen(u"Cheques Recebidos"_s, u"Tfrmtitular"_s, modeless),
                  screen(u"&Contas a Receber "_s, u"Tfrmpesq"_s),
                  screen(u"Baixa Contas de Clientes pelo Nosso Número"_s, u"Tfrmbaixa"_s, modeless),
                  screen(u"Orçamentos e Pedidos"_s, u"Tfrmedorca"_s),
                  prepared(screen(u"Preços pelo código de barras"_s, u"Tfrmconsulta"_s), Preparation::OriginMenu,
                           u"F3"_s),
                  prepared(chosen(u"Preços pela Descrição"_s, gTela, u"PGM"_s, u"Tfrmcpro_m"_s, u"Tfrmcpro"_s),
                           Preparation::PriceByDescription, u"F5"_s),
                  called(screen(u"Suprimento para O.S."_s, u"Tfrmedos1"_s), u"O1"_s),
                  screen(u"Histórico de Serviços por Cliente"_s, u"Tfrmhis"_s, modeless),
              }),
        group(u"&Relatórios"_s,
              {
                  screen(u"Movimento do Caixa"_s, u"Tfrmrelcaixa"_s),
                  screen(u"Movimento Financeiro"_s, u"Tfrmprevisao"_s),
                  screen(u"Resumo Financeiro"_s, u"Tfrmresfin"_s),
                  screen(u"Extrato Simples a Receber"_s, u"Tfrmextratocli"_s, modeless),
                  screen(u"Relação de Contas a &Receber"_s, u"Tfrmrchq"_s),
                  screen(u"Extrato das Contas de Clientes"_s, u"Tfrmextcompleto"_s),
                  screen(u"Relação de &Contas a Pagar"_s, u"Tfrmrchq1"_s),
                  submenu(u"Vendas"_s,
                          {
                              screen(u"Relação das Vendas"_s, u"Tfrmrelven"_s),
                              screen(u"Produtos Vendidos"_s, u"Tfrmrprv"_s),
                              screen(u"Comissões dos Vendedores"_s, u"Tfrmcomiss"_s),
                              screen(u"Produtos Vendidos por Fornecedor"_s, u"Tfrmprvfor"_s, modeless),
                              screen(u"Total das Vendas por Grupo"_s, u"Tfrmvendasgru"_s, modeless),
                          }),
                  screen(u"Relação das Compras"_s, u"Tfrmrelcom"_s),
                  screen(u"Sugestão de Compra"_s, u"Tfrmsugestao"_s),
                  screen(u"&Fluxo de Caixa"_s, u"TFRMFLUXO"_s),
                  screen(u"Relação de &Notas Fiscais"_s, u"Tfrmconsnf"_s, modeless),
                  screen(u"Relação das Ordens de Serviço"_s, u"Tfrmrprv1"_s),
                  screen(u"Lista de Preços"_s, u"Tfrmlista"_s),
                  screen(u"Conferência do Estoque"_s, u"Tfrmconfest"_s, modeless),
                  screen(u"Produtos Sem &Movimento"_s, u"Tfrmsemmov"_s),
                  screen(u"Extrato da Movimentação de Produtos"_s, u"Tfrmexpro"_s),
                  screen(u"Inventário"_s, u"Tfrminvgru1"_s),
                  screen(u"Inven&tário por Grupo e Estoque Mínimo"_s, u"Tfrminvgru"_s),
                  screen(u"Inventário Analítico"_s, u"Tfrmretro1"_s),
                  screen(u"Inventário Retroativo"_s, u"Tfrmretro"_s),
                  screen(u"Fic&ha Cadastral de Clientes"_s, u"Tfrmrelcli"_s),
                  screen(u"Ficha Cadastral de Fornecedores"_s, u"Tfrmrelfor"_s),
                  screen(u"Aniversariantes/Data de Cadastro"_s, u"Tfrmrelcliniver"_s),
                  submenu(u"Boletos"_s,
                          {
                              screen(u"Emissão de Boleto Bancário"_s, u"Tfrmselbol"_s),
                              screen(u"Relação dos Boletos Enviados"_s, u"Tfrmrelbol"_s, modeless),
                              screen(u"Boleto Bancário Avulso"_s, u"Tfrmselbolav"_s),
                          }),
              }),
        group(u"&Utilitários"_s,
              {
                  screen(u"Gerar Faturamento"_s, u"Tfrmgerafat"_s),
                  screen(u"Configuração dos Boletos"_s, u"Tfrmconfbol"_s),
                  screen(u"Configuração da Nota Fiscal Eletrônica"_s, u"Tfrmconfnfe"_s),
                  chosen(u"Enviar Arquivos XMLs para Contabilidade"_s, gTipoTela, u"TOUCH"_s, u"Tfrmenviarsat"_s,
                         u"Tfrmenviarcont"_s),
                  screen(u"Troca de Produtos entre FILIAL e MATRIZ"_s, u"Tfrmproduto3"_s),
                  screen(u"Ajuste de estoque"_s, u"Tfrmajuste"_s),
                  screen(u"Registro da Movimentação de Produtos"_s, u"Tfrmregprod"_s),
                  screen(u"Correção do custo das vendas"_s, u"Tfrmaccusto"_s),
                  screen(u"Etiquetas 3 Carreiras (5 x 3)"_s, u"Tfrmetq"_s),
                  screen(u"Etiquetas 2 Carreiras"_s, u"Tfrmarqox"_s),
                  screen(u"Etiquetas 3 Carreiras (3 X 2 cm)"_s, u"Tfrmarqox1"_s),
                  screen(u"Etiquetas 1 Carreira (4 X 3 cm)"_s, u"Tfrmarqox2"_s),
                  prepared(screen(u"Etiquetas 1 Carreira (3 x 2 cm)"_s, u"Tfrmarqox3"_s), Preparation::OriginMenu),
                  screen(u"Etiquetas de Produtos"_s, u"Tfrmetqprd1"_s),
                  screen(u"Etiquetas de destacar (3,5 X 5,5)"_s, u"Tfrmargox4"_s),
                  screen(u"Etiquetas pelas Entradas"_s, u"Tfrmetqentr"_s),
                  screen(u"Exportação de dados para Integração"_s, u"Tfrmexpfrente"_s),
                  screen(u"&Sobre"_s, u"Tfrmsobre"_s, modeless),
              }),
    };
}

}  // namespace

const QList<MenuGroup>& menuPrincipal() {
    // Built on the first call and kept until the program ends, so references to its entries stay
    // valid. Building does not read the values of the settings, only refers to them, so what they
    // hold at the first call does not fix which screens open later.
    static const QList<MenuGroup> menu = buildMenuGroups();
    return menu;
}

// These texts repeat captions from buildMenuGroups letter for letter, ampersands and accents
// included. A caption changed there has to be changed here as well, or its button no longer
// matches an entry.
const QStringList& toolbarCaptions() {
    static const QStringList captions = {u"&Clientes"_s,
                                         u"&Fornecedores"_s,
                                         u"&Produtos"_s,
                                         u"Pedido de Venda"_s,
                                         u"&Entrada de Mercadorias Com Preço de Venda"_s,
                                         u"&Recebimentos"_s,
                                         u"&Pagamentos"_s,
                                         u"Compromissos Financeiros"_s,
                                         u"&Sair"_s};
    return captions;
}
