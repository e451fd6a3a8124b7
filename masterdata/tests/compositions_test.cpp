#include "app/globals.h"
#include "app/testing/standinscreen.h"
#include "masterdata/frmcodbar.h"
#include "masterdata/frmcomposi.h"
#include "masterdata/tests/lookupfixture.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/screenshot.h"
#include "platform/ui/dbgrid.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class CompositionsTest : public MasterdataFixture {
protected:
    void SetUp() override {
        MasterdataFixture::SetUp();
        addProducts();
        Dataset& product = *dmvend->tblproduto;
        // The dataset and the global have to name the same product.
        product.reopen({{u"pro"_s, 1}});
        ProdutoComposicao = 1;
    }
};

TEST_F(CompositionsTest, ComponentsComeFromTheLookupOnceEach) {
    StandInScreen lookup(u"Tfrmcpro"_s);
    lookup.onShow([](Form&) {
        TextoSelecionado = u"R4"_s;  // the reference, with COMPRAREF "S"
        ProdutoSelecionado = u"4"_s;
    });
    FormHandle<Tfrmcomposi> form(new Tfrmcomposi);
    showScreen(*form);
    EXPECT_EQ(form->edtproduto->text(), u"PARAFUSO A"_s);
    // Nothing typed, a text, zero or a cancel store no component.
    for (const ScriptedAnswer& typed : {ScriptedAnswer(u""_s), ScriptedAnswer(u"abc"_s), ScriptedAnswer(u"0"_s)}) {
        // Two dialogs in a row: the quantity is asked, then the refusal is acknowledged.
        ScriptedDialogs answers{typed, Answer::Ok};
        form->btnprocurar->click();
        EXPECT_EQ(answers.texts().last(), u"Quantidade inválida! Informe uma quantidade maior que zero."_s);
    }
    {
        // A cancel brings no message, so one answer is enough.
        ScriptedDialogs answers{Answer::Cancel};
        form->btnprocurar->click();
    }
    EXPECT_EQ(count(u"select count(*) from composicao"_s), 0);
    {
        ScriptedDialogs answers{u"2"_s};
        form->btnprocurar->click();
    }
    EXPECT_EQ(db->value(u"select com_qtde from composicao where pro_codigo = 1 and com_produto = 4"_s).toDouble(), 2.0);
    EXPECT_EQ(db->value(u"select pro_descricao from composicao where com_produto = 4"_s).toString(), u"ARRUELA"_s);
    {
        // The single answer goes to the refusal: for a product already included no quantity is
        // asked.
        ScriptedDialogs answers{Answer::Ok};
        form->btnprocurar->click();
        EXPECT_EQ(answers.texts(), QStringList{u"Este produto já foi incluído"_s});
    }
    lookup.onShow([](Form&) { TextoSelecionado = ProdutoSelecionado = u"2"_s; });
    {
        // The comma is the decimal sign, so this is stored as 1.5. F5 does the same as the button.
        ScriptedDialogs answers{u"1,5"_s};
        press(form->btnprocurar, Qt::Key_F5);
    }
    EXPECT_EQ(db->value(u"select com_qtde from composicao where com_produto = 2"_s).toDouble(), 1.5);
    lookup.onShow([](Form&) { TextoSelecionado = ProdutoSelecionado = u"1"_s; });
    {
        // Product 1 is the one being composed; it too is refused before a quantity is asked.
        ScriptedDialogs answers{Answer::Ok};
        form->btnprocurar->click();
        EXPECT_EQ(answers.texts(), QStringList{u"Um produto não pode ser componente de si mesmo!"_s});
    }
    // An empty choice means the lookup was left without picking: nothing is asked and the two
    // components remain.
    lookup.onShow([](Form&) { TextoSelecionado.clear(); });
    form->btnprocurar->click();
    EXPECT_EQ(count(u"select count(*) from composicao"_s), 2);
}

TEST_F(CompositionsTest, ABarCodeTypedTwiceIsStoredOnce) {
    // The dataset belongs to the shared data module, so its statement must be the same after the
    // dialog as before it.
    const QString moduleSql = dmvend->tblbarras->sql();
    {
        FormHandle<Tfrmcodbar> form(new Tfrmcodbar);
        showScreen(*form);
        EXPECT_EQ(form->windowTitle(), u"PARAFUSO A"_s);
        for (int time = 0; time < 2; ++time) {
            // Spaces around the code and a second entry still make one row.
            form->Edit1->setText(u" 7890 "_s);
            press(form->Edit1, Qt::Key_Return);
        }
        EXPECT_TRUE(form->Edit1->text().isEmpty());
        EXPECT_EQ(dmvend->tblbarras->recordCount(), 1);
        saveScreenshot(*form, u"frmcodbar"_s);
        ScriptedDialogs answers{Answer::Yes};
        press(form->DBGrid1, Qt::Key_Delete);
        EXPECT_EQ(count(u"select count(*) from barras"_s), 0);
        // Once deleted, the code can be entered again; it is read from the table after the dialog
        // is closed, to show that it stays.
        form->Edit1->setText(u"7890"_s);
        press(form->Edit1, Qt::Key_Return);
        form->close();
    }
    EXPECT_EQ(db->value(u"select pro_barras from barras where pro_codigo = 1"_s).toString(), u"7890"_s);
    EXPECT_EQ(dmvend->tblbarras->sql(), moduleSql);
}

TEST_F(CompositionsTest, EscLeavesTheDialog) {
    FormHandle<Tfrmcomposi> form(new Tfrmcomposi);
    showScreen(*form);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // The key goes to the list, not to the form: Esc has to work from wherever the focus is.
    press(form->DBGrid1, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}

}  // namespace
