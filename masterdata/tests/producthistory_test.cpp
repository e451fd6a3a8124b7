/*
 * Covers what the shop looks up about a product: its last sales, its last purchases, the price
 * check by a typed code and the NCM search in an online table. SetUp lists the products and leaves
 * dmvend->tbltab on product 1; the sales and purchases screens are opened without being given a
 * code and take the product from that row. The tests insert their sales and purchases directly and
 * read the screens' datasets back in the order shown. Only the NCM test needs MariaDB, and it
 * starts a server of its own.
 */
#include "app/globals.h"
#include "masterdata/frmconsulta.h"
#include "masterdata/frmncm.h"
#include "masterdata/frmultimas.h"
#include "masterdata/pricecheck.h"
#include "masterdata/productlist.h"
#include "masterdata/tests/lookupfixture.h"
#include "platform/db/dataset.h"
#include "platform/db/sqlconnection.h"
#include "platform/db/tests/mariadbserver.h"
#include "platform/testing/scripteddialogs.h"

#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class ProductHistoryTest : public MasterdataFixture {
protected:
    void SetUp() override {
        MasterdataFixture::SetUp();
        addProducts();
        openProductList(*dmvend->tbltab, {});
        // The row has to be in place before a screen opens. A failed assertion in SetUp keeps the
        // test body from running against the wrong product.
        ASSERT_TRUE(dmvend->tbltab->locate(u"PRO_CODIGO"_s, 1));
    }
    // A null order number makes the record a quote, and a null cancellation leaves it valid. Its
    // one line is for product 1, the product the screens are opened on.
    void sale(int number, const char* type, QVariant order, QVariant cancelled, const char* customer) {
        db->execute(
            u"insert into orcamento (emp_codigo, orc_numero, orc_nome, orc_data, orc_pedido, orc_datacancel, "
            "orc_tipo) values (1, :n, :nome, cast(shop_now() as date), :pedido, :cancel, :tipo)"_s,
            {{u"n"_s, number},
             {u"nome"_s, customer},
             {u"pedido"_s, order},
             {u"cancel"_s, cancelled},
             {u"tipo"_s, type}});
        db->execute(
            u"insert into itensorca (emp_codigo, orc_numero, pro_codigo, ite_item, ite_quantidade) "
            "values (1, :n, 1, 1, 1)"_s,
            {{u"n"_s, number}});
    }
    // Walks the dataset from the first row and leaves it at the end, so a caller that goes on
    // reading fields has to call first() again.
    QStringList listed(Dataset& rows, const QString& field) {
        QStringList values;
        for (rows.first(); !rows.eof(); rows.next()) values << rows.fieldByName(field).asString();
        return values;
    }
};

TEST_F(ProductHistoryTest, LastSalesListOrdersNotCancelledSince1900) {
    sale(1, "O", 10, QVariant(), "ANA");
    // 1899-12-30 is day zero of Delphi dates, so as a cancellation date it means "not cancelled"
    // and BIA stays in the list.
    sale(2, "O", 11, QDateTime(QDate(1899, 12, 30), QTime()), "BIA");
    sale(3, "O", 12, QDateTime(QDate(2024, 1, 2), QTime()), "CAIO");
    sale(4, "O", QVariant(), QVariant(), "DORA");  // a quote
    // Order number 0 counts like a missing one. Of the five sales ANA and BIA remain: CAIO is
    // cancelled, DORA has no order number and EVA has 0.
    sale(5, "O", 0, QVariant(), "EVA");
    FormHandle<Tfrmultimas> form(new Tfrmultimas);
    showScreen(*form);
    EXPECT_EQ(form->windowTitle(), u"PARAFUSO A"_s);
    EXPECT_EQ(listed(*form->tblult, u"ORC_NOME"_s), (QStringList{u"ANA"_s, u"BIA"_s}));
}

TEST_F(ProductHistoryTest, LastPurchasesShowTheLandedUnitCost) {
    // Bought twice on the same day; the second line has quantity 0.
    for (const auto& [supplier, name, note, quantity] :
         {std::tuple{7, "ZETA", "10", 2}, std::tuple{8, "ALFA", "11", 0}}) {
        // One parameter list serves the three inserts, each of which names only some of its
        // values.
        const Params values{{u"f"_s, supplier},
                            {u"n"_s, QString::fromLatin1(name)},
                            {u"nota"_s, QString::fromLatin1(note)},
                            {u"q"_s, quantity}};
        db->execute(u"insert into fornecedor (for_codigo, for_nome) values (:f, :n)"_s, values);
        db->execute(
            u"insert into compra (emp_codigo, for_codigo, com_nota, com_serie, com_data) "
            "values (1, :f, :nota, '1', cast(shop_now() as date))"_s,
            values);
        db->execute(
            u"insert into itenscompra (emp_codigo, for_codigo, com_nota, com_serie, pro_codigo, ico_item, "
            "ico_quantidade, ico_unitario, ico_outras, ico_icmssub, ico_ipi, ico_frete) "
            "values (1, :f, :nota, '1', 1, 1, :q, 10, 1, 4, 2, 6)"_s,
            values);
    }
    FormHandle<Tfrmultimas1> form(new Tfrmultimas1);
    showScreen(*form);
    EXPECT_EQ(form->windowTitle(), u"Últimas Compras: PARAFUSO A"_s);
    Dataset& rows = *form->tblult;
    // ALFA comes first although it was inserted second.
    EXPECT_EQ(listed(rows, u"FOR_NOME"_s), (QStringList{u"ALFA"_s, u"ZETA"_s}));
    rows.first();
    // With quantity 0 there is nothing to divide by, so the cost stays at 10 + 1 = 11. For
    // quantity 2 below, the expected 17 equals 10 + 1 + (4 + 2 + 6) / 2.
    EXPECT_EQ(rows.fieldByName(u"ICO_UNITARIO"_s).asCurrency(), Currency(11));  // quantity 0
    rows.next();
    EXPECT_EQ(rows.fieldByName(u"ICO_UNITARIO"_s).asCurrency(), Currency(17));
}

TEST_F(ProductHistoryTest, PriceCheckByReferenceBarCodeExtraCodeAndCode) {
    // This code is entered as an extra code of product 2, yet the table below expects product 1
    // for it: extra codes rank behind the match that leads there. 555 exists only as an extra code
    // and so finds product 4.
    db->execute(u"insert into barras (pro_barras, pro_codigo) values ('789001', 2)"_s);
    db->execute(u"insert into barras (pro_barras, pro_codigo) values ('555', 4)"_s);
    Dataset products(dmvend->zcon.get());
    struct Case {
        QString typed;
        // A leading dash asks for a reference, and blanks around the text are ignored. "2" matches
        // as a product code, while an empty text and "abc" must return false without raising an
        // error.
        int found;  // 0: none
    } cases[] = {{u"-R3  "_s, 3}, {u"789001"_s, 1}, {u" 555 "_s, 4}, {u"2"_s, 2},
                 {u"-R9"_s, 0},   {u""_s, 0},       {u"abc"_s, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(runPriceCheck(products, c.typed), c.found != 0) << c.typed.toStdString();
        if (c.found) EXPECT_EQ(products.fieldByName(u"PRO_CODIGO"_s).asInteger(), c.found);
    }
}

TEST_F(ProductHistoryTest, PriceCheckSaysWhenNothingIsFound) {
    FormHandle<Tfrmconsulta> form(new Tfrmconsulta);
    showScreen(*form);
    // The single answer is meant for the empty box; the search for "-R1" further down succeeds and
    // shows no message.
    ScriptedDialogs answers{Answer::Ok};
    form->Edit1->setText(QString());
    form->Edit1Exit();
    EXPECT_EQ(answers.texts(), QStringList{u"Produto não encontrado!"_s});
    form->Edit1->setText(u"-R1"_s);
    form->Edit1Exit();
    EXPECT_EQ(form->tblproduto->fieldByName(u"PRO_CODIGO"_s).asInteger(), 1);
    // After the search the box shows the reference without the dash that selected the kind of
    // search.
    EXPECT_EQ(form->Edit1->text(), u"R1"_s);
}

// Esc closes the price check without a word about the empty box; Enter on
// it still searches and says so.
TEST_F(ProductHistoryTest, EscClosesThePriceCheckWithoutSearching) {
    FormHandle<Tfrmconsulta> form(new Tfrmconsulta);
    showScreen(*form);
    form->activateWindow();
    // Keyboard focus needs an active window, and activation arrives asynchronously, so the test
    // waits before it sets the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->Edit1->setFocus();
    {
        ScriptedDialogs answers{Answer::Ok};
        QTest::keyClick(form->Edit1, Qt::Key_Return);
        EXPECT_EQ(answers.texts(), QStringList{u"Produto não encontrado!"_s});
    }
    ASSERT_TRUE(form->Edit1->hasFocus());
    // No answer is scripted, because Esc must not bring up the message that Enter on the same
    // empty box has just shown.
    ScriptedDialogs none;
    QTest::keyClick(form->Edit1, Qt::Key_Escape);
    EXPECT_TRUE(none.texts().isEmpty());
    // The handle is tested first, since closing may already have destroyed the form.
    EXPECT_FALSE(form && form->isVisible());
}

TEST_F(ProductHistoryTest, NcmSearchOnTheOnlineDatabaseHandsTheChosenCode) {
    if (!MariaDbServer::available()) GTEST_SKIP() << "MariaDB is not installed";
    MariaDbServer server;
    {
        auto admin = SqlConnection::mysql(server.server());
        admin->open();
        admin->executeDirect(u"create database vask"_s);
    }
    // dmvend takes over a second connection that names the new database; the one that created it
    // is gone with its block.
    dmvend->zvask = SqlConnection::mysql(server.server(u"vask"_s));
    dmvend->zvask->open();
    dmvend->zvask->executeDirect(
        u"create table IBPT (CODIGO varchar(8), NACIONALFED decimal(6,2), IMPORTADOSFED decimal(6,2), "
        "ESTADUAL decimal(6,2), MUNICIPAL decimal(6,2), VERSAO varchar(10), DESCRICAO varchar(255))"_s);
    dmvend->zvask->executeDirect(
        u"insert into IBPT (CODIGO, DESCRICAO) values ('22021000', 'AGUAS MINERAIS'), "
        "('73181500', 'PARAFUSOS 100% ACO'), ('73181600', 'PORCAS')"_s);
    // The dataset is bound to the online connection by a plain pointer, which is why the end of
    // the test closes and detaches it before the connection is reset.
    dmvend->tblibpt->setConnection(dmvend->zvask.get());

    for (const int key : {Qt::Key_F11, Qt::Key_Escape}) {
        // The value "old" differs from both expected results, so the test sees F11 write the code
        // of the found row and Esc clear the text. The percent sign in the search text must still
        // lead to the single row with "100%".
        TextoSelecionado = u"old"_s;
        FormHandle<Tfrmncm> form(new Tfrmncm);
        showScreen(*form);
        form->Edit1->setText(u"100%"_s);
        press(form->Edit1, Qt::Key_Return);
        ASSERT_EQ(dmvend->tblibpt->recordCount(), 1);
        press(form->Edit1, key);
        EXPECT_EQ(TextoSelecionado, key == Qt::Key_F11 ? u"73181500"_s : QString());
        EXPECT_FALSE(form->isVisible());
    }
    // The order matters: close the dataset, detach it, then drop the connection, before the local
    // server is destroyed at the end of the test.
    dmvend->tblibpt->close();
    dmvend->tblibpt->setConnection(nullptr);
    dmvend->zvask.reset();
}

}  // namespace
