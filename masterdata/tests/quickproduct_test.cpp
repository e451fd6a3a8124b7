/*
 * Drives the two quick product screens, Tfrmprodrap and Tfrmprodrap1, through typing, saving,
 * refusals and leaving with Esc. Both edit the row that is current in the shared
 * dmvend->tblproduto, so a test usually puts that dataset in insert or edit before it opens the
 * screen. Saved rows are then read back from the database, and what the caller receives is read
 * from the global TextoSelecionado. ScriptedDialogs answers the message boxes and keeps their
 * texts for comparison. Helpers templated on the screen class run the same steps on both.
 */
#include "app/globals.h"
#include "app/settings.h"
#include "masterdata/frmprodrap.h"
#include "masterdata/frmprodrap1.h"
#include "masterdata/tests/lookupfixture.h"
#include "platform/db/dataset.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/screenshot.h"
#include "platform/ui/dbedit.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Fixture with one group, 9 GERAL, for products to belong to, since a save without a group is
// refused. db reaches the database directly, while products() is the dataset the screens are bound
// to.
class QuickProduct : public MasterdataFixture {
protected:
    void SetUp() override {
        MasterdataFixture::SetUp();
        db->execute(u"insert into grupo (codigo, nome, estoque) values (9, 'GERAL', 'S')"_s);
        // The group was inserted behind the dataset's back, so tblgrupo is reopened to read it.
        dmvend->tblgrupo->close();
        dmvend->tblgrupo->open();
    }
    Dataset& products() { return *dmvend->tblproduto; }
    template <class T>
    void set(const QString& column, const T& value) {
        // Writes the field straight into the dataset, with no key or focus event. Tests that use
        // it therefore call handlers such as edtbarrasExit themselves where leaving a box matters.
        products().fieldByName(column).setValue(value);
    }
    // Typed as the operator does: "Gravar" with no description, with blanks, then with no group.
    template <class Screen>
    void refusesNamelessAndGroupless() {
        prepareNewRow();
        auto form = openScreen<Screen>();
        ASSERT_TRUE(form);
        const auto saveSays = [&](const QString& message) {
            // One script for one save: the comparison below fails if the click shows a second
            // message or none.
            ScriptedDialogs answers{Answer::Ok};
            form->btngravar->click();
            EXPECT_EQ(answers.texts(), QStringList{message}) << Screen::staticMetaObject.className();
        };
        saveSays(u"O nome do produto deve ser digitado!"_s);
        form->edtdescricao->setFocus();
        QTest::keyClicks(form->edtdescricao, u"   "_s);
        saveSays(u"O nome do produto deve ser digitado!"_s);
        form->edtdescricao->setFocus();
        // Selects the three blanks so that CANETA replaces them.
        form->edtdescricao->selectAll();
        QTest::keyClicks(form->edtdescricao, u"CANETA"_s);
        QTest::keyClick(form->edtdescricao, Qt::Key_Tab);
        saveSays(u"O grupo é uma informação obrigatória!"_s);
        EXPECT_EQ(count(u"select count(*) from produtos"_s), 0);
        // The refused row is still in insert. Cancelling it frees the shared dataset for the next
        // screen, which the same test runs straight afterwards.
        products().cancel();
    }
    // "Preço de Venda" typed below zero: "Gravar" refuses it naming the field,
    // with the focus on it and nothing stored; typed right, it saves.
    template <class Screen>
    void refusesANegativePrice() {
        const char* screen = Screen::staticMetaObject.className();
        prepareNewRow();
        auto form = openScreen<Screen>();
        form->show();
        // hasFocus() is true only in the active window, so the focus check further down needs the
        // form active first.
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        typeInto(form->edtdescricao, u"CANETA"_s);
        form->cmbgrupo->setFocus(Qt::TabFocusReason);
        QTest::keyClick(form->cmbgrupo, Qt::Key_Down);
        // Stops here if the Down key did not pick the group, because the save would then be
        // refused for the group and not for the price.
        ASSERT_EQ(form->cmbgrupo->currentText(), u"GERAL"_s);
        typeInto(form->edtpreco, u"-2,5"_s);
        {
            ScriptedDialogs answers{Answer::Ok};
            form->btngravar->click();
            EXPECT_EQ(answers.texts(), QStringList{u"O valor em Preço de Venda não pode ser negativo."_s}) << screen;
        }
        EXPECT_TRUE(form->edtpreco->hasFocus()) << screen;
        // The refusal leaves the typed value in the field for the operator to correct.
        EXPECT_EQ(products().fieldByName(u"PRECO"_s).asCurrency(), *Currency::parse(u"-2,5")) << screen;
        EXPECT_EQ(count(u"select count(*) from produtos"_s), 0) << screen;
        typeInto(form->edtpreco, u"2,5"_s);
        form->btngravar->click();
        EXPECT_EQ(db->value(u"select preco from produtos where descricao = 'CANETA'"_s).value<Currency>(),
                  *Currency::parse(u"2,5"))
            << screen;
        products().cancel();
        // Empties the table for the next screen, whose run expects a count of 0 after its refused
        // save.
        db->execute(u"delete from produtos"_s);
    }
    // The shared dataset in insert, as the item screens leave it.
    void prepareNewRow() {
        // insert() needs an open dataset, and the fixture does not open this one itself.
        if (!products().isActive()) products().open();
        products().insert();
    }
};

TEST_F(QuickProduct, ACodeLeftEmptyTakesTheNextOneAndIsHandedBack) {
    // 41 is the highest code, so the product saved without one must become 42.
    db->execute(u"insert into produtos (pro_codigo, descricao) values (41, 'A')"_s);
    prepareNewRow();
    auto form = openScreen<Tfrmprodrap>();
    EXPECT_EQ(products().fieldByName(u"UNIDADE"_s).asString(), u"UN"_s);
    set(u"DESCRICAO"_s, u"NOVO"_s);
    set(u"GRU_CODIGO"_s, 9);
    // Leaving the box empty makes a bar code, recognised here by its prefix 111.
    form->edtbarrasExit();
    EXPECT_EQ(products().fieldByName(u"PRO_CODBARRAS"_s).asString().left(3), u"111"_s);
    form->btngravarClick();
    EXPECT_EQ(TextoSelecionado, u"42"_s);
    // The three columns are joined as S, N and UN. In SQL a null in any of them would make the
    // whole result null, so this also shows that none was left unset.
    EXPECT_EQ(db->value(u"select materiaprima || ativo || unidade from produtos where pro_codigo = 42"_s).toString(),
              u"SNUN"_s);
    EXPECT_EQ(db->value(u"select qtdatual from produtos where pro_codigo = 42"_s).value<Currency>(), Currency());
}

TEST_F(QuickProduct, ANamelessOrGrouplessProductIsRefusedAsInTheFullRegister) {
    refusesNamelessAndGroupless<Tfrmprodrap>();
    refusesNamelessAndGroupless<Tfrmprodrap1>();
}

TEST_F(QuickProduct, ANegativePriceIsRefusedNamingTheField) {
    refusesANegativePrice<Tfrmprodrap>();
    refusesANegativePrice<Tfrmprodrap1>();
}

// A "Sti. Tributaria" typed with two digits is refused as in the full
// register, with the focus on it.
TEST_F(QuickProduct, ATaxSituationOfTwoDigitsIsRefused) {
    // The Sit. Tributária needs three digits, the origin and the CST. Description and group are
    // filled in so that nothing else can cause the refusal.
    prepareNewRow();
    auto form = openScreen<Tfrmprodrap>();
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    set(u"DESCRICAO"_s, u"CANETA"_s);
    set(u"GRU_CODIGO"_s, 9);
    form->edtstrib->setFocus();
    QTest::keyClicks(form->edtstrib, u"00"_s);
    {
        ScriptedDialogs answers{Answer::Ok};
        form->btngravar->click();
        EXPECT_EQ(answers.texts(),
                  QStringList{u"A Sit. Tributária deve ter 3 dígitos: a origem e o CST (por exemplo 000)!"_s});
    }
    EXPECT_TRUE(form->edtstrib->hasFocus());
    EXPECT_EQ(count(u"select count(*) from produtos"_s), 0);
    // The box still holds 00 and the focus, so one more 0 completes it to 000.
    QTest::keyClicks(form->edtstrib, u"0"_s);
    form->btngravar->click();
    EXPECT_EQ(db->value(u"select strib from produtos where descricao = 'CANETA'"_s).toString(), u"000"_s);
}

TEST_F(QuickProduct, AnExistingProductKeepsItsStockAndItsUnit) {
    db->execute(u"insert into produtos (pro_codigo, descricao, unidade, qtdatual) values (5, 'A', 'KG', 3)"_s);
    // Gives the product a group, without which the save would be refused.
    db->execute(u"update produtos set gru_codigo = 9"_s);
    // Loads just product 5 through the query's parameter pro, so that edit() works on that row.
    products().reopen({{u"pro"_s, 5}});
    products().edit();
    auto form = openScreen<Tfrmprodrap>();
    set(u"QTDATUAL"_s, 1);
    db->execute(u"update produtos set qtdatual = 7 where pro_codigo = 5"_s);  // a sale meanwhile
    form->btngravarClick();
    // Three stocks compete: 3 when the row was read, 1 set in the dataset and 7 written by the
    // sale. The 7 must survive, so saving an existing product may not write its stock back.
    EXPECT_EQ(db->value(u"select qtdatual from produtos where pro_codigo = 5"_s).value<Currency>(), Currency(7));
    // UN is proposed for new products only and must not replace KG.
    EXPECT_EQ(db->value(u"select unidade from produtos where pro_codigo = 5"_s).toString(), u"KG"_s);
}

TEST_F(QuickProduct, ATypedCodeInUseAndABarcodeInUseAreWarned) {
    db->execute(u"insert into produtos (pro_codigo, descricao, pro_codbarras) values (5, 'A', '789')"_s);
    prepareNewRow();
    auto form = openScreen<Tfrmprodrap>();
    // One script spans both warnings, so their order is checked as well.
    ScriptedDialogs answers{Answer::Ok, Answer::Ok};
    set(u"PRO_CODIGO"_s, 5);
    form->edtcodigoExit();
    set(u"PRO_CODIGO"_s, 6);
    set(u"PRO_CODBARRAS"_s, u"789"_s);
    form->edtbarrasExit();
    EXPECT_EQ(answers.texts(), (QStringList{u"Este código já existe e não pode ser substituído!"_s,
                                            u"Este código de barras já foi cadastrado"_s}));
    // Neither warning cancels the row or moves to the product that holds the code: the operator
    // goes on with the same insert.
    EXPECT_EQ(products().state(), Dataset::State::Insert);
}

TEST_F(QuickProduct, SeveralInARowKeepEveryOneAndHandBackTheLast) {
    // No prepareNewRow here: this screen starts the insert by itself.
    auto form = openScreen<Tfrmprodrap1>();
    set(u"DESCRICAO"_s, u"PRIMEIRO"_s);
    set(u"GRU_CODIGO"_s, 9);
    form->btngravarClick();
    // In an empty table the first code is 1.
    EXPECT_EQ(form->lblcodigo->text(), u"1"_s);
    EXPECT_TRUE(form->btnincluir->isEnabled());
    form->btnincluirClick();
    set(u"DESCRICAO"_s, u"SEGUNDO"_s);
    set(u"GRU_CODIGO"_s, 9);
    set(u"PRO_CODBARRAS"_s, u"ABC"_s);
    form->edtbarrasExit();
    saveScreenshot(*form, u"frmprodrap1"_s);
    form->btngravarClick();
    // Leaving by btndesistir after a save does not lose the result: the caller receives 2, the
    // last product saved, and not 1.
    form->btndesistirClick();
    EXPECT_EQ(TextoSelecionado, u"2"_s);
    // The second row has the unit and the raw material flag too, so btnincluir proposes them
    // afresh.
    EXPECT_EQ(db->value(u"select count(*) from produtos where unidade = 'UN' and materiaprima = 'S'"_s).toInt(), 2);
}

// What the screen proposes on its show (and what the opener filled in) is no
// change of the operator's: Esc at once closes without a question; a
// description typed asks, and No keeps the screen.
template <class Screen>
void escAsksOnlyAfterTyping(Dataset& products) {
    SCOPED_TRACE(Screen::staticMetaObject.className());
    // The untyped case comes first and ends with the screen closed. The typed one ends with the
    // screen still open, which is why only that branch has to cancel the row.
    for (const bool typed : {false, true}) {
        if (!products.isActive()) products.open();
        products.insert();
        // Stands for a value the opener filled in before the screen appeared.
        products.fieldByName(u"PRO_CODBARRAS"_s).setValue(u"7891000100103"_s);
        auto form = openScreen<Screen>();
        ASSERT_TRUE(form);
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        form->edtdescricao->setFocus();
        if (typed) {
            QTest::keyClicks(form->edtdescricao, u"CANETA"_s);
            ScriptedDialogs answers{Answer::No};
            QTest::keyClick(form->edtdescricao, Qt::Key_Escape);
            EXPECT_EQ(answers.texts(), QStringList{u"Descartar as alterações não gravadas?"_s});
            EXPECT_TRUE(form->isVisible());
            products.cancel();
        } else {
            // A script without answers: here no message is expected at all.
            ScriptedDialogs none;
            QTest::keyClick(form->edtdescricao, Qt::Key_Escape);
            EXPECT_TRUE(none.texts().isEmpty());
            EXPECT_FALSE(form->isVisible());
        }
    }
}

TEST_F(QuickProduct, EscAtOnceAsksNothingButTypingAsks) {
    escAsksOnlyAfterTyping<Tfrmprodrap>(products());
    escAsksOnlyAfterTyping<Tfrmprodrap1>(products());
    // The next product of the series is as proposed too.
    auto form = openScreen<Tfrmprodrap1>();
    set(u"DESCRICAO"_s, u"PRIMEIRO"_s);
    set(u"GRU_CODIGO"_s, 9);
    form->btngravarClick();
    // btnincluir starts a second row holding nothing but proposals, so Esc must not ask about it,
    // although the first row was typed and saved on this same screen.
    QTest::mouseClick(form->btnincluir, Qt::LeftButton);
    ScriptedDialogs none;
    QTest::keyClick(form->edtbarras, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}

// Tab through the empty bar code box makes one: not the operator's typing,
// so Esc still leaves at once, with no bar code stored.
TEST_F(QuickProduct, ABarcodeTheScreenMadeIsNotAskedAbout) {
    prepareNewRow();
    auto form = openScreen<Tfrmprodrap>();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->edtbarras->setFocus();
    // A real Tab, not a call to edtbarrasExit, so the code is made on the way an operator would
    // cause it.
    QTest::keyClick(form->edtbarras, Qt::Key_Tab);
    // Without a generated code the Esc below would prove nothing, so the test stops here.
    ASSERT_FALSE(products().fieldByName(u"PRO_CODBARRAS"_s).asString().isEmpty());
    ScriptedDialogs none;
    // Tab has moved the focus on, so Esc goes to whichever control holds it now.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(none.texts().isEmpty()) << none.texts().join(u'|').toStdString();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(count(u"select count(*) from produtos"_s), 0);
}

TEST_F(QuickProduct, ByReferenceAProductWithoutOneHandsBackNothing) {
    // With R in gPesqProd the caller receives the REFERENCIA of the product instead of its code.
    // It is set before the screen opens.
    gPesqProd = u"R"_s;
    auto form = openScreen<Tfrmprodrap1>();
    set(u"DESCRICAO"_s, u"SEM REFERENCIA"_s);
    set(u"GRU_CODIGO"_s, 9);
    // A leftover value, so that the empty result shows the save really cleared it.
    TextoSelecionado = u"antes"_s;
    form->btngravarClick();
    EXPECT_EQ(TextoSelecionado, QString());
    form->btnincluirClick();
    set(u"DESCRICAO"_s, u"COM"_s);
    set(u"GRU_CODIGO"_s, 9);
    set(u"REFERENCIA"_s, u"R-9"_s);
    form->btngravarClick();
    EXPECT_EQ(TextoSelecionado, u"R-9"_s);
}

}  // namespace
