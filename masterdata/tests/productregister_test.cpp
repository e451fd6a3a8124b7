/*
 * Drives the product register screens TFrmproduto, TFrmproduto2 and Tfrmproduto1 and checks what
 * they leave in the open dataset and in the database. A typical test opens a screen, starts an
 * inclusion or an edit, fills fields through the dataset or by simulated keys, then calls the
 * handlers or clicks the buttons. btnincluir both starts an inclusion and saves it, so its caption
 * and the dataset's state tell which phase the form is in. Questions and prompts are answered by a
 * ScriptedDialogs, which has to be constructed before the call that raises them; its texts() then
 * gives what was asked.
 */
#include "app/globals.h"
#include "app/settings.h"
#include "app/testing/standinscreen.h"
#include "app/typedamountfield.h"
#include "masterdata/frmproduto.h"
#include "masterdata/frmproduto1.h"
#include "masterdata/frmproduto2.h"
#include "masterdata/productcodes.h"
#include "masterdata/registration.h"
#include "masterdata/tests/lookupfixture.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/testing/amounts.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/ui/dbgrid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTime>
#include <tuple>

using namespace Qt::StringLiterals;

namespace {

// Gives the tests two views of a product. products() is the dataset the form itself works on, so
// set() alters the pending record, while stored() runs its own query and sees what reached the
// table. Comparing the two separates an entry still open from one that was saved.
class ProductRegisterTest : public MasterdataFixture {
protected:
    void SetUp() override {
        MasterdataFixture::SetUp();
        db->execute(u"insert into grupo (codigo, nome, estoque) values (9, 'GERAL', 'S')"_s);
        // The group was inserted by plain SQL, behind the dataset's back, so the table is reopened
        // to bring group 9 into it before a screen uses it.
        dmvend->tblgrupo->close();
        dmvend->tblgrupo->open();
    }
    Dataset& products() { return *dmvend->tblproduto; }
    // Writes to the field directly and moves no focus, so a rule that runs on leaving a field has
    // to be triggered by calling its exit handler, such as priceExit(), afterwards.
    template <class T>
    void set(const QString& column, const T& value) {
        products().fieldByName(column).setValue(value);
    }
    // The column is pasted into the SQL text because a name can't be a bound parameter; this also
    // lets a caller pass an expression such as count(*). Only the code is bound.
    QVariant stored(const QString& column, int code) {
        return db->value(u"select %1 from produtos where pro_codigo = :c"_s.arg(column), {{u"c"_s, code}});
    }
};

// The product table starts empty, so the inclusion takes code 1 and every later lookup uses it.
// Tag is 6 once the inclusion starts and 7 after barcodeExit() has run on the blank bar code.
TEST_F(ProductRegisterTest, AnInclusionSavesTheNextCodeWithItsDefaultsAndABarcode) {
    auto form = openScreen<TFrmproduto>();
    ASSERT_TRUE(form);
    form->btnincluirClick();
    EXPECT_EQ(form->Tag, 6);
    EXPECT_EQ(form->btnincluir->text(), u"&Gravar"_s);
    EXPECT_FALSE(form->fieldFor(u"PRO_CODIGO"_s)->isEnabled());
    set(u"DESCRICAO"_s, u"PARAFUSO"_s);
    form->descriptionExit();
    EXPECT_EQ(products().fieldByName(u"UNIDADE"_s).asString(), u"PC"_s);
    form->barcodeExit();
    EXPECT_EQ(form->Tag, 7);
    set(u"GRU_CODIGO"_s, 9);
    set(u"PRECO"_s, money("12,5"));
    {
        // The inner block limits this script to the save, whose single question gets the Yes.
        ScriptedDialogs answers{Answer::Yes};
        form->btnincluirClick();
    }
    EXPECT_EQ(form->btnincluir->text(), u"&Incluir"_s);
    EXPECT_EQ(stored(u"count(*)"_s, 1).toInt(), 1);
    EXPECT_EQ(form->DBGrid1->model()->rowCount(), 1);  // the product once in the list
    // None of these columns was set by the test, so the stored values are the defaults the form
    // supplies.
    for (const auto& [column, value] : {std::pair{u"ATIVO"_s, u"N"_s},
                                        {u"PISCOFINS"_s, u"N"_s},
                                        {u"IVAPAUTA"_s, u"I"_s},
                                        {u"BALANCA"_s, u"N"_s},
                                        {u"MATERIAPRIMA"_s, u"N"_s}})
        EXPECT_EQ(stored(column, 1).toString(), value) << column.toStdString();
    const QString barcode = stored(u"PRO_CODBARRAS"_s, 1).toString();
    EXPECT_EQ(barcode.size(), 13);
    // DigitoEAN13 returns the whole code with its check digit worked out, so getting the same
    // thirteen digits back proves that the last one is right.
    EXPECT_EQ(barcode, DigitoEAN13(barcode));
    // The prefix 111 and six date digits fill nine places, which leaves three more digits before
    // the check digit.
    EXPECT_TRUE(barcode.startsWith(u"111"_s + QDate::currentDate().toString(u"yyMMdd"_s)));
    // On a first save the previous price equals the price just entered, 12.5, and is not left
    // empty.
    EXPECT_EQ(stored(u"PR_ANTERIOR"_s, 1).value<Currency>(), money("12,5"));
    EXPECT_EQ(stored(u"DATACAD"_s, 1).toDateTime().date(), shopToday());
    EXPECT_EQ(stored(u"PRO_ENVIAR"_s, 1).toInt(), 1);
}

// The checks run in a fixed order, name before group, and each refusal leaves the same inclusion
// open. That is why the test can mend one field at a time and press save again without starting
// over.
TEST_F(ProductRegisterTest, TheSaveRefusesAMissingNameOrGroupAndKeepsTheEntryOpen) {
    auto form = openScreen<TFrmproduto>();
    form->btnincluirClick();
    {
        ScriptedDialogs answers{Answer::Ok};
        form->btnincluirClick();
        EXPECT_EQ(answers.texts(), QStringList{u"O nome do produto deve ser digitado!"_s});
    }
    set(u"DESCRICAO"_s, u"  "_s);  // blanks are no name
    {
        ScriptedDialogs answers{Answer::Ok};
        form->btnincluirClick();
        EXPECT_EQ(answers.texts(), QStringList{u"O nome do produto deve ser digitado!"_s});
    }
    set(u"DESCRICAO"_s, u"PARAFUSO"_s);
    {
        ScriptedDialogs answers{Answer::Ok};
        form->btnincluirClick();
        EXPECT_EQ(answers.texts(), QStringList{u"O grupo é uma informação obrigatória!"_s});
    }
    EXPECT_EQ(form->btnincluir->text(), u"&Gravar"_s);
    EXPECT_EQ(products().state(), Dataset::State::Insert);
    // With name and group both present the save gets as far as its question, and the No must leave
    // the table without a row.
    ScriptedDialogs answers{Answer::No};
    set(u"GRU_CODIGO"_s, 9);
    form->btnincluirClick();
    EXPECT_EQ(answers.texts(), QStringList{u"Confirma a Gravação?"_s});
    EXPECT_EQ(count(u"select count(*) from produtos"_s), 0);
}

// A "Sit Trib." or CSOSN the invoice would refuse is refused at the save,
// with the focus on it; three digits save.
TEST_F(ProductRegisterTest, ATaxSituationOrCsosnOfOtherThanThreeDigitsIsRefused) {
    auto form = openScreen<TFrmproduto>();
    form->show();
    form->activateWindow();
    // A widget reports hasFocus() only while its window is active, so the focus checks below would
    // fail without this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->btnincluirClick();
    set(u"DESCRICAO"_s, u"PARAFUSO"_s);
    set(u"GRU_CODIGO"_s, 9);
    const auto type = [&](const QString& column, const QString& text) { typeInto(form->fieldFor(column), text); };
    const std::tuple<QString, QString, QString> refused[] = {
        {u"STRIB"_s, u"00"_s, u"A Sit. Tributária deve ter 3 dígitos: a origem e o CST (por exemplo 000)!"_s},
        {u"STRIB"_s, u"0A0"_s, u"A Sit. Tributária deve ter 3 dígitos: a origem e o CST (por exemplo 000)!"_s},
        {u"CSOSN"_s, u"12"_s, u"O CSOSN deve ter 3 dígitos (por exemplo 102)!"_s},
    };
    for (const auto& [column, typed, message] : refused) {
        // Both fields go back to valid values before the bad one is typed, so each round has a
        // single fault. Without this, the 0A0 of the second round would still be in STRIB in the
        // third and its message would come up in place of the one for CSOSN.
        type(u"STRIB"_s, u"000"_s);
        type(u"CSOSN"_s, u"102"_s);
        type(column, typed);
        ScriptedDialogs answers{Answer::Ok};
        form->btnincluirClick();
        EXPECT_EQ(answers.texts(), QStringList{message}) << typed.toStdString();
        EXPECT_TRUE(form->fieldFor(column)->hasFocus()) << typed.toStdString();
        EXPECT_EQ(products().state(), Dataset::State::Insert);
    }
    // Only CSOSN needs mending here: the last round put STRIB back to 000 and then left 12 in
    // CSOSN.
    type(u"CSOSN"_s, u"102"_s);
    ScriptedDialogs answers{Answer::Yes};
    form->btnincluirClick();
    EXPECT_EQ(answers.texts(), QStringList{u"Confirma a Gravação?"_s});
    EXPECT_EQ(stored(u"STRIB"_s, 1).toString(), u"000"_s);
    EXPECT_EQ(stored(u"CSOSN"_s, 1).toString(), u"102"_s);
}

// With TELA "PGP" the new row is kept as the inclusion starts; No to the
// question, or leaving the screen, leaves no row of it.
TEST_F(ProductRegisterTest, WithPgpAnAbandonedInclusionLeavesNoRow) {
    // The global is set before the screen opens, and the row counts below depend on it: the row
    // appears at the click on btnincluir and not at the save.
    gTela = u"PGP"_s;
    db->execute(u"insert into produtos (pro_codigo, descricao, pro_codbarras) values (1, 'A', '7891000100103')"_s);
    auto form = openScreen<TFrmproduto>();
    const auto type = [&](const QString& column, const QString& text) {
        auto* edit = qobject_cast<QLineEdit*>(form->fieldFor(column));
        edit->setFocus();
        QTest::keyClicks(edit, text);
    };
    QTest::mouseClick(form->btnincluir, Qt::LeftButton);
    // One product existed, so two rows right after the click mean that the new one is already
    // stored. The dataset is therefore in Edit and not in Insert, and giving up has to delete a
    // row, as cancelling alone would leave it behind.
    EXPECT_EQ(count(u"select count(*) from produtos"_s), 2);
    EXPECT_EQ(products().state(), Dataset::State::Edit);
    type(u"DESCRICAO"_s, u"ESQUECIDO"_s);
    QTest::keyClicks(form->cmbgrupo, u"GERAL"_s);
    {
        // The No must remove the kept row even though fields were typed into it, taking the count
        // from 2 back to 1.
        ScriptedDialogs answers{Answer::No};
        QTest::mouseClick(form->btnincluir, Qt::LeftButton);
        EXPECT_EQ(answers.texts(), QStringList{u"Confirma a Gravação?"_s});
    }
    EXPECT_EQ(count(u"select count(*) from produtos"_s), 1);
    EXPECT_EQ(form->btnincluir->text(), u"&Incluir"_s);

    // Saved with Yes, the row stays under the code it was kept with.
    QTest::mouseClick(form->btnincluir, Qt::LeftButton);
    type(u"DESCRICAO"_s, u"PARAFUSO"_s);
    set(u"GRU_CODIGO"_s, 9);
    ScriptedDialogs answers{Answer::Yes};
    QTest::mouseClick(form->btnincluir, Qt::LeftButton);
    // The abandoned row is gone, so the second inclusion gets code 2, the next after product 1.
    EXPECT_EQ(db->value(u"select descricao from produtos where pro_codigo = 2"_s).toString(), u"PARAFUSO"_s);
    EXPECT_EQ(count(u"select count(*) from produtos"_s), 2);

    // An inclusion left by the window's X goes too.
    QTest::mouseClick(form->btnincluir, Qt::LeftButton);
    EXPECT_EQ(count(u"select count(*) from produtos"_s), 3);
    // Closing asks before discarding. The Yes lets the window go and takes the third row with it,
    // while the saved product 2 stays.
    ScriptedDialogs discard{Answer::Yes};
    form->close();
    EXPECT_EQ(discard.texts(), QStringList{u"Descartar as alterações não gravadas?"_s});
    EXPECT_EQ(count(u"select count(*) from produtos"_s), 2);
}

// The group chosen with Return in its open list sticks, and the purchase
// value typed before it stays: the product is saved with both.
TEST_F(ProductRegisterTest, AGroupChosenWithReturnInItsListSticks) {
    auto form = openScreen<TFrmproduto>();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTest::mouseClick(form->btnincluir, Qt::LeftButton);
    // Tab leaves the field as a user would, so its exit handling runs, and processEvents() lets
    // the focus changes settle before the next field is touched.
    const auto type = [&](const QString& column, const QString& text) {
        QWidget* edit = form->fieldFor(column);
        edit->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
        QApplication::processEvents();
    };
    type(u"DESCRICAO"_s, u"PARAFUSO"_s);
    type(u"ULTCUSTO"_s, u"5"_s);
    form->cmbgrupo->setFocus();
    QApplication::processEvents();
    QTest::keyClick(form->cmbgrupo, Qt::Key_Down, Qt::AltModifier);  // the list opens
    QApplication::processEvents();
    QAbstractItemView* list = form->cmbgrupo->view();
    ASSERT_TRUE(list->isVisible());
    // While the list is open the keys belong to its view and not to the combo box, so Down and
    // Return are sent there.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(form->cmbgrupo->currentText(), u"GERAL"_s);
    // The text shown and the field in the record are checked separately, since the box could
    // display GERAL while the record has no group.
    EXPECT_EQ(products().fieldByName(u"GRU_CODIGO"_s).asInteger(), 9);
    ScriptedDialogs answers{Answer::Yes};
    QTest::mouseClick(form->btnincluir, Qt::LeftButton);
    EXPECT_EQ(answers.texts(), QStringList{u"Confirma a Gravação?"_s});
    const QVariant code = db->value(u"select max(pro_codigo) from produtos"_s);
    EXPECT_EQ(stored(u"GRU_CODIGO"_s, code.toInt()).toInt(), 9);
    EXPECT_EQ(stored(u"ULTCUSTO"_s, code.toInt()).value<Currency>(), money("5"));
}

// During an inclusion, a bar code that belongs to another product ends the whole entry: the
// dataset returns to Browse, the button to its first caption, and only the original row remains.
// When an existing product is edited, the same clash refuses the code but keeps the edit open.
TEST_F(ProductRegisterTest, ABarcodeOfAnotherProductCancelsTheInclusion) {
    db->execute(u"insert into produtos (pro_codigo, descricao, pro_codbarras) values (1, 'A', '7891000100103')"_s);
    auto form = openScreen<TFrmproduto>();
    form->btnincluirClick();
    set(u"PRO_CODBARRAS"_s, u"7891000100103"_s);
    ScriptedDialogs answers{Answer::Ok};
    form->barcodeExit();
    EXPECT_EQ(answers.texts(), QStringList{u"Este código de barras já foi cadastrado"_s});
    EXPECT_EQ(products().state(), Dataset::State::Browse);
    EXPECT_EQ(form->btnincluir->text(), u"&Incluir"_s);
    EXPECT_EQ(count(u"select count(*) from produtos"_s), 1);
}

// Product 2 is given the bar code of product 1. The message has to name the owner by code and
// description, the stored code must not change, and the edit must stay open after both attempts.
TEST_F(ProductRegisterTest, ChangingABarcodeToAnotherProductsIsRefusedAndNamesIt) {
    db->execute(
        u"insert into produtos (pro_codigo, descricao, gru_codigo, pro_codbarras) "
        "values (1, 'ARROZ', 9, '7891000100103')"_s);
    db->execute(
        u"insert into produtos (pro_codigo, descricao, gru_codigo, pro_codbarras) "
        "values (2, 'FEIJAO', 9, '7891000200100')"_s);
    auto form = openScreen<TFrmproduto>();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    {
        // The prompt of btncodigo is answered with 2, which makes product 2 the current record
        // before the edit starts.
        ScriptedDialogs answers{u"2"_s};
        form->btncodigo->click();
    }
    form->btneditar->click();
    QWidget* barcode = form->fieldFor(u"PRO_CODBARRAS"_s);
    const QString named = u"Este código de barras já foi cadastrado no produto 1 - ARROZ"_s;
    // Left by Tab, and saved at once without leaving the field: refused both ways.
    for (const bool tabOut : {true, false}) {
        barcode->setFocus();
        auto* edit = qobject_cast<QLineEdit*>(barcode);
        ASSERT_TRUE(edit);
        // Selecting everything makes the typed code replace the old one; otherwise the digits
        // would be added to what the field holds.
        edit->selectAll();
        QTest::keyClicks(edit, u"7891000100103"_s);
        ScriptedDialogs answers{Answer::Ok};
        // Tab runs the check made on leaving the field. click() moves no focus, so in the second
        // round the save itself has to find the duplicate. The texts must hold exactly one
        // message, so the clash may not be reported twice.
        if (tabOut) QTest::keyClick(edit, Qt::Key_Tab);
        else form->btnincluir->click();
        EXPECT_EQ(answers.texts(), QStringList{named});
        EXPECT_EQ(stored(u"PRO_CODBARRAS"_s, 2).toString(), u"7891000200100"_s);
    }
    EXPECT_EQ(products().state(), Dataset::State::Edit);
}

// A composition row keeps its own copy of the component's description in pro_descricao. Saving a
// product under a new name has to update that copy, or the kit would go on showing PECA.
TEST_F(ProductRegisterTest, ASaveRenamesTheProductInTheCompositionsThatUseIt) {
    db->execute(u"insert into produtos (pro_codigo, descricao, gru_codigo) values (1, 'KIT', 1)"_s);
    db->execute(u"insert into produtos (pro_codigo, descricao, gru_codigo) values (2, 'PECA', 1)"_s);
    db->execute(
        u"insert into composicao (pro_codigo, com_produto, pro_descricao, com_qtde) values (1, 2, 'PECA', 1)"_s);
    auto form = openScreen<TFrmproduto>();
    ASSERT_TRUE(products().locate(u"PRO_CODIGO"_s, 2));
    form->btneditarClick();
    // Tag 5 marks an edit, where an inclusion sets 6.
    EXPECT_EQ(form->Tag, 5);
    set(u"DESCRICAO"_s, u"PECA NOVA"_s);
    ScriptedDialogs answers{Answer::Yes};
    form->btnincluirClick();
    EXPECT_EQ(db->value(u"select pro_descricao from composicao"_s).toString(), u"PECA NOVA"_s);
}

// The code and the bar code are chosen when the entry starts, but another terminal can store both
// before this one saves. The save then has to move to the next free values, here code 2 and a new
// bar code, without losing what was typed.
TEST_F(ProductRegisterTest, TwoTerminalsIncludingAtOnceGetDifferentCodesAndBarcodes) {
    auto form = openScreen<TFrmproduto>();
    form->btnincluirClick();
    set(u"DESCRICAO"_s, u"DESTE TERMINAL"_s);
    set(u"GRU_CODIGO"_s, 9);
    form->barcodeExit();
    const QString generated = products().fieldByName(u"PRO_CODBARRAS"_s).asString();
    // Another terminal saves first, with the same code and bar code.
    db->execute(u"insert into produtos (pro_codigo, descricao, pro_codbarras) values (1, 'DO OUTRO', :b)"_s,
                {{u"b"_s, generated}});
    ScriptedDialogs answers{Answer::Yes};
    form->btnincluirClick();
    EXPECT_EQ(products().fieldByName(u"PRO_CODIGO"_s).asInteger(), 2);
    EXPECT_EQ(stored(u"DESCRICAO"_s, 2).toString(), u"DESTE TERMINAL"_s);
    EXPECT_NE(stored(u"PRO_CODBARRAS"_s, 2).toString(), generated);
    // The check digit is dropped, the remaining twelve digits go up by one and the check digit is
    // worked out again, so a body ending in 001 becomes one ending in 002. Twelve digits don't fit
    // a 32-bit integer, hence toLongLong().
    EXPECT_EQ(stored(u"PRO_CODBARRAS"_s, 2).toString(),
              DigitoEAN13(QString::number(generated.left(12).toLongLong() + 1)));
}

// The steps build on one record, so their order matters: the cost of 10 serves every later sum,
// and the margin found first is used again for the suggested price.
TEST_F(ProductRegisterTest, FieldRulesOfPricesAndMargins) {
    auto form = openScreen<TFrmproduto>();
    form->btnincluirClick();
    set(u"CUSTO"_s, money("10"));
    set(u"PRECO"_s, money("15"));
    form->priceExit();
    // The margin is a percentage of the cost, not of the price: (15 - 10) / 10 gives 50.
    EXPECT_EQ(products().fieldByName(u"MARGEM"_s).asCurrency(), money("50"));
    set(u"TAB2MARGEM"_s, money("20"));
    form->wholesaleMarginExit();
    // 10 plus 20 percent gives 12. The rule also runs the other way: a wholesale price of 13 on
    // the same cost gives a margin of 30.
    EXPECT_EQ(products().fieldByName(u"TAB2PRECO"_s).asCurrency(), money("12"));
    set(u"TAB2PRECO"_s, money("13"));
    form->wholesalePriceExit();
    EXPECT_EQ(products().fieldByName(u"TAB2MARGEM"_s).asCurrency(), money("30"));
    // The suggested price takes the first company's rates; no company: cost plus margin.
    set(u"PRECO"_s, Currency());
    form->suggestionEnter();
    // The cost of 10 plus the margin of 50 percent gives 15. As the price was zero, the suggestion
    // is copied into it too.
    EXPECT_EQ(products().fieldByName(u"SUGESTAO"_s).asCurrency(), money("15"));
    EXPECT_EQ(products().fieldByName(u"PRECO"_s).asCurrency(), money("15"));
    set(u"REFERENCIA"_s, QVariant());
    form->referenceExit();
    // An empty reference is filled with the product's own code, 1, and so is an original product
    // of 0 below.
    EXPECT_EQ(products().fieldByName(u"REFERENCIA"_s).asString(), u"1"_s);
    set(u"PRO_PRODREF"_s, 0);
    form->originalProductExit();
    EXPECT_EQ(products().fieldByName(u"PRO_PRODREF"_s).asInteger(), 1);
}

// The product already has a wholesale price of 11, so a new margin may not overwrite it unasked.
// No keeps the 11. The margin of 50 stays in the record, so a second exit asks again, and Yes
// gives 10 plus 50 percent, which is 15.
TEST_F(ProductRegisterTest, AnAlteredWholesaleMarginAsksBeforeRepricing) {
    db->execute(u"insert into produtos (pro_codigo, descricao, custo, tab2preco) values (1, 'A', 10, 11)"_s);
    auto form = openScreen<TFrmproduto>();
    form->btneditarClick();
    set(u"TAB2MARGEM"_s, money("50"));
    {
        ScriptedDialogs answers{Answer::No};
        form->wholesaleMarginExit();
        EXPECT_EQ(answers.texts(), QStringList{u"Deseja recalcular o preço no atacado pela margem?"_s});
    }
    EXPECT_EQ(products().fieldByName(u"TAB2PRECO"_s).asCurrency(), money("11"));
    ScriptedDialogs answers{Answer::Yes};
    form->wholesaleMarginExit();
    EXPECT_EQ(products().fieldByName(u"TAB2PRECO"_s).asCurrency(), money("15"));
}

TEST_F(ProductRegisterTest, CestAnpAndSupplierChecks) {
    db->execute(u"insert into tab_cest (cest, ncm) values ('0300300', '21')"_s);
    db->execute(u"insert into codanp (codigo, descricao) values ('210203001', 'GLP')"_s);
    // The dataset was open before the SQL insert, so it is reopened to include the new code.
    dmvend->tblcodanp->close();
    dmvend->tblcodanp->open();
    auto form = openScreen<TFrmproduto>();
    form->btnincluirClick();
    set(u"NCM"_s, u"21069090"_s);
    form->ncmExit();
    // The table row holds only 21, so the match is on the leading digits of the NCM: 21069090
    // begins with 21 and takes its CEST.
    EXPECT_EQ(products().fieldByName(u"PRO_CODCEST"_s).asString(), u"0300300"_s);
    set(u"CODIGOANP"_s, u"210203001"_s);
    // This code is in the table and is expected to pass without a message, so no answer is
    // scripted for it.
    form->anpExit();
    set(u"CODIGOANP"_s, u"999"_s);
    {
        ScriptedDialogs answers{Answer::Ok};
        form->anpExit();
        EXPECT_EQ(answers.texts(), QStringList{u"Código ANP não encontrado!"_s});
    }
    set(u"FOR_CODIGO"_s, 77);
    ScriptedDialogs answers{Answer::Ok};
    form->supplierExit();
    EXPECT_EQ(answers.texts(), QStringList{u"Fornecedor Inválido!"_s});
}

// Each search moves the shared dataset to the product found, and code() reads the current record.
// The steps therefore follow one another: the last one can only show that an empty answer changes
// nothing because product 3 was found just before.
TEST_F(ProductRegisterTest, Searches) {
    addProducts();
    db->execute(u"insert into barras (pro_barras, pro_codigo) values ('EXTRA3', 3)"_s);
    auto form = openScreen<TFrmproduto>();
    const auto code = [this] { return products().fieldByName(u"PRO_CODIGO"_s).asInteger(); };
    {
        // The code exists only in barras, the table of additional bar codes, and is stored in
        // capitals. Finding it from extra3 shows that the search covers that table and ignores
        // case.
        ScriptedDialogs answers{u"extra3"_s};
        form->btnbarrasClick();
    }
    EXPECT_EQ(code(), 3);
    {
        ScriptedDialogs answers{u"789001"_s};
        form->btnbarrasClick();
    }
    EXPECT_EQ(code(), 1);
    // Searching by bar code must leave the list ordered by product code.
    EXPECT_EQ(products().order(), QStringList{u"PRO_CODIGO"_s});
    {
        ScriptedDialogs answers{u"4"_s};
        form->btncodigoClick();
    }
    EXPECT_EQ(code(), 4);
    // Zero is refused like letters are. Each round raises two dialogs, the prompt and then the
    // error, so last() picks out the error.
    for (const QString& typed : {u"0"_s, u"AB"_s}) {
        ScriptedDialogs answers{typed, Answer::Ok};
        form->btncodigoClick();
        EXPECT_EQ(answers.texts().last(), u"Código do Produto deve ser número"_s);
    }
    {
        ScriptedDialogs answers{u"99"_s, Answer::Ok};
        form->btncodigoClick();
        EXPECT_EQ(answers.texts().last(), u"Produto não encontrado!"_s);
    }
    {
        ScriptedDialogs answers{u"r3"_s};
        form->btnreferenciaClick();
    }
    EXPECT_EQ(code(), 3);
    ScriptedDialogs answers{u""_s};
    form->btnreferenciaClick();  // nothing typed: nothing happens
    EXPECT_EQ(code(), 3);
}

TEST_F(ProductRegisterTest, TheDescriptionLookupHandsTheProductBack) {
    addProducts();
    StandInScreen lookup(u"Tfrmcpro"_s);
    lookup.onShow([](Form&) { TextoSelecionado = u"4"_s; });
    auto form = openScreen<TFrmproduto>();
    form->btndescricaoClick();
    EXPECT_EQ(lookup.timesOpened(), 1);
    EXPECT_EQ(products().fieldByName(u"PRO_CODIGO"_s).asInteger(), 4);
    EXPECT_EQ(form->Tag, 0);
}

// Product 2 is a component of kit 1, so deleting it would leave the composition pointing at
// nothing. The first script needs a Yes for the question and an Ok for the refusal; once the
// composition is removed, the Yes alone is enough.
TEST_F(ProductRegisterTest, DeletingAProductStillNamedIsRefused) {
    db->execute(u"insert into produtos (pro_codigo, descricao) values (1, 'KIT')"_s);
    db->execute(u"insert into produtos (pro_codigo, descricao) values (2, 'PECA')"_s);
    db->execute(u"insert into composicao (pro_codigo, com_produto, com_qtde) values (1, 2, 1)"_s);
    auto form = openScreen<TFrmproduto>();
    products().locate(u"PRO_CODIGO"_s, 2);
    {
        ScriptedDialogs answers{Answer::Yes, Answer::Ok};
        form->BTNDELETARClick();
    }
    EXPECT_EQ(count(u"select count(*) from produtos"_s), 2);
    db->execute(u"delete from composicao"_s);
    ScriptedDialogs answers{Answer::Yes};
    form->BTNDELETARClick();
    EXPECT_EQ(count(u"select count(*) from produtos where pro_codigo = 2"_s), 0);
}

TEST_F(ProductRegisterTest, TheComposedCostBatchAndTheNutritionPanel) {
    db->execute(u"insert into produtos (pro_codigo, descricao, custo) values (1, 'KIT', 0)"_s);
    db->execute(u"insert into produtos (pro_codigo, descricao, custo) values (2, 'PECA', 3)"_s);
    db->execute(u"insert into composicao (pro_codigo, com_produto, com_qtde) values (1, 2, 2)"_s);
    auto form = openScreen<TFrmproduto>();
    form->btnprocessarClick();
    // The kit uses two of PECA at a cost of 3 each, so the batch replaces its cost of 0 with 6.
    EXPECT_EQ(stored(u"CUSTO"_s, 1).value<Currency>(), money("6"));
    EXPECT_FALSE(form->pnlaguarde->isVisible());
    // The nutrition panel works on the current product, so the kit is located first; the row is
    // later looked up under its code, 1.
    products().locate(u"PRO_CODIGO"_s, 1);
    form->showNutrition();
    EXPECT_TRUE(form->pnlnutri->isVisible());
    dmvend->tblnutri->fieldByName(u"NUT_PORCAO"_s).setValue(u"200 ml (1 copo)"_s);
    ScriptedDialogs answers{Answer::Yes};
    form->saveNutrition();
    EXPECT_EQ(db->value(u"select nut_porcao from nutri where pro_codigo = 1"_s).toString(), u"200 ml (1 copo)"_s);
    EXPECT_FALSE(form->pnlnutri->isVisible());
}

TEST_F(ProductRegisterTest, TheScaleKeysWriteTheFilesAndReportAFailure) {
    db->execute(u"insert into produtos (pro_codigo, descricao, preco, balanca) values (1, 'QUEIJO', 10, 'S')"_s);
    auto form = openScreen<TFrmproduto>();
    // The export writes into this folder. The Toledo folder is deliberately not created, which
    // makes the second export fail.
    QDir().mkpath(database.folder() + u"/filizola"_s);
    {
        ScriptedDialogs answers{Answer::Ok};
        form->ExportaFilizola();
        EXPECT_EQ(answers.texts(),
                  QStringList{u"Arquivo exportado, vá para o programa da Filizola e importe o cadastro!"_s});
    }
    EXPECT_TRUE(QFile::exists(database.folder() + u"/filizola/cadtxt.txt"_s));
    ScriptedDialogs answers{Answer::Ok};
    form->ExportaToledo();  // no toledo folder
    ASSERT_EQ(answers.texts().size(), 1);
    EXPECT_TRUE(answers.texts().first().startsWith(u"Não foi possível gravar o arquivo"_s));
    // The waiting panel has to be hidden after a failed export too, not just after a successful
    // one.
    EXPECT_FALSE(form->pnlaguarde->isVisible());
}

// The variants: their own bar codes and rules.
TEST_F(ProductRegisterTest, TheVariantsGenerateTheirBarcodesAndCheckThemOnInclusion) {
    {
        auto form = openScreen<TFrmproduto2>();
        form->btnincluirClick();
        form->barcodeExit();
        // TFrmproduto2 derives its bar code from the product code alone, so the expected value can
        // be worked out exactly.
        EXPECT_EQ(products().fieldByName(u"PRO_CODBARRAS"_s).asString(), barcodeFromDoubledCode(1));
        ScriptedDialogs answers{Answer::Ok};
        form->btnincluirClick();
        EXPECT_EQ(answers.texts(), QStringList{u"O nome do produto deve ser digitado!"_s});
        // The dataset belongs to dmvend and outlives the form, so the refused inclusion is
        // cancelled before another screen opens on it.
        products().cancel();
    }
    db->execute(u"insert into produtos (pro_codigo, descricao, pro_codbarras) values (1, 'A', '555')"_s);
    auto form = openScreen<Tfrmproduto1>();
    form->btnincluirClick();
    EXPECT_EQ(products().fieldByName(u"UNIDADE"_s).asString(), u"PC"_s);
    // This variant builds the bar code from the time of day. The clock is read before and again
    // after the call, and either result is accepted, so a tick in between does not fail the test.
    // The code is 2 because product 1 already exists.
    const QTime before = QTime::currentTime();
    form->barcodeExit();
    const QString generated = products().fieldByName(u"PRO_CODBARRAS"_s).asString();
    EXPECT_TRUE(generated == barcodeFromTimeAndCode(before, 2) ||
                generated == barcodeFromTimeAndCode(QTime::currentTime(), 2));
    form->codeExit();  // leaving the code blanks the bar code for a new one
    EXPECT_TRUE(products().fieldByName(u"PRO_CODBARRAS"_s).isNull());
    set(u"PRO_CODBARRAS"_s, u"555"_s);
    ScriptedDialogs answers{Answer::Ok};
    form->barcodeExit();
    EXPECT_EQ(answers.texts(), QStringList{u"Este produto já foi cadastrado"_s});
    // As in TFrmproduto, a bar code already in use ends the inclusion.
    EXPECT_EQ(products().state(), Dataset::State::Browse);
}

TEST_F(ProductRegisterTest, TheSimplifiedRegisterSavesWithoutAGroupAndPricesByMargin) {
    auto form = openScreen<Tfrmproduto1>();
    form->btnincluirClick();
    set(u"CUSTO"_s, money("8"));
    set(u"MARGEM"_s, money("25"));
    form->marginExit();
    // The cost of 8 plus 25 percent gives 10. No question is scripted, as this is a new product
    // without a price to protect.
    EXPECT_EQ(products().fieldByName(u"PRECO"_s).asCurrency(), money("10"));
    {
        ScriptedDialogs answers{Answer::Ok};
        form->descriptionExit();
        EXPECT_EQ(answers.texts(), QStringList{u"Preenchimento Obrigatório"_s});
    }
    set(u"DESCRICAO"_s, u"SEM GRUPO"_s);
    {
        ScriptedDialogs answers{Answer::Yes};
        form->btnincluirClick();
        EXPECT_EQ(answers.texts(), QStringList{u"Confirma a Gravação?"_s});
    }
    EXPECT_EQ(stored(u"DESCRICAO"_s, 1).toString(), u"SEM GRUPO"_s);
    EXPECT_EQ(stored(u"ACOMPANHA"_s, 1).toString(), u"N"_s);
    // The group stays null: this variant neither demands one nor fills in a default.
    EXPECT_EQ(stored(u"GRU_CODIGO"_s, 1), QVariant());
    form->btneditarClick();
    set(u"MARGEM"_s, money("50"));
    ScriptedDialogs answers{Answer::No};
    form->marginExit();
    EXPECT_EQ(answers.texts(), QStringList{u"Deseja recalcular o preço pela margem de lucro?"_s});
    // Accepting would have given 8 plus 50 percent, which is 12. The No keeps the price of 10.
    EXPECT_EQ(products().fieldByName(u"PRECO"_s).asCurrency(), money("10"));
}

// In the room a 1280x800 desktop leaves a screen under the main window's
// menu and bars, the list under the fields shows several products.
TEST_F(ProductRegisterTest, TheListShowsSeveralProductsUnderTheFields) {
    addProducts();
    auto form = openScreen<TFrmproduto>();
    form->resize(1280, 640);
    QApplication::processEvents();
    // If the layout needed more than 640 pixels, the window could not shrink to the size given and
    // the row count below would say nothing about a small desktop.
    EXPECT_LE(form->minimumSizeHint().height(), 640);
    // The viewport leaves out the grid's header, and the integer division counts whole rows only,
    // so a partly visible fifth row does not help.
    EXPECT_GE(form->DBGrid1->viewport()->height() / form->DBGrid1->rowHeight(0), 4);
    // Ties the row height to the font, leaving at most 8 pixels of padding, so the list stays
    // compact.
    EXPECT_LE(form->DBGrid1->rowHeight(0), form->DBGrid1->fontMetrics().height() + 8);
}

TEST_F(ProductRegisterTest, TheMenuAndTheLookupOpenTheRegistersByName) {
    // The names are known only after this call. They are plain strings, so a register renamed
    // without its registration would still compile and be caught here.
    registerMasterdata();
    for (const char* name : {"TFrmproduto", "TFrmproduto2", "Tfrmproduto1", "Tfrmprodrap", "Tfrmprodrap1"})
        EXPECT_TRUE(isScreenRegistered(QString::fromLatin1(name))) << name;
}

}  // namespace

namespace {

// With SCREENSHOT_DIR set, each register is saved there as a PNG to look at.
TEST_F(ProductRegisterTest, Screenshots) {
    const QString folder = qEnvironmentVariable("SCREENSHOT_DIR");
    // An unset variable and an empty one are treated alike: the test is skipped, not failed.
    if (folder.isEmpty()) GTEST_SKIP() << "SCREENSHOT_DIR not set";
    addProducts();
    const auto shoot = [&folder](QWidget& form, const QString& name) {
        // The preferred size is first capped and then raised to a minimum. A hint of 1500 by 600
        // becomes 1280 by 600 and ends as 1280 by 700.
        form.resize(form.sizeHint().boundedTo(QSize(1280, 800)).expandedTo(QSize(1000, 700)));
        form.grab().save(folder + u'/' + name + u".png"_s);
    };
    {
        auto form = openScreen<TFrmproduto>();
        shoot(*form, u"TFrmproduto"_s);
        form->showNutrition();
        shoot(*form, u"TFrmproduto_nutri"_s);
        // Closes the nutrition panel before the form goes, so no entry in it is left open for the
        // next screen.
        form->cancelNutrition();
    }
    {
        auto form = openScreen<TFrmproduto2>();
        shoot(*form, u"TFrmproduto2"_s);
    }
    {
        auto form = openScreen<Tfrmproduto1>();
        form->showLabelPanel(RegisterLabelLayout::TwoColumns);
        shoot(*form, u"Tfrmproduto1"_s);
    }
}

}  // namespace

// After a save the form is back to browsing and its fields must ignore the keyboard. Otherwise a
// stray key could start an edit of the product just saved, and the next click on btnincluir would
// store it.
TEST_F(ProductRegisterTest, AfterASaveTheFieldsTakeNothingUntilAlterar) {
    auto form = openScreen<TFrmproduto>();
    form->btnincluirClick();
    set(u"DESCRICAO"_s, u"ARROZ"_s);
    set(u"GRU_CODIGO"_s, 9);
    set(u"PRECO"_s, money("18"));
    {
        ScriptedDialogs answers{Answer::Yes};
        form->btnincluir->click();
    }
    ASSERT_EQ(form->btnincluir->text(), u"&Incluir"_s);
    // Taken after the save as the baseline, so whatever value the form gave this field, the final
    // comparison shows whether the typing changed it.
    const QVariant termPrice = stored(u"PRPRAZO"_s, 1);

    for (const char* column : {"PRPRAZO", "REFERENCIA", "MARGEM", "NCM", "CFOP", "PESOBR"}) {
        auto* edit = qobject_cast<QLineEdit*>(form->fieldFor(QString::fromLatin1(column)));
        ASSERT_TRUE(edit) << column;
        // Disabled and read-only are both accepted, as either one stops typing. The keys are sent
        // all the same, and the Browse state after the loop proves that none of them opened an
        // edit.
        EXPECT_TRUE(!edit->isEnabled() || edit->isReadOnly()) << column;
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, u"99"_s);
    }
    EXPECT_EQ(products().state(), Dataset::State::Browse);
    form->btnincluir->click();  // a new product: the saved one is not touched
    EXPECT_EQ(stored(u"PRPRAZO"_s, 1), termPrice);
}

namespace {

// Each register variant, each price or cost it shows typed below zero: the
// save is refused naming the field, the entry stays open with what was typed
// and nothing is stored; typed right, the product saves. A negative margin
// (selling under cost) is taken.
TEST_F(ProductRegisterTest, ANegativePriceOrCostIsRefusedAtTheSaveNamingTheField) {
    // Counts the products stored so far. Codes start at 1 and rise by one, so after each save it
    // is also the code of the newest product.
    int saved = 0;
    // Runs the same scenario on any variant through the common ProductRegister type. A failed
    // ASSERT inside a lambda leaves only the lambda, so the final check on saved is what shows
    // that all three runs got to their end.
    const auto check = [&](ProductRegister* form) {
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        const std::string variant = form->metaObject()->className();
        const auto type = [&](const QString& column, const QString& text) { typeInto(form->fieldFor(column), text); };
        QTest::mouseClick(form->btnincluir, Qt::LeftButton);
        type(u"DESCRICAO"_s, u"PARAFUSO "_s + QString::number(saved + 1));
        // Produto1 saves without a group, so the choice is made only for the other two.
        if (form->variant() != ProductRegisterVariant::Produto1) {
            form->cmbgrupo->setFocus(Qt::TabFocusReason);
            QTest::keyClick(form->cmbgrupo, Qt::Key_Down);
        }
        QStringList shown;
        // A variant need not show all five columns; fieldFor() gives null for one it lacks. PRECO
        // and CUSTO are then asserted, so the loop can't pass by having nothing to test.
        for (const QString& column : {u"PRECO"_s, u"PRPRAZO"_s, u"TAB2PRECO"_s, u"CUSTO"_s, u"ULTCUSTO"_s})
            if (form->fieldFor(column)) shown << column;
        ASSERT_TRUE(shown.contains(u"PRECO"_s)) << variant;
        ASSERT_TRUE(shown.contains(u"CUSTO"_s)) << variant;
        for (const QString& column : shown) {
            type(column, u"-3"_s);
            // The caption is read from the screen, so the expected message follows the label each
            // variant shows for the column.
            const QString caption = captionOf(form->fieldFor(column));
            ASSERT_FALSE(caption.isEmpty()) << variant << column.toStdString();
            {
                ScriptedDialogs answers{Answer::Ok};
                QTest::mouseClick(form->btnincluir, Qt::LeftButton);
                EXPECT_EQ(answers.texts(), QStringList{u"O valor em %1 não pode ser negativo."_s.arg(caption)})
                    << variant << column.toStdString();
            }
            EXPECT_TRUE(form->fieldFor(column)->hasFocus()) << variant << column.toStdString();
            EXPECT_EQ(form->btnincluir->text(), u"&Gravar"_s);
            // The refused value stays in the open record for the user to correct, and the row
            // count below confirms that it went no further.
            EXPECT_EQ(products().fieldByName(column).asCurrency(), Currency(-3));
            EXPECT_EQ(count(u"select count(*) from produtos"_s), saved) << variant;
            // A valid value is put back before the next column, so just one field is negative in
            // each round and the message can only mean that one.
            type(column, u"4"_s);
        }
        type(u"PRECO"_s, u"3"_s);  // under the cost of 4: a margin below zero
        ScriptedDialogs answers{Answer::Yes};
        QTest::mouseClick(form->btnincluir, Qt::LeftButton);
        EXPECT_EQ(answers.texts(), QStringList{u"Confirma a Gravação?"_s}) << variant;
        ++saved;
        ASSERT_EQ(count(u"select count(*) from produtos"_s), saved) << variant;
        // A price of 3 on a cost of 4 gives a margin of -25 percent, which must be stored as it
        // is, while the prices and costs themselves stay at zero or above.
        EXPECT_LT(stored(u"MARGEM"_s, saved).value<Currency>(), Currency()) << variant;
        for (const QString& column : shown)
            EXPECT_GE(stored(column, saved).value<Currency>(), Currency()) << variant << column.toStdString();
    };
    // The pointer returned by openScreen is a temporary that lasts until the end of the statement,
    // so the form exists throughout check() and is gone before the next variant opens on the same
    // dataset.
    check(openScreen<TFrmproduto>().get());
    check(openScreen<TFrmproduto2>().get());
    check(openScreen<Tfrmproduto1>().get());
    EXPECT_EQ(saved, 3);
}

}  // namespace
