/*
 * Fills the database with a small, fixed shop and gives tests short ways to add documents, lines
 * and receivables to it. SetUp() writes the groups, products, kits, payment forms and client; the
 * helpers then insert rows with plain SQL, bypassing the document rules, so a test decides exactly
 * what state those rules meet. Other helpers read results back, make deletes fail on purpose, or
 * set up a terminal or user accounts for tests that need them.
 */
#include "sales/orders/tests/quotefixture.h"

#include "app/globals.h"
#include "app/settings.h"
#include "platform/db/sqlvalue.h"
#include "platform/db/valueconversion.h"
#include "platform/security/usercontrol.h"

using namespace Qt::StringLiterals;
using namespace valueconversion;

QuoteFixture::QuoteFixture() = default;
// Defined here, after usercontrol.h is included, because destroying users_ needs the complete
// UserControl type.
QuoteFixture::~QuoteFixture() = default;

// The base SetUp() goes first, before anything is written through db. Tests count on the figures
// below, above all the opening stock of 100 for each product, so changing one means changing their
// expectations.
void QuoteFixture::SetUp() {
    StartedDataModule::SetUp();
    db->execute(u"insert into cfo (cfo_codigo, cfo_tipo) values ('5102', 'S')"_s);
    db->execute(u"update empresa set cfop = '5102' where emp_empresa = 1"_s);
    db->execute(u"insert into grupo (codigo, nome, estoque, proprio) values (1, 'LOJA', 'S', 'S')"_s);
    // The 'N' in estoque marks a group whose products keep no stock when sold on a line of their
    // own.
    db->execute(u"insert into grupo (codigo, nome, estoque, proprio) values (2, 'SERVICOS', 'N', 'N')"_s);
    // Each product stands for one case. Group 99 is deliberately never inserted, and a nullptr
    // here ends up as SQL null rather than an empty string.
    const struct {
        int code;
        int group;
        const char* barcode;
        const char* materiaprima;
    } products[] = {{Plain, 1, "7891000100103", nullptr}, {NoStockGroup, 2, nullptr, nullptr},
                    {MissingGroup, 99, nullptr, nullptr}, {ExtraBarcode, 1, nullptr, nullptr},
                    {Kit, 1, nullptr, nullptr},           {KitSoldWhole, 1, nullptr, "P"}};
    for (const auto& p : products)
        db->execute(
            u"insert into produtos (pro_codigo, descricao, gru_codigo, preco, prprazo, custo, qtdatual, "
            "pro_codbarras, materiaprima, unidade, aliquota, reducao, ipi, strib) "
            "values (:pro, :descr, :gru, 10, 12, 4, 100, :barras, :mp, 'UN', 18, 0, 0, '000')"_s,
            {{u"pro"_s, p.code},
             {u"descr"_s, u"PRODUTO %1"_s.arg(p.code)},
             {u"gru"_s, p.group},
             {u"barras"_s, p.barcode ? QVariant(QString::fromLatin1(p.barcode)) : QVariant()},
             {u"mp"_s, p.materiaprima ? QVariant(QString::fromLatin1(p.materiaprima)) : QVariant()}});
    // This product has no pro_codbarras, so its barcode can be found only through the barras
    // table.
    db->execute(u"insert into barras (pro_barras, pro_codigo) values ('7890000000017', :pro)"_s,
                {{u"pro"_s, ExtraBarcode}});
    // Both kits get the same components, 2 Plain and 1 NoStockGroup, so any difference in how they
    // move stock comes from materiaprima alone.
    for (const int kit : {Kit, KitSoldWhole}) {
        db->execute(u"insert into composicao (pro_codigo, com_produto, com_qtde) values (:kit, :pro, 2)"_s,
                    {{u"kit"_s, kit}, {u"pro"_s, Plain}});
        db->execute(u"insert into composicao (pro_codigo, com_produto, com_qtde) values (:kit, :pro, 1)"_s,
                    {{u"kit"_s, kit}, {u"pro"_s, NoStockGroup}});
    }
    // The two forms differ in fpg_credito: 'N' for an ordinary one and 'C' for the conditional
    // one.
    db->execute(u"insert into formapg (fpg_codigo, fpg_descricao, fpg_credito) values (2, 'PRAZO', 'N')"_s);
    db->execute(u"insert into formapg (fpg_codigo, fpg_descricao, fpg_credito) values (3, 'CONDICIONAL', 'C')"_s);
    db->execute(
        u"insert into cliente (cli_codigo, cli_nome, cli_situacao, cli_limite, cli_libera, fpg_formapg) "
        "values (:cli, 'MARIA DA SILVA', 'N', 0, 0, 0)"_s,
        {{u"cli"_s, Client}});
}

// The caller picks the number, and the company's emp_orcamento counter isn't advanced. A pedido of
// 0 makes a quote, any other number an order. An empty nome is stored as null, which is how a test
// makes a nameless document.
void QuoteFixture::storeDocument(int number, int pedido, int client, int formaPg, const QString& tipo,
                                 const QString& nome) {
    db->execute(
        u"insert into orcamento (emp_codigo, orc_numero, orc_pedido, cli_codigo, orc_formapg, orc_tipo, "
        "orc_nome, orc_data, orc_desconto, onf_nota, cfo_codigo) values (1, :orca, :ped, :cli, :fpg, :tipo, :nome, "
        "cast(shop_now() as date), 0, 0, '5102')"_s,
        {{u"orca"_s, number},
         {u"ped"_s, pedido},
         {u"cli"_s, client},
         {u"fpg"_s, formaPg},
         {u"tipo"_s, tipo},
         {u"nome"_s, nome.isEmpty() ? QVariant() : QVariant(nome)}});
}

// Leaves stock alone and computes the total from quantity and price. An empty encomenda becomes
// null, and the complement and cfo_codigo are left for the code under test to fill.
void QuoteFixture::addLine(int number, int product, int item, Currency quantity, Currency price,
                           const QString& encomenda) {
    db->execute(
        u"insert into itensorca (emp_codigo, orc_numero, pro_codigo, ite_item, ite_quantidade, ite_unitario, "
        "ite_total, ite_encomenda) values (1, :orca, :pro, :item, :qtd, :unit, :total, :enc)"_s,
        {{u"orca"_s, number},
         {u"pro"_s, product},
         {u"item"_s, item},
         {u"qtd"_s, currencyValue(quantity)},
         {u"unit"_s, currencyValue(price)},
         {u"total"_s, currencyValue(quantity * price)},
         {u"enc"_s, encomenda.isEmpty() ? QVariant() : QVariant(encomenda)}});
}

// Always booked to the fixture's Client, whichever client the document has, and due 30 days from
// today. The payment date isn't set even when a credit is given, so a test that wants one must
// update ctr_pgto.
void QuoteFixture::addReceivable(int number, int lcto, Currency debit, Currency credit) {
    db->execute(
        u"insert into receber (emp_codigo, ctr_lcto, orc_numero, cli_codigo, ctr_debito, ctr_credito, "
        "ctr_data, ctr_vencto) values (1, :lcto, :orca, :cli, :deb, :cred, cast(shop_now() as date), cast(shop_now() as date) + 30)"_s,
        {{u"lcto"_s, lcto},
         {u"orca"_s, number},
         {u"cli"_s, Client},
         {u"deb"_s, currencyValue(debit)},
         {u"cred"_s, currencyValue(credit)}});
}

// The caixa row carries the same terminal, 60, as gTerminal, and the date comes from shop_now(),
// so the session counts as today's by the database's clock.
void QuoteFixture::openKeyboardQuoteTerminal() {
    gTerminal = 60;
    gTipoLoja = u"COMPA"_s;
    db->execute(
        u"insert into caixa (cax_data, cax_terminal, cax_turno, cax_codigo, cax_id) values (cast(shop_now() as date), 60, 1, "
        "0, 1)"_s);
}

Currency QuoteFixture::stock(int product) {
    return toCurrency(db->value(u"select qtdatual from produtos where pro_codigo = :pro"_s, {{u"pro"_s, product}}));
}

// Binds only :orca, so the statement must use that name. It returns any single number, not just a
// count(*), and a null reads as 0.
int QuoteFixture::count(const QString& sql, int number) { return db->value(sql, {{u"orca"_s, number}}).toInt(); }

// The table name is pasted into the text because an identifier can't be a bound parameter. The
// exception and trigger have fixed names, so a second call in the same database would fail on
// creating them.
void QuoteFixture::failDeletesOf(const QString& table) {
    db->execute(u"create exception e_falha_teste 'falha injetada'"_s);
    db->execute(
        u"create trigger t_falha_teste for %1 before delete as begin exception e_falha_teste; end"_s.arg(table));
}

// Built and prepared on the first call; later calls return the same object, which the fixture
// owns. The failure delay is zero so that tests of wrong passwords don't have to wait.
UserControl& QuoteFixture::newDatabaseUsers() {
    if (!users_) {
        UserControlSettings settings;
        settings.initialAdminPassword = adminPassword;
        settings.failureDelay = std::chrono::milliseconds(0);
        users_ = std::make_unique<UserControl>(*dmvend->juxdados, settings);
        // EXPECT, since ASSERT can't be used in a function that returns a value.
        EXPECT_TRUE(users_->prepare());
    }
    return *users_;
}
