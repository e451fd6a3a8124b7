// The screen's figures against a sale's rows: each place that stores a
// figure otherwise than the screen showed it is named.

#include "app/testing/screenagrees.h"
#include "app/testing/testdatabase.h"
#include "platform/db/firebirdconnection.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A sale whose rows in four tables all agree with `asStored`. Google Test makes a new fixture for
// each test, and with it a new database, so rows changed in one test do not reach the next.
class ScreenAgrees : public ::testing::Test {
protected:
    void SetUp() override {
        // Sale 100 of customer 20: 30,00 less 5,00, paid 30,00 in form 1 for
        // instalments of 25,00 and its receivable of 25,00.
        run("insert into orcamento (emp_codigo, orc_numero, orc_pedido, cli_codigo, orc_formapg, onf_total, "
            "orc_desconto) values (1, 100, 100, 20, 1, 25, 5)");
        // The amount received is compared with opg_valor, hence 30 here, while the total of 25 is
        // looked for in the other three tables.
        run("insert into orcapg (emp_codigo, orc_numero, fpg_codigo, opg_ordem, opg_valor, opg_real) "
            "values (1, 100, 1, 1, 30, 25)");
        run("insert into pagamento (emp_numero, orc_numero, pag_ordem, pag_valor, fpg_codigo) values (1, 100, 1, 25, 1)");
        run("insert into receber (emp_codigo, ctr_lcto, orc_numero, cli_codigo, ctr_debito, ctr_credito) "
            "values (1, 1, 100, 20, 25, 25)");
    }
    void run(const char* sql) { db->execute(QString::fromUtf8(sql)); }

    // Declared before the connection, which is opened from it and, as members go in reverse order,
    // is destroyed first.
    TestDatabase database;
    std::unique_ptr<FirebirdConnection> db = database.connect();
    // Values in the field order of ShownFigures: total, discount, customer, payment form,
    // received, company. storedSale lists no place for the company, so that last one is not
    // compared.
    const ShownFigures asStored{Currency(25), Currency(5), 20, 1, Currency(30), 1};
};

TEST_F(ScreenAgrees, ASaleStoredAsShownAgrees) {
    EXPECT_EQ(screenDisagreements(*db, asStored, storedSale(1, 100)), QStringList());
    // What the screen did not show is not compared.
    EXPECT_EQ(screenDisagreements(*db, ShownFigures{}, storedSale(1, 100)), QStringList());
}

TEST_F(ScreenAgrees, EachPlaceThatDisagreesIsNamed) {
    // 2,50 over the total, well beyond the four cents allowed. The header and the receivable still
    // hold 25, so the total is named once.
    run("update pagamento set pag_valor = 27.50 where orc_numero = 100");
    run("update receber set cli_codigo = 1 where orc_numero = 100");
    // The payment line keeps form 1, so only the header is named.
    run("update orcamento set orc_formapg = 2 where orc_numero = 100");
    ShownFigures shown = asStored;
    // Here the screen's side is changed instead of a row.
    shown.received = Currency(50);
    // The expected lines stand in the order of storedSale's list, not in that of the changes
    // above.
    EXPECT_EQ(screenDisagreements(*db, shown, storedSale(1, 100)),
              QStringList({u"total: the screen showed 25,00, the sum of its instalments (PAGAMENTO.PAG_VALOR) "
                           "holds 27,50"_s,
                           u"customer: the screen showed 20, RECEBER.CLI_CODIGO holds 1"_s,
                           u"payment form: the screen showed 1, ORCAMENTO.ORC_FORMAPG holds 2"_s,
                           u"amount received: the screen showed 50,00, the sum of its payment lines "
                           "(ORCAPG.OPG_VALOR) holds 30,00"_s}));
}

}  // namespace
