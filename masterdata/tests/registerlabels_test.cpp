#include "app/settings.h"
#include "app/testing/datamodulefixture.h"
#include "masterdata/frmproduto1.h"
#include "platform/db/dataset.h"
#include "platform/testing/golden.h"
#include "platform/testing/scripteddialogs.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Tfrmproduto1's labels on a PPLA printer whose port LPT1 is a file.
class RegisterLabels : public DataModuleFixture {
protected:
    QString printerFile() const { return database.folder() + u"/lpt1.prn"_s; }

    void SetUp() override {
        startDataModule(u"[PORTAS]\nLPT1=file:"_s + printerFile() + u'\n');
        db->execute(
            u"update or insert into empresa (emp_empresa, emp_fantasia) values (1, 'LOJA DO ZE') matching (emp_empresa)"_s);
        db->execute(
            u"insert into produtos (pro_codigo, descricao, pro_codbarras, preco, qtdatual) "
            u"values (7, 'CANETA ESFEROGRAFICA AZUL PONTA FINA 0.7', ' 7891000100103 ', 2.5, 3)"_s);
        db->execute(
            u"insert into produtos (pro_codigo, descricao, pro_codbarras, preco, qtdatual) "
            u"values (8, 'SEM CODIGO', 'ABC', 1, 0)"_s);
        dmvend->tblempresa->close();
        dmvend->tblempresa->open();
    }
    // Modelo 1 is PPLA, 3 ZPL II, 4 EPL2.
    void writeLabelSettings(const QByteArray& modelo = "1") {
        QFile file(database.folder() + u"/confetq.ini"_s);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Dados]\r\nPorta=LPT1\r\nModelo=" + modelo + "\r\nAvanco=600\r\n");
    }
    QByteArray printed() const {
        QFile file(printerFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Prints the layout of product `code` with the quantity proposed.
    QByteArray print(Tfrmproduto1& form, int code, RegisterLabelLayout layout) {
        QFile::remove(printerFile());
        dmvend->tblproduto->locate(u"PRO_CODIGO"_s, code);
        form.showLabelPanel(layout);
        form.btnemitirClick();
        EXPECT_FALSE(form.pnletiqueta->isVisible());
        return printed();
    }
};

TEST_F(RegisterLabels, BothLayoutsOfOneProduct) {
    writeLabelSettings();
    auto form = openScreen<Tfrmproduto1>();
    dmvend->tblproduto->locate(u"PRO_CODIGO"_s, 7);
    form->showLabelPanel(RegisterLabelLayout::TwoColumns);
    EXPECT_EQ(form->edtcarreiras->text(), u"3"_s);
    EXPECT_EQ(form->edtprecoetq->text(), u"2,50"_s);
    form->btndesistirClick();
    const QByteArray twoColumns = print(*form, 7, RegisterLabelLayout::TwoColumns);
    EXPECT_EQ(goldenMismatch(u"twocolumns_ppla.prn"_s, twoColumns).toStdString(), "");
    gTipoImpEtq = u"PPLB"_s;  // the other geometry, still through the PPLA printer
    const QByteArray otherGeometry = print(*form, 7, RegisterLabelLayout::TwoColumns);
    EXPECT_EQ(goldenMismatch(u"twocolumns_other.prn"_s, otherGeometry).toStdString(), "");
    // The three prices on one row; 7891000100103 is a valid EAN-13 and prints as one.
    const QByteArray threeColumns = print(*form, 7, RegisterLabelLayout::ThreeColumns);
    EXPECT_EQ(goldenMismatch(u"threecolumns_ppla.prn"_s, threeColumns).toStdString(), "");
}

// A code that is no EAN goes out as Code 128 carrying it exactly, never as zeros.
TEST_F(RegisterLabels, ANonNumericBarcodePrintsItself) {
    writeLabelSettings();
    auto form = openScreen<Tfrmproduto1>();
    dmvend->tblproduto->locate(u"PRO_CODIGO"_s, 8);
    form->showLabelPanel(RegisterLabelLayout::TwoColumns);
    form->edtcarreiras->setText(u"1"_s);  // no stock proposes 0 rows
    form->btnemitirClick();
    EXPECT_FALSE(printed().contains("0000000000000"));
    EXPECT_TRUE(printed().contains("ABC"));
}

// Three across, a Code 128 gets the widest bars that keep it and its quiet
// zones inside its column, as on the label screens; a code too long even for
// 1-dot bars is refused naming the product, and nothing goes to the printer.
TEST_F(RegisterLabels, ThreeColumnsFitEachCode128ToItsColumn) {
    db->execute(
        u"insert into produtos (pro_codigo, descricao, pro_codbarras, preco, qtdatual) "
        u"values (9, 'TREZE DIGITOS', '7891000100104', 1, 1)"_s);
    db->execute(
        u"insert into produtos (pro_codigo, descricao, pro_codbarras, preco, qtdatual) "
        u"values (10, 'VINTE LETRAS', 'ABCDEFGHIJKLMNOPQRST', 1, 1)"_s);
    writeLabelSettings();
    auto form = openScreen<Tfrmproduto1>();
    // 7891000100104 has a wrong check digit: 178 modules of Code 128, which
    // at 2 dots would cross into the next column.
    const QByteArray fitted = print(*form, 9, RegisterLabelLayout::ThreeColumns);
    for (const char* column : {"1E11070002000657891000100104\r", "1E11070002003907891000100104\r",
                               "1E11070002007257891000100104\r"})
        EXPECT_TRUE(fitted.contains(column)) << column << fitted.toStdString();
    ScriptedDialogs answers{Answer::Ok};
    EXPECT_TRUE(print(*form, 10, RegisterLabelLayout::ThreeColumns).isEmpty());
    EXPECT_EQ(answers.texts(),
              QStringList{u"O código de barras ABCDEFGHIJKLMNOPQRST do produto 10 - VINTE LETRAS não cabe nas "
                          u"etiquetas de três carreiras, nem com as barras mais finas da impressora. A etiqueta "
                          u"deste produto não foi impressa."_s});
}

// A code with a character no Code 128 carries is refused naming the product,
// in either layout and whatever the printer speaks; nothing is sent.
TEST_F(RegisterLabels, ACodeNoBarCodeCarriesIsRefusedNamingTheProduct) {
    db->execute(
        u"insert into produtos (pro_codigo, descricao, pro_codbarras, preco, qtdatual) "
        u"values (9, 'ACO INOX', 'AÇO-12345', 1, 1)"_s);
    auto form = openScreen<Tfrmproduto1>();
    for (const QByteArray modelo : {"1", "3", "4"}) {
        writeLabelSettings(modelo);
        for (RegisterLabelLayout layout : {RegisterLabelLayout::TwoColumns, RegisterLabelLayout::ThreeColumns}) {
            SCOPED_TRACE(modelo.toStdString() + (layout == RegisterLabelLayout::TwoColumns ? " two" : " three"));
            ScriptedDialogs answers{Answer::Ok};
            EXPECT_TRUE(print(*form, 9, layout).isEmpty()) << printed().toStdString();
            EXPECT_EQ(answers.texts(),
                      QStringList{u"O código de barras AÇO-12345 do produto 9 - ACO INOX tem caracteres que um código "
                                  u"de barras não representa (Ç): use só letras sem acento, algarismos e sinais "
                                  u"comuns. A etiqueta deste produto não foi impressa."_s});
        }
    }
}

TEST_F(RegisterLabels, WithoutSettingsNothingIsSent) {
    auto form = openScreen<Tfrmproduto1>();
    dmvend->tblproduto->locate(u"PRO_CODIGO"_s, 7);
    form->showLabelPanel(RegisterLabelLayout::ThreeColumns);
    ScriptedDialogs answers{Answer::Ok};
    form->btnemitirClick();
    EXPECT_EQ(answers.texts(), QStringList{u"Falta configuração da impressora!"_s});
    EXPECT_FALSE(QFile::exists(printerFile()));
}

}  // namespace

namespace {

// "Preço na etiqueta" that is no number, blank or below zero is refused where
// it was typed and nothing goes to the printer; typed right, it prints.
TEST_F(RegisterLabels, ALabelPriceThatIsNoPriceIsRefused) {
    writeLabelSettings();
    auto form = openScreen<Tfrmproduto1>();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    dmvend->tblproduto->locate(u"PRO_CODIGO"_s, 7);
    QFile::remove(printerFile());
    form->showLabelPanel(RegisterLabelLayout::TwoColumns);
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"2O,00", u"'2O,00' não é um valor válido."},
        {u"", u"Informe o valor em Preço na etiqueta."},
        {u"-2,50", u"O valor em Preço na etiqueta não pode ser negativo."},
    };
    for (const auto& [typed, refusal] : cases) {
        form->edtprecoetq->setFocus(Qt::TabFocusReason);
        form->edtprecoetq->selectAll();
        QTest::keyClick(form->edtprecoetq, Qt::Key_Delete);
        QTest::keyClicks(form->edtprecoetq, QString::fromUtf16(typed));
        {
            ScriptedDialogs answers{Answer::Ok};
            QTest::mouseClick(form->btnemitir, Qt::LeftButton);
            EXPECT_EQ(answers.texts(), QStringList{QString::fromUtf16(refusal)});
        }
        EXPECT_TRUE(form->pnletiqueta->isVisible());
        EXPECT_TRUE(form->edtprecoetq->hasFocus());
        EXPECT_EQ(form->edtprecoetq->text(), QString::fromUtf16(typed));
        EXPECT_TRUE(printed().isEmpty());
    }
    form->edtprecoetq->selectAll();
    QTest::keyClicks(form->edtprecoetq, u"3,75"_s);
    QTest::mouseClick(form->btnemitir, Qt::LeftButton);
    EXPECT_TRUE(printed().contains("R$ 3,75")) << printed().toStdString();
}

}  // namespace
