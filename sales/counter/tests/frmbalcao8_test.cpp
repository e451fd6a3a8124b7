#include "platform/clock/shopclock.h"
#include "sales/counter/frmbalcao8.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "app/menuopen.h"
#include "app/settings.h"
#include "app/testing/standinscreen.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/testing/screenshot.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"
#include "platform/testing/typedrefusals.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/dbgrid.h"
#include "sales/counter/weighingdocument.h"
#include "sales/counter/tests/weighingfixture.h"
#include "sales/counter/registration.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Adds to the weighing fixture the products that these tests tell apart by price rule, group,
// stock or code, with short readers for the single sale most of them make.
class WeighingScreen : public WeighingCounter {
protected:
    void SetUp() override {
        WeighingCounter::SetUp();
        // The cost, commission, tax reduction and tax rates are all different, so a posted column
        // that used the wrong one would show a wrong figure in AnItemIsPostedWithEveryColumn.
        addProduct(10, {{u"CUSTO"_s, currencyValue(4)},
                        {u"COMISSAO"_s, currencyValue(3)},
                        {u"REDUCAO"_s, currencyValue(40)},
                        {u"ALIQUOTA"_s, currencyValue(18)},
                        {u"IPI"_s, currencyValue(5)}});
        // Sells at 10,00 and, from 10 units on, at 8,00.
        addProduct(11, {{u"TAB2PRECO"_s, currencyValue(8)}, {u"ACIMADE"_s, 10}});
        // Group 2 makes the cursor stop on the unit price, so entering this product does not post
        // it by itself.
        addProduct(12, {{u"GRU_CODIGO"_s, 2}});
        addProduct(123);
        addProduct(150);
        addProduct(11112);
        // Has no stock, for the refusal when the company does not sell at zero.
        addProduct(302, {{u"QTDATUAL"_s, currencyValue(0)}});
    }
    // Without an item number the query has no filter, so that form suits a sale with a single
    // line. With several lines pass the stored ite_item, which by default starts at 2, not 1.
    Currency itemValue(const QString& column, int item = 0) {
        const QString where = item ? u" where ite_item = %1"_s.arg(item) : QString();
        return value(u"select "_s + column + u" from itensorca"_s + where).value<Currency>();
    }
    QString itemText(const QString& column) { return value(u"select "_s + column + u" from itensorca"_s).toString(); }
    // Counts cancelled documents too, since giving up a sale keeps its header row.
    int documents() { return value(u"select count(*) from orcamento"_s).toInt(); }
    // Product 10: 1,5 at 10,00 less 1,00.
    void sellWithDiscount(Tfrmbalcao8& form) {
        // 1,5 × 10,00 = 15,00, less 1,00 = 14,00. Moving the focus to dbetot is what posts the
        // item, so the discount has to be typed before that.
        enterItem(form, u"10"_s);
        type(form.dbeqtd, u"1,5"_s, form.DBEdit2);
        type(form.DBEdit2, u"1"_s, form.dbetot);
    }
};

// The label 2000123045679 carries product 000123 and the price 04567, that is 45,67. At 10,00 a
// unit the quantity is worked back as 4,567, so there is nothing left to type.
TEST_F(WeighingScreen, APriceLabelIsPostedAtOnce) {
    auto form = openCounter();
    enterItem(*form, u"2000123045679"_s);
    ASSERT_EQ(itemCount(), 1);
    EXPECT_EQ(itemValue(u"ite_total"_s), Currency::fromScaled(4567, 2));
    EXPECT_EQ(itemValue(u"ite_quantidade"_s), Currency::fromScaled(4567, 3));
    // With the default numbering the first item of a document is number 2.
    EXPECT_EQ(value(u"select ite_item from itensorca"_s).toInt(), 2);
    EXPECT_EQ(form->label40->text(), u"45,67"_s);
    EXPECT_EQ(form->lbltotal->text(), u"45,67 "_s);
    EXPECT_TRUE(form->editbar->hasFocus());
    EXPECT_TRUE(form->editbar->text().isEmpty());
    // The header of the document the first item started.
    const ResultSet header = db->query(
        u"select cli_codigo, fun_codigo, orc_tipo, cfo_codigo, onf_serie, orc_pedido, "
        "orc_formapg from orcamento"_s);
    // orc_pedido is still 0 because the sale has been started but not closed.
    EXPECT_EQ(header.rows.at(0), (QVariantList{1, 7, u"O"_s, u"5102"_s, u"XXX"_s, 0, 1}));
}

TEST_F(WeighingScreen, APriceLabelWaitsWhenTheGroupAsksThePriceOrTheCodeIsOpenPriced) {
    writeParecf(u"PRDIVERSOS=150\n"_s);
    auto form = openCounter();
    // Product 150 equals the limit, so this also fixes that the limit itself counts as open
    // priced.
    enterItem(*form, u"2000150045679"_s);  // at most PRDIVERSOS: the quantity is typed
    EXPECT_EQ(itemCount(), 0);
    EXPECT_TRUE(form->dbeqtd->hasFocus());
    form->editbar->setFocus();
    // Product 12 is below PRDIVERSOS as well, yet the cursor stops on the price and not on the
    // quantity: the group's rule comes first.
    enterItem(*form, u"2000012045679"_s);  // group 2 lets the price be changed
    EXPECT_EQ(itemCount(), 0);
    EXPECT_TRUE(form->dbeunit->hasFocus());
    // The price offered as money, and typed over.
    EXPECT_EQ(form->dbeunit->selectedText(), u"10,00"_s);
    // The offered price is selected, so typing replaces it. The decimal point is accepted like the
    // comma: 12.5 is 12,50.
    QTest::keyClicks(form->dbeunit, u"12.5"_s);
    // Read from the open dataset row, because the item has not been posted yet.
    EXPECT_EQ(dmvend->tblitensorca->fieldByName(u"ITE_UNITARIO"_s).asCurrency(), Currency::fromScaled(125, 1));
}

TEST_F(WeighingScreen, AnItemIsPostedWithEveryColumn) {
    auto form = openCounter();
    sellWithDiscount(*form);
    ASSERT_EQ(itemCount(), 1);
    EXPECT_EQ(itemValue(u"ite_total"_s), Currency(14));
    // 1,00 off 15,00 is 6,6667 %, kept to four decimals.
    EXPECT_EQ(itemValue(u"ite_perdesc"_s), Currency::fromScaled(66667, 4));
    EXPECT_EQ(itemValue(u"ite_desconto"_s), Currency(1));
    EXPECT_EQ(itemValue(u"ite_quantidade"_s), Currency::fromScaled(15, 1));
    EXPECT_EQ(itemValue(u"ite_unitario"_s), Currency(10));
    EXPECT_EQ(itemValue(u"ite_baseicms"_s), Currency::fromScaled(84, 1));  // 14,00 less 40 %
    // 18 % of the reduced base: 8,40 × 0,18 = 1,512, stored with three decimals and not rounded to
    // cents.
    EXPECT_EQ(itemValue(u"ite_icms"_s), Currency::fromScaled(1512, 3));
    EXPECT_EQ(itemValue(u"ite_alicms"_s), Currency(18));
    EXPECT_EQ(itemValue(u"ite_ipi"_s), Currency::fromScaled(7, 1));  // 14,00 at 5 %, with its rate
    EXPECT_EQ(itemValue(u"ite_aliqipi"_s), Currency(5));
    EXPECT_EQ(itemValue(u"ite_comissao"_s), Currency::fromScaled(42, 2));  // the product's 3 %, not the seller's 5 %
    // Cost follows the quantity and not the price: 1,5 × 4,00.
    EXPECT_EQ(itemValue(u"ite_totcusto"_s), Currency(6));
    EXPECT_EQ(itemValue(u"ite_unitv"_s), Currency(10));
    // The value before the discount, 1,5 × 10,00, where ite_total holds 14,00.
    EXPECT_EQ(itemValue(u"ite_totv"_s), Currency(15));
    EXPECT_EQ(itemValue(u"ite_falta"_s), Currency(100));
    EXPECT_EQ(itemText(u"ite_encomenda"_s), u"Não"_s);
    EXPECT_EQ(itemText(u"ite_nserie"_s), u"UN"_s);
    EXPECT_EQ(itemText(u"pro_descricao"_s), u"PRODUTO 10 "_s);
    EXPECT_EQ(itemText(u"cfo_codigo"_s), u"5102"_s);  // the group has none: the document's
    EXPECT_EQ(form->lblitens->text(), u"001"_s);  // a weighed line is one item
}

// Two weighed lines are two items, not their 0,4 kg rounded.
TEST_F(WeighingScreen, TwoWeighedLinesAreTwoItems) {
    auto form = openCounter();
    for (const QString& product : {u"10"_s, u"123"_s}) {
        enterItem(*form, product);
        type(form->dbeqtd, u"0,2"_s, form->dbetot);
    }
    ASSERT_EQ(itemCount(), 2);
    EXPECT_EQ(form->lblitens->text(), u"002"_s);
}

// The items pay the shift's salesperson (7, 5 %) until another is chosen on
// the payment panel (8, 2 %), whatever row the salespeople list stands on.
TEST_F(WeighingScreen, TheItemsPayTheSalespersonOfTheSale) {
    db->execute(u"insert into funcionario (emp_codigo, fun_codigo, fun_nome, fun_comissao) values (1, 8, 'BETO', 2)"_s);
    dmvend->tblvendedor->refresh();
    auto form = openCounter();
    // Looks the commission up by product code, so each call in this test needs a product not sold
    // before. None of the three has a commission of its own, which leaves the salesperson's rate
    // to apply.
    const auto sell = [&](int product) {
        enterItem(*form, QString::number(product));
        type(form->dbeqtd, u"1"_s, form->dbetot);
        return value(u"select ite_comissao from itensorca where pro_codigo = :pro"_s, {{u"pro"_s, product}})
            .value<Currency>();
    };
    // One unit at 10,00 and 5 % gives 0,50. Product 11 is still at its first price, as one unit is
    // below its 10.
    EXPECT_EQ(sell(11), Currency::fromScaled(5, 1));
    // Moves the shared list to BETO without choosing him for the sale; the next item must still
    // pay 5 %.
    ASSERT_TRUE(dmvend->tblvendedor->locate(u"FUN_CODIGO"_s, 8));
    EXPECT_EQ(sell(123), Currency::fromScaled(5, 1));

    QTest::keyClick(form->editbar, Qt::Key_F9);
    ASSERT_TRUE(form->Panel5->isVisible());
    type(form->Edit4, u"8"_s, form->Edit2);
    EXPECT_EQ(form->lblvendedor->text(), u"BETO"_s);
    // Esc leaves the payment panel but keeps the salesperson typed there, so the next item pays 2
    // % of 10,00, or 0,20.
    QTest::keyClick(form->Edit2, Qt::Key_Escape);
    ASSERT_FALSE(form->Panel5->isVisible());
    EXPECT_EQ(sell(150), Currency::fromScaled(2, 1));
}

TEST_F(WeighingScreen, ItemsAreNumberedOrAccumulatedBySetting) {
    // The items are deleted by hand between the two rounds.
    exemptFromBooks(Invariant::OrphanRows);

    {
        auto form = openCounter();
        // Each label is worth 1,00 (00100). Equal products stay on separate lines under the
        // default setting.
        for (int i = 0; i < 3; ++i) enterItem(*form, u"2000123001009"_s);
        EXPECT_EQ(
            value(u"select list(ite_item, ',') from (select ite_item from itensorca order by ite_item)"_s).toString(),
            u"2,3,4"_s);
        form->BitBtn2->click();
    }
    db->execute(u"delete from itensorca"_s);
    // With UNICO a repeated product adds to its existing line: two entries of one unit at 10,00
    // become one line of 2 and 20,00, numbered 1. The setting is written before the second screen
    // opens.
    writeParecf(u"NITEMX=UNICO\n"_s);
    auto form = openCounter();
    for (int i = 0; i < 2; ++i) {
        enterItem(*form, u"12"_s);  // group 2: the operator confirms the price
        ASSERT_TRUE(form->dbeunit->hasFocus());
        // Accepts the offered price unchanged; reaching dbetot posts the item.
        form->dbetot->setFocus();
    }
    ASSERT_EQ(itemCount(), 1);
    EXPECT_EQ(itemValue(u"ite_quantidade"_s), Currency(2));
    EXPECT_EQ(itemValue(u"ite_total"_s), Currency(20));
    EXPECT_EQ(value(u"select ite_item from itensorca"_s).toInt(), 1);
}

TEST_F(WeighingScreen, TheSecondPriceFromItsQuantityOn) {
    auto form = openCounter();
    enterItem(*form, u"11"_s);
    // Just under the limit of 10, so the first price of 10,00 stays.
    type(form->dbeqtd, u"9,9"_s, form->dbetot);
    EXPECT_EQ(itemValue(u"ite_unitario"_s), Currency(10));
    enterItem(*form, u"11"_s);
    type(form->dbeqtd, u"10"_s, form->dbetot);
    // The second line has number 3, as numbering starts at 2. At exactly 10 units the price is
    // already 8,00, and 10 × 8,00 = 80,00.
    EXPECT_EQ(itemValue(u"ite_unitario"_s, 3), Currency(8));
    EXPECT_EQ(itemValue(u"ite_total"_s, 3), Currency(80));
}

// The unit price and the item's discount % × what leaving them says: below
// zero, or a share above 100, is refused where it was typed, with the focus
// back there and nothing posted; typed right, the item posts with them.
TEST_F(WeighingScreen, AUnitPriceBelowZeroOrADiscountOutsideAHundredIsRefusedWhereTyped) {
    auto form = openCounter();
    enterItem(*form, u"12"_s);  // group 2: the operator confirms the price
    ASSERT_TRUE(form->dbeunit->hasFocus());
    // Each row gives the field, the refused text, its message and the text typed in its place. The
    // last function counts the items, to show that a refusal posts nothing. The replacements 5 and
    // 10 are the price and discount checked at the end.
    expectRefusedWhereTyped(
        {
            {form->dbeunit, u"-5"_s, u"O valor em Unitário não pode ser negativo."_s, u"5"_s},
            {form->DBEdit1, u"150"_s, u"O valor em % Desc deve estar entre 0 e 100."_s, u"10"_s},
            {form->DBEdit1, u"-5"_s, u"O valor em % Desc não pode ser negativo."_s, u"10"_s},
        },
        [](QLineEdit* edit) { edit->setFocus(); }, [&] { return itemCount(); });
    QTest::keyClick(form->DBEdit1, Qt::Key_Tab);
    form->dbetot->setFocus();
    ASSERT_EQ(itemCount(), 1);
    EXPECT_EQ(itemValue(u"ite_unitario"_s), Currency(5));
    EXPECT_EQ(itemValue(u"ite_perdesc"_s), Currency(10));
}

TEST_F(WeighingScreen, RefusalsOfTheItemField) {
    // Makes product 302, with stock 0, unsellable. It is set before the screen opens.
    db->execute(u"update empresa set emp_vendezero = 'N'"_s);
    auto form = openCounter();
    {
        ScriptedDialogs answers{Answer::Ok};
        enterItem(*form, u"302"_s);
        EXPECT_EQ(answers.texts(), QStringList{u"Produto sem estoque!"_s});
    }
    {
        ScriptedDialogs answers{Answer::Ok};
        // Without CADASTRA=S an unknown code is just refused; the next test shows the same code
        // offering registration.
        enterItem(*form, u"99999"_s);
        EXPECT_EQ(answers.texts(), QStringList{u"Produto não encontrado no cadastro!"_s});
    }
    EXPECT_EQ(itemCount(), 0);
    EXPECT_TRUE(form->editbar->hasFocus());
}

TEST_F(WeighingScreen, AnUnknownProductMayBeRegisteredOnTheSpot) {
    writeParecf(u"CADASTRA=S\n"_s);
    StandInScreen quick(u"Tfrmprodrap1"_s);
    // Runs while the quick registration is on show: the product dataset must already be inserting
    // by then. The code left in TextoSelecionado is what the counter puts in its code box.
    quick.onShow([](Form&) {
        EXPECT_EQ(dmvend->tblproduto->state(), Dataset::State::Insert);
        TextoSelecionado = u"777"_s;
    });
    auto form = openCounter();
    ScriptedDialogs answers{Answer::Yes};
    enterItem(*form, u"99999"_s);
    EXPECT_EQ(quick.timesOpened(), 1);
    EXPECT_EQ(form->editbar->text(), u"777"_s);
}

TEST_F(WeighingScreen, ADescriptionOpensTheLookupWithItsText) {
    QString preset;
    StandInScreen lookup(u"Tfrmcpro1"_s);
    // The lookup needs a field named Edit1, since that is where the counter leaves the text typed
    // so far.
    lookup.withControls([](Form& f) { (new QLineEdit(&f))->setObjectName(u"Edit1"_s); }).onShow([&](Form& f) {
        preset = f.findChild<QLineEdit*>(u"Edit1"_s)->text();
        TextoSelecionado = u"123"_s;
    });
    auto form = openCounter();
    form->editbar->setFocus();
    // Two letters are not enough; the third opens the lookup.
    QTest::keyClicks(form->editbar, u"AR"_s);
    EXPECT_EQ(lookup.timesOpened(), 0);
    QTest::keyClicks(form->editbar, u"R"_s);
    EXPECT_EQ(lookup.timesOpened(), 1);
    EXPECT_EQ(preset, u"ARR"_s);
    EXPECT_EQ(OrigemChamada, u"balcao"_s);
    EXPECT_EQ(form->editbar->text(), u"123"_s);
    // F5 opens the lookup with an empty text, even though the code box holds 123.
    QTest::keyClick(form->editbar, Qt::Key_F5);
    EXPECT_EQ(lookup.timesOpened(), 2);
    EXPECT_EQ(preset, QString());
}

TEST_F(WeighingScreen, ScannerPrefixesAreStripped) {
    auto form = openCounter();
    // Seven digits with two leading zeros must find product 11112. The code is read from the open
    // row because the item still waits for its quantity.
    enterItem(*form, u"0011112"_s);
    EXPECT_EQ(dmvend->tblitensorca->fieldByName(u"PRO_CODIGO"_s).asInteger(), 11112);
}

TEST_F(WeighingScreen, AShiftOfAnotherDayStopsTheSaleBelowTerminal50) {
    // Dates the shift yesterday. Below terminal 50 the first item is refused before any header is
    // written; terminal 50 may sell all the same.
    db->execute(u"update caixa set cax_data = :d"_s, {{u"d"_s, shopToday().addDays(-1)}});
    {
        auto form = openCounter();
        ScriptedDialogs answers{Answer::Ok};
        enterItem(*form, u"10"_s);
        EXPECT_EQ(answers.texts(), QStringList{u"Falta Turno!!"_s});
        EXPECT_EQ(documents(), 0);
        EXPECT_TRUE(form->editbar->hasFocus());
    }
    gTerminal = 50;
    auto form = openCounter();
    enterItem(*form, u"10"_s);
    EXPECT_EQ(documents(), 1);
}

TEST_F(WeighingScreen, EscClosesOnlyWithoutADocument) {
    auto form = openCounter();
    enterItem(*form, u"10"_s);
    // Entering product 10 leaves the cursor on the quantity, and this test is about Esc in the
    // code box.
    form->editbar->setFocus();
    QTest::keyClick(form->editbar, Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->Label23->text(), QString());
    // An empty script: giving up and then leaving are expected to ask nothing.
    ScriptedDialogs none;
    form->BitBtn2->click();
    QTest::keyClick(form->editbar, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(WeighingScreen, GivingUpMarksTheDocumentCancelled) {
    auto form = openCounter();
    enterItem(*form, u"2000123045679"_s);
    form->BitBtn2->click();
    // The header stays in the table with today's cancel date and no order number, rather than
    // being deleted.
    EXPECT_EQ(value(u"select cast(orc_datacancel as date) from orcamento"_s).toDate(), shopToday());
    EXPECT_EQ(value(u"select orc_pedido from orcamento"_s).toInt(), 0);
    EXPECT_EQ(DocumentoAberto, 0);
    EXPECT_EQ(form->lbltotal->text(), u"0,00 "_s);
    EXPECT_TRUE(form->btnsair->isEnabled());
}

TEST_F(WeighingScreen, ClosingStoresTheItemsTotalLessTheDiscount) {
    auto form = openCounter();
    sellWithDiscount(*form);
    // Written straight to the table, not through the screen. On closing, 14,00 of items less this
    // 2,00 must give 12,00.
    db->execute(u"update orcamento set orc_desconto = 2"_s);
    form->close();
    EXPECT_EQ(value(u"select onf_total from orcamento"_s).value<Currency>(), Currency(12));
}

// A non-privileged operator deletes an item with a supervisor's password
// (Admin's on a new database); no other password, not even that of a user
// named "exclu", lets it through.
TEST_F(WeighingScreen, DeletingAnItemNeedsASupervisorsPasswordFromANonPrivilegedUser) {
    auto form = openCounter();
    enterItem(*form, u"2000123045679"_s);
    form->dbgitens->setFocus();
    for (const QString& refused : {u"errada"_s, u"apagar"_s}) {
        // A wrong password closes the panel, so each attempt has to start again from Del on the
        // grid.
        QTest::keyClick(form->dbgitens, Qt::Key_Delete);
        ASSERT_TRUE(form->Panel10->isVisible());
        ScriptedDialogs answers{Answer::Ok};
        QTest::keyClicks(form->Edit10, refused);
        QTest::keyClick(form->Edit10, Qt::Key_Return);
        EXPECT_EQ(answers.texts(), QStringList{u"Senha Inválida!"_s}) << refused.toStdString();
        EXPECT_FALSE(form->Panel10->isVisible());
        form->dbgitens->setFocus();
    }
    EXPECT_EQ(itemCount(), 1);
    form->editbar->setFocus();
    // The second way in is Del in the code box, which is emptied first so that there is no text
    // for the key to delete.
    form->editbar->clear();
    QTest::keyClick(form->editbar, Qt::Key_Delete);
    ASSERT_TRUE(form->Panel10->isVisible());
    ScriptedDialogs answers{Answer::Yes};
    QTest::keyClicks(form->Edit10, u"admin-inicial"_s);
    QTest::keyClick(form->Edit10, Qt::Key_Return);
    EXPECT_EQ(answers.texts(), QStringList{u"Deseja excluir este item?"_s});
    EXPECT_EQ(itemCount(), 0);
    EXPECT_EQ(form->label40->text(), u"0,00"_s);
    // The supervisor's password authorises this one deletion; the operator stays logged in.
    EXPECT_EQ(control->currentUser().login, operatorLogin);
}

TEST_F(WeighingScreen, TheAdminPasswordAuthorisesTheDiscount) {
    auto form = openCounter();
    enterItem(*form, u"2000123045679"_s);
    form->Panel1->show();  // as the payment panel shows it
    form->jvdesconto->setValue(Currency(5));
    form->Edit1->setFocus();
    {
        ScriptedDialogs answers{Answer::Ok};
        form->Edit1->setText(u"errada"_s);
        QTest::keyClick(form->Edit1, Qt::Key_Return);
        EXPECT_EQ(answers.texts(), QStringList{u"Senha Inválida!"_s});
    }
    // The refused password must leave the stored discount at zero, although 5,00 is already typed.
    EXPECT_TRUE(value(u"select orc_desconto from orcamento"_s).value<Currency>().isZero());
    form->Panel1->show();
    form->Edit1->setFocus();
    form->Edit1->setText(u"admin-inicial"_s);
    QTest::keyClick(form->Edit1, Qt::Key_Return);
    EXPECT_EQ(value(u"select orc_desconto from orcamento"_s).value<Currency>(), Currency(5));
    // 45,67 less 5,00.
    EXPECT_EQ(form->label40->text(), u"40,67"_s);
    EXPECT_EQ(form->lbldesc->text(), u"5,00 "_s);
    EXPECT_EQ(gLiberado, 1);
    EXPECT_FALSE(form->Panel1->isVisible());
    EXPECT_EQ(control->currentUser().login, operatorLogin);
}

TEST_F(WeighingScreen, CtrlEndDropsTheDocumentWithItsItemsOrNothing) {
    auto form = openCounter();
    enterItem(*form, u"2000123045679"_s);
    enterItem(*form, u"10"_s);
    db->executeDirect(u"create exception KEEP_DOCUMENT 'kept'"_s);
    // Makes the database refuse to delete a header marked KEEP. The items must then survive too,
    // which holds only if both deletions succeed or fail together.
    db->executeDirect(
        u"create trigger KEEP_ORCAMENTO for orcamento before delete as "
        "begin if (old.orc_obsv = 'KEEP') then exception KEEP_DOCUMENT; end"_s);
    db->execute(u"update orcamento set orc_obsv = 'KEEP'"_s);
    {
        ScriptedDialogs answers{Answer::Ok};  // the database's refusal
        QTest::keyClick(form->dbeqtd, Qt::Key_End, Qt::ControlModifier);
    }
    EXPECT_EQ(documents(), 1);
    // One and not two: the second product was still waiting for its quantity and had not been
    // posted.
    EXPECT_EQ(itemCount(), 1);  // the failure left both
    db->execute(u"update orcamento set orc_obsv = null"_s);
    // Once the mark is removed, the same keys must drop the header and its item together.
    enterItem(*form, u"10"_s);
    QTest::keyClick(form->dbeqtd, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(documents(), 0);
    EXPECT_EQ(itemCount(), 0);
    EXPECT_EQ(DocumentoAberto, 0);
    EXPECT_TRUE(form->editbar->hasFocus());
}

TEST_F(WeighingScreen, TheScreenIsTheSaleScreenOfWeighingShopsAndOpensTheShifts) {
    registerCounterSales();
    // This shop type must lead openSaleScreen to Tfrmbalcao8; the scripted step closes it so that
    // the modal call returns.
    gTipoLoja = u"QUIT"_s;
    {
        ScriptedModals modals{modalStep<Tfrmbalcao8>([](Tfrmbalcao8& counter) { counter.close(); })};
        openSaleScreen();
    }
    db->execute(u"update empresa set emp_fantasia = 'EMPORIO DO PESO'"_s);
    dmvend->tblempresa->refresh();
    StandInScreen shifts(u"Tfrmcaixa"_s);
    auto form = openCounter();
    EXPECT_EQ(form->Panel3->text(), u"EMPORIO DO PESO"_s);
    EXPECT_TRUE(form->label1->text().startsWith(u"ANA - "_s));
    EXPECT_EQ(form->size(), QSize(1180, 725));
    form->BitBtn1->click();
    EXPECT_EQ(shifts.timesOpened(), 1);
    // Takes a picture on request and checks nothing, so the test proves the same with or without
    // the variable.
    if (qEnvironmentVariableIsSet("SCREENSHOT_DIR")) {
        enterItem(*form, u"2000123045679"_s);
        sellWithDiscount(*form);
        saveScreenshot(*form, u"frmbalcao8"_s);
    }
}

}  // namespace
