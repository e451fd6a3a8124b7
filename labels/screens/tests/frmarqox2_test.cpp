// The 4 x 3 cm label under the company's trade name, on PPLA and EPL2 printers.

#include "labeljobs.h"
#include "labelscreenfixture.h"

#include "app/datamodule.h"
#include "labels/component/zeduetq.h"
#include "labels/screens/frmarqox2.h"
#include "platform/db/dataset.h"

using namespace Qt::StringLiterals;

namespace {

// Drives the one-across label screen on a test database and compares the bytes that reach the
// printer file with the expected job. SetUp adds two products and a second company to the base
// data and leaves the company list on its last row. Tests then go through openOn, which searches a
// product, and emitir, which prints. The settings file is read at print time, so a test can
// rewrite it under an open form.
class FourByThree : public LabelScreens {
protected:
    void SetUp() override {
        LabelScreens::SetUp();
        // Thirty characters, so the description takes two printed lines: 24 up to X, then YZ0123.
        addProduct(57, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", "12345678", "1234.5");
        addProduct(20, "A - B - C", "", "2");
        // Goes in before setTradeName reopens the list, so the last row is not company 1 and a
        // print from the current row would show OUTRA LOJA.
        addCompany(2, "OUTRA LOJA");
        setTradeName(1, "LOJAX");
    }
    void addCompany(int code, const char* tradeName) {
        db->execute("insert into empresa (emp_empresa, emp_descricao, emp_fantasia) values (:c, 'EMPRESA', :f)",
                    {{"c", code}, {"f", tradeName}});
    }
    // The company's trade name; the data module's company list read again, on its last row.
    void setTradeName(int company, const char* tradeName) {
        db->execute("update empresa set emp_fantasia = :f where emp_empresa = :c", {{"c", company}, {"f", tradeName}});
        dmvend->tblempresa->close();
        dmvend->tblempresa->open();
        dmvend->tblempresa->last();
    }
    FormHandle<Tfrmarqox2> openOn(const QString& code) {
        auto form = openScreen<Tfrmarqox2>();
        form->Edit1->setText(code);
        // Setting the text is enough to run the search. The product must already exist; a miss is
        // recorded here, but the form is still returned.
        EXPECT_EQ(currentCode(*form->Query1), code.toInt());
        return form;
    }
};

}  // namespace

TEST_F(FourByThree, PplaJobOfOneProductUnderTheFirstCompany) {
    // The heat stays 6 whatever the file says. 12345678 has a wrong EAN-8
    // check digit (0 is right): Code 128 carrying it as stored, not padded.
    writeLabelSettings("Modelo=1\r\nTemperatura=3\r\nFonte=3\r\n");
    auto form = openOn(u"57"_s);
    EXPECT_EQ(emitir(*form, u"2"_s), QStringList());
    EXPECT_EQ(printed(), pplaJob("06",
                                 "122100003000040   LOJAX\r"
                                 "1E121000160008012345678\r"
                                 "122100001200120R$ 1234,50\r"
                                 "131100000900035ABCDEFGHIJKLMNOPQRSTUVWX\r"
                                 "131100000550035YZ0123\r"
                                 "131100000150035C:00057\r",
                                 2))
        << printed().toStdString();
    EXPECT_TRUE(form->Edit2->text().isEmpty());
    EXPECT_EQ(form->focusWidget(), form->Edit1);
    // SetUp left the list on its last row, so the print itself must have moved to company 1.
    EXPECT_EQ(dmvend->tblempresa->fieldByName(u"EMP_EMPRESA"_s).asInteger(), 1);
    EXPECT_EQ(dmvend->tblproduto->fieldByName(u"PRO_CODIGO"_s).asInteger(), 57);
}

TEST_F(FourByThree, Epl2JobTakesThePriceAndBarcodeAsStored) {
    writeLabelSettings("Modelo=4\r\n");
    auto form = openOn(u"57"_s);
    // The form searched before this update, so 99,90 in the job means the price is read again at
    // print time.
    db->execute("update produtos set preco = 99.9 where pro_codigo = 57");  // the grid still shows 1234,50
    emitir(*form, u"1"_s);
    EXPECT_EQ(printed(),
              "R0,0\nN\nD6\nZB\n"
              "A280,24,0,2,2,1,N,\"   LOJAX\"\n"
              "B312,56,0,1,2,2,72,B,\"12345678\"\n"
              "A280,152,0,2,2,1,N,\"R$ 99,90\"\n"
              "A280,188,0,2,1,1,N,\"ABCDEFGHIJKLMNOPQRSTUVWX\"\n"
              "A280,212,0,2,1,1,N,\"YZ0123\"\n"
              "A480,212,0,2,1,1,N,\"C:00057\"\n"
              "P1\nN\n")
        << printed().toStdString();
    // Two prints in a row both reach the printer.
    emitir(*form, u"1"_s);
    EXPECT_TRUE(printed().endsWith("P1\nN\n"));
}

// A product without a code prints no bar code: zeros would scan as another product.
TEST_F(FourByThree, HyphensLongTradeNamesAndEmptyBarcodes) {
    // Thirteen characters are too many for this field: the name is left out whole, not cut.
    setTradeName(1, "LOJA DE TREZE");
    writeLabelSettings("Modelo=1\r\n");
    auto form = openOn(u"20"_s);
    emitir(*form, u"1"_s);
    EXPECT_TRUE(printed().contains("122100003000040\r122100001200120R$ 2,00\r")) << printed().toStdString();
    // With no Fonte line the description records begin with 12, where Fonte=3 gave 13. The second
    // record is sent even when its text is empty.
    EXPECT_TRUE(printed().contains("121100000900035A B C\r121100000550035\r")) << printed().toStdString();

    writeLabelSettings("Modelo=2\r\n");
    emitir(*form, u"1"_s);
    EXPECT_TRUE(printed().contains("A280,24,0,2,2,1,N,\"\"\nA280,152,0,2,2,1,N,\"R$ 2,00\"\n"))
        << printed().toStdString();
    EXPECT_TRUE(printed().contains("\"A B C\"")) << printed().toStdString();
}

TEST_F(FourByThree, RefusalsSendNothing) {
    auto form = openOn(u"57"_s);
    // The settings file is missing here too, but the quantity is checked first and only its
    // message appears.
    EXPECT_EQ(emitir(*form, u""_s, 1), QStringList{u"Falta quantidade de etiquetas!"_s});
    EXPECT_EQ(emitir(*form, u"1"_s, 1), QStringList{u"Falta configuração da impressora!"_s});

    writeLabelSettings("Modelo=3\r\n");
    QStringList shown = emitir(*form, u"1"_s, 1);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.front().contains(u"ZPL II"_s));

    writeLabelSettings("Modelo=1\r\n");
    EXPECT_EQ(emitir(*form, u"x"_s, 1), QStringList{u"'x' não é um valor inteiro válido"_s});
    // The form found product 57 before the delete; the print looks it up again and refuses.
    db->execute("delete from produtos where pro_codigo = 57");
    EXPECT_EQ(emitir(*form, u"1"_s, 1), QStringList{u"Produto não localizado no cadastro!"_s});
    EXPECT_TRUE(printed().isEmpty());
    // A refusal must also leave no queued commands behind, or they could join the next job.
    EXPECT_FALSE(form->ZEDuETQ->Ativo());
    EXPECT_EQ(form->ZEDuETQ->ListaCmd().Count(), 0);
}
