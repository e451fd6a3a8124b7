#include "app/centraliza.h"
#include "app/datamodule.h"
#include "app/globals.h"
#include "app/productlookup.h"
#include "app/stockmovement.h"
#include "app/testing/datamodulefixture.h"
#include "platform/clock/shopclock.h"
#include "platform/db/databaseerror.h"
#include "platform/db/dataset.h"

#include <gtest/gtest.h>

namespace {

Currency money(const char* plain) { return *Currency::parsePlain(QString::fromLatin1(plain)); }

// Products, compositions and document lines go in before the data module starts.
class StockRoutines : public DataModuleFixture {
protected:
    void product(int code, const QString& stock, const QVariant& group = {}, const QString& barcode = {},
                 const QString& materiaPrima = {}) {
        db->execute(
            "insert into produtos (pro_codigo, descricao, qtdatual, gru_codigo, pro_codbarras, materiaprima, "
            "preco, prprazo, unidade) values (:c, :d, :q, :g, :b, :m, 10, 12, 'UN')",
            {{"c", code},
             {"d", QString("P%1").arg(code)},
             {"q", sqlValue(*Currency::parsePlain(stock))},
             {"g", sqlValue(group)},
             {"b", barcode.isEmpty() ? QVariant() : QVariant(barcode)},
             {"m", materiaPrima.isEmpty() ? QVariant() : QVariant(materiaPrima)}});
    }
    void component(int kit, int part, const QString& quantity) {
        db->execute("insert into composicao (pro_codigo, com_produto, com_qtde) values (:k, :p, :q)",
                    {{"k", kit}, {"p", part}, {"q", sqlValue(*Currency::parsePlain(quantity))}});
    }
    void line(int item, int code, const QString& quantity) {
        db->execute(
            "insert into itensorca (emp_codigo, orc_numero, pro_codigo, ite_item, ite_quantidade) "
            "values (1, 50, :p, :i, :q)",
            {{"p", code}, {"i", item}, {"q", sqlValue(*Currency::parsePlain(quantity))}});
    }
    void openDocument() {
        Dataset& itens = *module->tblitensorca;
        itens.reopen({{"emp", 1}, {"orca", 50}});
    }
    QString stock(int code) {
        const qint64 units =
            db->value("select cast(qtdatual * 10000 as bigint) from produtos where pro_codigo = :c", {{"c", code}})
                .toLongLong();
        return Currency::fromUnits(units).toPlain(4);
    }
};

TEST(Centraliza, PadsWithHalfTheFreeWidthAndDropsWhatDoesNotFit) {
    EXPECT_EQ(Centraliza("abc", 8), "  abc");
    EXPECT_EQ(Centraliza("abcd", 4), "abcd");
    EXPECT_EQ(Centraliza("ABCDEFGHIJKL", 10), "");
}

TEST_F(StockRoutines, SearchOrderFollowsTheModeAndTheCodeLength) {
    product(123, "0", {}, "555555");
    product(1234567, "0");
    product(12345678, "0");
    product(7, "0", {}, "1234567");  // a bar code equal to another product's code
    product(8, "0");
    db->execute("insert into barras (pro_barras, pro_codigo) values ('9999999', 8)");
    db->execute("insert into barras (pro_barras, pro_codigo) values ('123', 8)");
    startDataModule();
    struct Case {
        QString mode, code;
        bool found;
        int product;
    };
    const Case cases[] = {
        {"", "123", true, 123},  // short: product code only
        {"", "abc", false, 0},  // not a number: code 0
        {"", "1234567", true, 7},  // bar code before product code
        {"", "9999999", true, 8},  // extra bar code
        {"", "12345678", false, 0},  // eight characters: never a product code
        {"", "555555", true, 123},  {"B", "123", true, 8},  // bar codes only: the extra bar code 123
        {"B", "1234567", true, 7},  {"B", "12345678", false, 0},
    };
    for (const Case& c : cases) {
        gSatReferen = c.mode;
        gProCodigo = -1;
        EXPECT_EQ(BuscaProduto(c.code, "V"), c.found) << c.mode.toStdString() << " " << c.code.toStdString();
        EXPECT_EQ(gProCodigo, c.found ? c.product : -1) << c.code.toStdString();
        if (c.found) EXPECT_EQ(module->tblproduto->fieldByName("PRO_CODIGO").asInteger(), c.product);
        else EXPECT_TRUE(module->tblproduto->isEmpty()) << c.code.toStdString();
    }
    gSatReferen = "";
    db->execute("delete from produtos where pro_codigo = 7");
    EXPECT_TRUE(BuscaProduto("1234567", "V"));  // then tried as a product code
    EXPECT_EQ(gProCodigo, 1234567);
}

TEST_F(StockRoutines, PriceComesFromTheCustomerTableThenFromTheMode) {
    product(1, "0");
    product(2, "0");
    db->execute("insert into tbpreco (pro_codigo, cli_codigo, tpr_preco) values (2, 1, 7.5)");
    startDataModule();
    EXPECT_TRUE(BuscaProduto("1", "V"));
    EXPECT_EQ(gProPreco, money("10"));
    EXPECT_EQ(gProUnidade, "UN");
    EXPECT_TRUE(BuscaProduto("1", "P"));
    EXPECT_EQ(gProPreco, money("12"));
    for (const char* mode : {"V", "P"}) {
        EXPECT_TRUE(BuscaProduto("2", mode));
        EXPECT_EQ(gProPreco, money("7.5")) << mode;
    }
    EXPECT_FALSE(BuscaProduto("3", "V"));  // the globals keep the last product
    EXPECT_EQ(gProCodigo, 2);
}

TEST_F(StockRoutines, KitsMoveTheirComponentsAndGroupsOutOfStockMoveNothing) {
    db->execute("insert into grupo (codigo, estoque) values (1, 'N')");
    db->execute("insert into grupo (codigo, estoque) values (2, 'S')");
    product(10, "5");  // kit
    product(11, "100");  // A
    product(12, "100");  // B
    component(10, 11, "3");
    component(10, 12, "0.5");
    product(20, "5", {}, {}, "P");  // kit that moves itself
    component(20, 11, "1");
    product(30, "4", 1);  // group kept out of stock
    product(31, "10", 2);
    product(32, "10", 99);  // group without a row
    line(1, 10, "2");
    line(2, 20, "2");
    line(3, 30, "1");
    line(4, 31, "1.5");
    line(5, 32, "1");
    line(6, 40, "1");  // product deleted since
    startDataModule();
    openDocument();
    EXPECT_TRUE(BaixaEstoque());
    EXPECT_EQ(stock(10), "5.0000");
    EXPECT_EQ(stock(11), "94.0000");
    EXPECT_EQ(stock(12), "99.0000");
    EXPECT_EQ(stock(20), "3.0000");
    EXPECT_EQ(stock(30), "4.0000");
    EXPECT_EQ(stock(31), "8.5000");
    EXPECT_EQ(stock(32), "9.0000");
    EXPECT_EQ(db->value("select cast(ultimavenda as date) from produtos where pro_codigo = 31").toDate(),
              shopToday());

    module->tblitensorca->close();  // the give-back opens it itself
    EXPECT_TRUE(EstornaEstoque());
    for (auto [code, expected] : {std::pair{11, "100.0000"}, {12, "100.0000"}, {20, "5.0000"}, {31, "10.0000"}})
        EXPECT_EQ(stock(code), expected) << code;
}

TEST_F(StockRoutines, AFailureHalfWayLeavesEveryStockAsItWas) {
    product(1, "10");
    product(2, "10");
    product(3, "10");
    line(1, 1, "1");
    line(2, 2, "1");
    line(3, 3, "1");
    startDataModule();
    openDocument();
    // Another workstation holds product 2: its update fails at once.
    auto other = database.connect();
    other->beginTransaction();
    other->execute("update produtos set descricao = 'X' where pro_codigo = 2");
    EXPECT_THROW(BaixaEstoque(), DatabaseError);
    other->rollback();
    for (int code : {1, 2, 3}) EXPECT_EQ(stock(code), "10.0000") << code;
    EXPECT_EQ(module->tblproduto->state(), Dataset::State::Browse);
    EXPECT_FALSE(module->juxdados->inTransaction());
    // Once free, the same document moves whole.
    EXPECT_TRUE(BaixaEstoque());
    for (int code : {1, 2, 3}) EXPECT_EQ(stock(code), "9.0000") << code;
}

TEST_F(StockRoutines, AMovementJoinsTheCallersTransaction) {
    product(1, "10");
    line(1, 1, "2");
    startDataModule();
    openDocument();
    Connection& connection = *module->tblproduto->connection();
    connection.beginTransaction();
    EXPECT_TRUE(BaixaEstoque());
    EXPECT_TRUE(connection.inTransaction());  // left for the caller to end
    connection.rollback();
    EXPECT_EQ(stock(1), "10.0000");
    connection.beginTransaction();
    EXPECT_TRUE(BaixaEstoque());
    connection.commit();
    EXPECT_EQ(stock(1), "8.0000");
}

TEST_F(StockRoutines, DeductingNeedsTheDocumentOpen) {
    startDataModule();
    module->tblitensorca->close();
    EXPECT_THROW(BaixaEstoque(), DatabaseError);
}
}  // namespace
