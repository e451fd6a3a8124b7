// A product deleted on one terminal while another sells it: a sale that took
// it before it was deleted is not closed.

#include "acceptance/terminals/terminalsfixture.h"
#include "masterdata/productpricing.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "sales/counter/counterpayments.h"
#include "sales/counter/saleclosing.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int Product = 22;

class ProductOnTwoTerminals : public TwoTerminals {
protected:
    ProductOnTwoTerminals() {
        reader->execute(u"insert into produtos (pro_codigo, descricao, preco, qtdatual) values (22, 'CAFE', 10, 50)"_s);
    }
    // The product as terminal 1's register reads it.
    std::unique_ptr<Dataset> registered() {
        auto rows = std::make_unique<Dataset>(first.get());
        rows->setSql(u"select * from produtos where pro_codigo = 22"_s);
        rows->setUpdateTable(u"PRODUTOS"_s);
        rows->open();
        return rows;
    }
    // A sale on terminal 2 with the product posted, as the counter posts an
    // item; paid in money (form 1, a row of every database).
    int saleWithTheProduct() {
        const int number = int(second->nextGeneratorValue(u"orcamento_id"_s));
        second->execute(u"insert into orcamento (emp_codigo, orc_numero, cli_codigo, orc_pedido, orc_tipo, orc_data) "
                        "values (1, :orc, 1, 0, 'O', cast(shop_now() as date))"_s,
                        {{u"orc"_s, number}});
        second->execute(u"insert into itensorca (emp_codigo, orc_numero, pro_codigo, ite_item, ite_quantidade, "
                        "ite_unitario, ite_total) values (1, :orc, 22, 1, 1, 10, 10)"_s,
                        {{u"orc"_s, number}});
        return number;
    }
    SaleClosingResult close(int number) {
        recordPayment(*second, number, paymentFormTerms(*second, 1), Currency(10), Currency(10));
        SaleClosingInput in;
        in.number = number;
        in.date = in.today = shopToday();
        in.customer = 1;
        in.bxEst = u"N"_s;
        return closeSale(*second, in);
    }
};

TEST_F(ProductOnTwoTerminals, ASaleThatTookTheProductBeforeItWasDeletedIsNotClosed) {
    auto product = registered();  // terminal 2 is typing it into a sale
    ASSERT_FALSE(deleteUnusedProduct(*product, Product).has_value());
    const int sale = saleWithTheProduct();
    try {
        close(sale);
        FAIL() << "the sale closed on a product that no longer exists";
    } catch (const std::runtime_error& refused) {
        EXPECT_TRUE(QString::fromUtf8(refused.what()).startsWith(u"O produto 22 desta venda não está mais cadastrado"_s))
            << refused.what();
    }
    EXPECT_EQ(value(u"select orc_pedido from orcamento where orc_numero = :orc"_s, {{u"orc"_s, sale}}).toInt(), 0);
}

}  // namespace
