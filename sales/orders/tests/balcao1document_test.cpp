/*
 * Takes counter documents through their life on the fixture's database: created as a quote, given
 * a line and instalments, confirmed into an order with receivables and a stock write-off, and
 * reversed. SetUp adds the CFOP flags, payment form and till row that the rules depend on.
 * document() then builds a quote ready to confirm, and confirm() turns it into an order. The calls
 * mostly run on main(), while rows are prepared and checked through db; one test uses the two as
 * separate terminals.
 */
#include "app/datamodule.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/valueconversion.h"
#include "sales/orders/balcao1document.h"
#include "sales/orders/balcao1instalments.h"
#include "sales/orders/quotedocument.h"
#include "sales/orders/tests/quotefixture.h"

#include <QDateTime>

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

// The till that SetUp opens. Callers pass just the terminal, and the tests expect the cashier, and
// on confirming also shift 2, to turn up in the document.
constexpr int Terminal = 3, Cashier = 7;

}  // namespace

class Balcao1Document : public QuoteFixture {
protected:
    // The rules alone, on documents of the test's own making.
    Balcao1Document() { leaveBooksUnchecked(); }
    // The base set-up runs first because the statements here build on the data it leaves.
    void SetUp() override {
        QuoteFixture::SetUp();
        // cfo_receber 'S' lets confirming write receivables;
        // ReceivablesFollowThePaymentFormAndTheCfop later turns it to 'N' and expects none.
        db->execute(u"update cfo set cfo_receber = 'S', cfo_imposto = 'S' where cfo_codigo = '5102'"_s);
        // fpg_credito 'S' marks a form settled at once, so receivables of form 4 are written as
        // already paid.
        db->execute(u"insert into formapg (fpg_codigo, fpg_descricao, fpg_credito) values (4, 'CARTAO', 'S')"_s);
        // The row is dated by the database's shop_now(), whereas the documents are dated by
        // shopToday().
        db->execute(
            u"insert into caixa (cax_data, cax_terminal, cax_turno, cax_codigo, cax_id) "
            "values (cast(shop_now() as date), :term, 2, :cax, 1)"_s,
            {{u"term"_s, Terminal}, {u"cax"_s, Cashier}});
    }

    // The connection behind the product dataset, the same dataset that the product look-up test
    // searches.
    Connection& main() { return *dmvend->tblproduto->connection(); }

    // A new document of `product` x 2 at 10,00 for the fixture's client,
    // paid in `count` instalments of form `form` after a down payment.
    int document(int form, int count, Currency downPayment = {}, int product = Plain) {
        // The header comes first, since the number it returns is the key of the line and the
        // instalments.
        const int number = createBalcao1Document(main(), {1, Terminal, u"Obrigado"_s, shopToday()});
        db->execute(
            u"update orcamento set cli_codigo = :cli, orc_nome = 'MARIA', orc_formapg = :fpg "
            "where orc_numero = :orca"_s,
            {{u"cli"_s, Client}, {u"fpg"_s, form}, {u"orca"_s, number}});
        // The third argument is the item number and the fourth the quantity: item 2, two units. At
        // addLine's default price this makes the 20,00 that the plan below finances.
        addLine(number, product, 2, Currency(2));
        // Gives the order a commission to add up: confirming with no discount must carry this 1 to
        // orc_comissao.
        db->execute(u"update itensorca set ite_comissao = 1 where orc_numero = :orca"_s, {{u"orca"_s, number}});
        // The down payment comes on top of the financed 20,00 and does not reduce it. With count 2
        // and a down payment of 5,00 the rows are 5,00, 10,00 and 10,00, so three receivables
        // follow.
        replaceInstalments(main(), 1, number,
                           balcao1Instalments({shopToday(),
                                               30,
                                               count,
                                               Currency(20),
                                               downPayment,
                                               {},
                                               form,
                                               u"FORMA"_s,
                                               shopToday()}));
        return number;
    }

    // Takes the form again, and it has to be the one given to document(), so that header,
    // instalments and confirmation agree.
    ConfirmedOrder confirm(int number, int form) {
        return confirmBalcao1Order(main(), {1, number, Terminal, true, form, shopToday(), true});
    }
};

TEST_F(Balcao1Document, ANewDocumentIsAQuoteOfTheCashierWithTheCompanysMessage) {
    const int number = createBalcao1Document(main(), {1, Terminal, u"Volte sempre"_s, QDate(2025, 3, 14)});
    EXPECT_GT(number, 0);
    // The document number is drawn from the company's counter, which must stand at the number just
    // given out.
    EXPECT_EQ(count(u"select emp_orcamento from empresa where emp_empresa = 1"_s), number);
    const ResultSet header = db->query(
        u"select fun_codigo, orc_pedido, orc_formapg, orc_pedobs, orc_tipo, cfo_codigo, orc_desconto, orc_data, "
        "orc_hora from orcamento where orc_numero = :orca"_s,
        {{u"orca"_s, number}});
    ASSERT_EQ(header.rows.size(), 1);
    const QVariantList& h = header.rows[0];
    EXPECT_EQ(h[0].toInt(), Cashier);
    // An order number of zero is what marks the document as still a quote.
    EXPECT_EQ(h[1].toInt(), 0);
    EXPECT_EQ(h[2].toInt(), 1);
    EXPECT_EQ(h[3].toString(), u"Volte sempre"_s);
    EXPECT_EQ(h[4].toString(), u"O"_s);
    EXPECT_EQ(h[5].toString(), u"5102"_s);
    EXPECT_EQ(toCurrency(h[6]), Currency());
    EXPECT_EQ(h[7].toDateTime().date(), QDate(2025, 3, 14));
    EXPECT_TRUE(QTime::fromString(h[8].toString(), u"hh:mm:ss"_s).isValid());  // the time it was made
}

// The item carries a tax base of 20 and a tax of 3,60. The total stays 20,00 in each case, and
// just the tax figures depend on the three settings.
TEST_F(Balcao1Document, HeaderTotalsCarryTaxesOnlyWhereTheCompanyAndCfopSaySo) {
    const int number = createBalcao1Document(main(), {1, Terminal, {}, shopToday()});
    addLine(number, Plain, 2, Currency(2));
    db->execute(u"update itensorca set ite_baseicms = 20, ite_icms = '3.6' where orc_numero = :orca"_s,
                {{u"orca"_s, number}});
    // The first case is the taxed one, and each of the others changes a single setting, which
    // alone must be enough to drop the tax.
    const struct {
        const char *digito, *simples, *imposto;
        bool taxed;
    } cases[] = {{"N", "3", "S", true}, {"S", "3", "S", false}, {"N", "1", "S", false}, {"N", "3", "N", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.digito) + c.simples + c.imposto);
        const HeaderTotals totals = writeItemTotals(
            main(), 1, number,
            {QString::fromLatin1(c.digito), QString::fromLatin1(c.simples), QString::fromLatin1(c.imposto)});
        EXPECT_EQ(totals.total, Currency(20));
        EXPECT_EQ(totals.icms, c.taxed ? *Currency::parse(u"3,6") : Currency());
        // The same document serves all four cases. The first leaves a base of 20 in the header, so
        // the later ones also show that an untaxed pass writes zero over it.
        EXPECT_EQ(toCurrency(db->value(u"select onf_baseicms from orcamento where orc_numero = :orca"_s,
                                       {{u"orca"_s, number}})),
                  c.taxed ? Currency(20) : Currency());
    }
}

TEST_F(Balcao1Document, ConfirmingWritesTheOrderItsReceivablesAndTheStock) {
    // Set to 1 beforehand so that the zero checked below can only come from confirming, which uses
    // the client's release up.
    db->execute(u"update cliente set cli_libera = 1 where cli_codigo = :cli"_s, {{u"cli"_s, Client}});
    const int number = document(OnAccount, 2, Currency(5));
    const ConfirmedOrder order = confirm(number, OnAccount);
    EXPECT_GT(order.pedido, 0);
    // The down payment counts as a receivable too: one plus two instalments.
    EXPECT_EQ(order.receivables, 3);
    const ResultSet header = db->query(
        u"select orc_pedido, orc_caixa, cax_terminal, cax_turno, orc_comissao from orcamento where orc_numero = :orca"_s,
        {{u"orca"_s, number}});
    EXPECT_EQ(header.rows[0][0].toInt(), order.pedido);
    EXPECT_EQ(header.rows[0][1].toInt(), Cashier);
    EXPECT_EQ(header.rows[0][2].toInt(), Terminal);
    EXPECT_EQ(header.rows[0][3].toInt(), 2);
    EXPECT_EQ(toCurrency(header.rows[0][4]), Currency(1));  // the items' commissions less no discount
    // Order numbers and receivable numbers come from separate company counters. One order was
    // drawn here, and the receivables counter moved on by three, one for each entry.
    EXPECT_EQ(count(u"select emp_pedido from empresa where emp_empresa = 1"_s), order.pedido);
    EXPECT_EQ(count(u"select emp_receber from empresa where emp_empresa = 1"_s), 3);
    EXPECT_EQ(count(u"select cli_libera from cliente where cli_codigo = 5"_s), 0);
    // On account: nothing settled, the order's number on each entry.
    EXPECT_EQ(count(u"select count(*) from receber where orc_numero = :orca and ctr_credito = 0 and ctr_pgto is null "
                    "and ctr_cheque = "_s +
                        QString::number(order.pedido),
                    number),
              3);
    // The fixture starts the product at 100 and the line sells 2.
    EXPECT_EQ(stock(Plain), Currency(98));
}

TEST_F(Balcao1Document, ReceivablesFollowThePaymentFormAndTheCfop) {
    // Both instalments fall due after today, the first in 30 days and the second a month later, so
    // minvalue picks today as the payment date of each.
    const int settled = document(4, 2);
    confirm(settled, 4);
    // Settled at once: paid on the due date, or today for one due later.
    EXPECT_EQ(count(u"select count(*) from receber where orc_numero = :orca and ctr_credito = ctr_debito "
                    "and ctr_pgto = minvalue(ctr_vencto, cast(cast(shop_now() as date) as timestamp))"_s,
                    settled),
              2);
    // Not limited to this document: no receivable in the table may carry a payment date still to
    // come.
    EXPECT_EQ(count(u"select count(*) from receber where ctr_pgto > cast(shop_now() as date)"_s), 0);
    // Goods out on approval are not owed yet, so the conditional form writes no receivables even
    // though the CFOP allows them.
    const int conditional = document(Conditional, 2);
    EXPECT_EQ(confirm(conditional, Conditional).receivables, 0);
    // Has no where clause and stays in force to the end of the test, so the kind "A" order below
    // has no receivables either.
    db->execute(u"update cfo set cfo_receber = 'N'"_s);
    const int noReceivables = document(OnAccount, 2);
    EXPECT_EQ(confirm(noReceivables, OnAccount).receivables, 0);
    EXPECT_EQ(count(u"select count(*) from receber where orc_numero = :orca"_s, noReceivables), 0);
    // Kind "A" moves no stock.
    const Currency before = stock(Plain);
    const int kindA = document(OnAccount, 1);
    // The kind is changed after document() has run, because a new document is created with kind
    // "O".
    db->execute(u"update orcamento set orc_tipo = 'A' where orc_numero = :orca"_s, {{u"orca"_s, kindA}});
    EXPECT_FALSE(confirm(kindA, OnAccount).stockMoved);
    EXPECT_EQ(stock(Plain), before);
}

TEST_F(Balcao1Document, AFailureBeforeTheStockLeavesTheQuoteAsItWas) {
    const int number = document(OnAccount, 3);
    // The exception must exist before the trigger that raises it can be created.
    db->execute(u"create exception e_falha_teste 'falha injetada'"_s);
    // Confirming updates produtos to write off the stock, so this trigger makes it throw there.
    // The checks that follow show that the order number, the receivables, their counter and the
    // stock are as before: whatever was written ahead of the failure went back with it.
    db->execute(u"create trigger t_falha_teste for produtos before update as begin exception e_falha_teste; end"_s);
    EXPECT_ANY_THROW(confirm(number, OnAccount));
    EXPECT_EQ(count(u"select orc_pedido from orcamento where orc_numero = :orca"_s, number), 0);
    EXPECT_EQ(count(u"select count(*) from receber where orc_numero = :orca"_s, number), 0);
    EXPECT_EQ(count(u"select emp_receber from empresa where emp_empresa = 1"_s), 0);
    EXPECT_EQ(stock(Plain), Currency(100));
}

TEST_F(Balcao1Document, AReversedOrderConfirmedAgainDrawsANewNumber) {
    const int number = document(OnAccount, 2);
    const int first = confirm(number, OnAccount).pedido;
    // Reversing undoes both effects of confirming: the 2 units return, making 100 again, and the
    // receivables are deleted. Confirming again must therefore take the stock once, not twice, and
    // must not reuse the first order number.
    reverseOrder(main(), 1, number, u"O"_s, std::nullopt);
    EXPECT_EQ(stock(Plain), Currency(100));
    EXPECT_EQ(count(u"select count(*) from receber where orc_numero = :orca"_s, number), 0);
    const int second = confirm(number, OnAccount).pedido;
    EXPECT_GT(second, first);
    EXPECT_EQ(stock(Plain), Currency(98));
}

TEST_F(Balcao1Document, TwoTerminalsGetDistinctDocumentAndOrderNumbers) {
    // One document is created and confirmed through main() and the other through *db, so both
    // connections draw on the same company counters.
    const int a = createBalcao1Document(main(), {1, Terminal, {}, shopToday()});
    const int b = createBalcao1Document(*db, {1, Terminal, {}, shopToday()});
    EXPECT_NE(a, b);
    // These documents have neither lines nor instalments. Kind "A" keeps stock out of the test,
    // which is about the numbers alone.
    for (const int number : {a, b})
        db->execute(u"update orcamento set orc_tipo = 'A', cli_codigo = 5 where orc_numero = :orca"_s,
                    {{u"orca"_s, number}});
    const int pa = confirmBalcao1Order(main(), {1, a, Terminal, true, 1, shopToday(), true}).pedido;
    const int pb = confirmBalcao1Order(*db, {1, b, Terminal, true, 1, shopToday(), true}).pedido;
    EXPECT_NE(pa, pb);
}

TEST_F(Balcao1Document, ProductsAreFoundByLengthAndRefusedWithoutStockWhenTheShopSays) {
    db->execute(u"update produtos set referencia = 'REF10' where pro_codigo = :pro"_s, {{u"pro"_s, Plain}});
    // With a stock of zero, the same product gives Found or NoStock depending on the refuse
    // switch.
    db->execute(
        u"insert into produtos (pro_codigo, descricao, pro_codbarras, qtdatual) values (1234567, 'SETE', "
        "'0000010', 0)"_s);
    Dataset& produtos = *dmvend->tblproduto;
    // The length of the code decides how it is read. "0000010" taken as a number would be 10, the
    // code that the first case finds, but its seven characters make it a bar code and lead to
    // product 1234567. "REF10" is searched as a reference because compraRef is "S".
    const struct {
        const char *code, *compraRef;
        bool refuse;
        Balcao1Lookup result;
        int product;
    } cases[] = {
        {"10", "N", true, Balcao1Lookup::Found, Plain},
        {"0000010", "N", false, Balcao1Lookup::Found, 1234567},  // seven characters: a bar code
        {"0000010", "N", true, Balcao1Lookup::NoStock, 1234567},
        {"7890000000017", "N", true, Balcao1Lookup::Found, ExtraBarcode},
        {"REF10", "S", true, Balcao1Lookup::Found, Plain},
        {"999", "N", true, Balcao1Lookup::NotFound, 0},
        {"abc", "N", true, Balcao1Lookup::NotFound, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(localizaBalcao1(produtos, QString::fromLatin1(c.code), QString::fromLatin1(c.compraRef), c.refuse),
                  c.result);
        // The look-up leaves the dataset on the product it found, also when it answers NoStock, so
        // the caller can still read that record.
        if (c.result != Balcao1Lookup::NotFound) {
            EXPECT_EQ(produtos.fieldByName(u"PRO_CODIGO"_s).asInteger(), c.product);
        }
    }
}
