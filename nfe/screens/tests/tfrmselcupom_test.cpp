/*
 * Checks the coupon selection screen against three coupons that differ in stored note value and
 * customer. The fixture inserts them and activates the screen before each test; the tests then
 * load the list with AbreLista, mark rows, and read onf_nota back from orcamento, so the stored
 * value is judged as well as the list.
 */
#include "nfe/screens/tfrmselcupom.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "nfe/screens/tests/emissaofixture.h"
#include "platform/db/dataset.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/screenshot.h"
#include "platform/ui/screens.h"

#include <QDateEdit>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace {

class SelecaoDeCupons : public EmissaoFixture {
protected:
    void SetUp() override {
        EmissaoFixture::SetUp();
        // One coupon has a null note, one a zero, and one belongs to another customer.
        // CodigoSelecionado is set before the screen opens because the customer box is expected to
        // show 10 from the start.
        cupom(301, QVariant(), 10);
        cupom(302, 0, 10);
        cupom(303, 0, 20);
        CodigoSelecionado = 10;
        tela = openScreen<Tfrmselcupom>();
        tela->Tag = 1;
        tela->FormActivate();
        // The period must contain 12 May 2026, the date cupom gives each row.
        tela->eddata1->setDate(QDate(2026, 5, 1));
        tela->eddata2->setDate(QDate(2026, 5, 31));
    }
    void cupom(int numero, const QVariant& nota, int cliente) {
        db->execute(
            u"insert into orcamento (emp_codigo, orc_numero, orc_data, onf_nota, onf_cupom, orc_pedido, "
            "cli_codigo, orc_nome, onf_total) values (1, :n, '2026-05-12', :nota, :n, :n, :c, 'CONSUMIDOR', 9)"_s,
            {{u"n"_s, numero}, {u"nota"_s, nota}, {u"c"_s, cliente}});
    }
    QVariant nota(int numero) {
        return valor("select onf_nota from orcamento where orc_numero = :n", {{u"n"_s, numero}});
    }
    FormHandle<Tfrmselcupom> tela;
};

TEST_F(SelecaoDeCupons, EspacoDuasVezesDeixaZeroEOClienteFiltra) {
    EXPECT_EQ(tela->edcliente->text(), u"10"_s);
    tela->AbreLista();
    EXPECT_EQ(dmvend->tblcupom->recordCount(), 2);
    // MarcaCupom takes no argument and works on the current row, so the cursor has to be placed
    // first.
    ASSERT_TRUE(dmvend->tblcupom->locate(u"ORC_NUMERO"_s, 301));
    tela->MarcaCupom();
    EXPECT_EQ(nota(301).toInt(), 99999999);
    tela->MarcaCupom();
    // toInt() also gives 0 for a null, so this separate check proves that unmarking 301 stores a
    // zero instead of restoring its original null.
    EXPECT_FALSE(nota(301).isNull());
    EXPECT_EQ(nota(301).toInt(), 0);
    tela->edcliente->clear();
    tela->AbreLista();
    EXPECT_EQ(dmvend->tblcupom->recordCount(), 3);
    tela->btnconfirmarClick();
    EXPECT_EQ(SelecaoConfirmada, 1);
}

TEST_F(SelecaoDeCupons, ShiftEspacoMarcaTodosMenosONotaEmitida) {
    tela->edcliente->clear();
    tela->AbreLista();
    // A coupon whose invoice was issued while the list was open.
    Dataset& lista = *dmvend->tblcupom;
    ASSERT_TRUE(lista.locate(u"ORC_NUMERO"_s, 302));
    lista.edit();
    lista.fieldByName(u"ONF_NOTA"_s).setValue(45);
    lista.post();
    {
        ScriptedDialogs respostas{Answer::Ok};
        tela->MarcaCupom();
        EXPECT_EQ(respostas.texts(), QStringList{u"Já existe uma nota emitida para este cupom!"_s});
    }
    tela->MarcaTodos();
    EXPECT_EQ(nota(301).toInt(), 99999999);
    EXPECT_EQ(nota(303).toInt(), 99999999);
    EXPECT_EQ(nota(302).toInt(), 45);
    // MarcaTodos leaves the cursor past the last row; locate a row again before using the current
    // one.
    EXPECT_TRUE(lista.eof());
    if (qEnvironmentVariableIsSet("SCREENSHOT_DIR")) {
        tela->resize(1000, 600);
        saveScreenshot(*tela, u"Tfrmselcupom"_s);
    }
}

}  // namespace
