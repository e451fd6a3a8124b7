// The tear-off labels, three across: one product, a range of codes, and the
// EPL2 printers' layout.

#include "labeljobs.h"
#include "labelscreenfixture.h"

#include "app/datamodule.h"
#include "labels/screens/frmargox4.h"
#include "platform/db/dataset.h"

using namespace Qt::StringLiterals;

namespace {

// Starts each test with the screen open on company 2, whose name begins with blanks, and with
// product 14, whose description is longer than any layout prints. The tests set the fields, print
// through emitir and compare the bytes that printed() gives.
class TearOff : public LabelScreens {
protected:
    void SetUp() override {
        // The base fixture goes first: the product and company inserts need the database it
        // prepares.
        LabelScreens::SetUp();
        addProduct(14, "ZZ DESCRICAO COM MAIS DE VINTE LETRAS", "7891000000145", "1.5");
        // The screen prints the company the data module is on, blanks and all.
        db->execute(
            "insert into empresa (emp_empresa, emp_descricao, emp_fantasia) "
            "values (2, 'EMPRESA', '  LOJA COM BRANCOS NO NOME')");
        // Reopening makes the dataset read the company just inserted, and last() moves to it. This
        // precedes openScreen so that the screen finds company 2 as the current one.
        dmvend->tblempresa->close();
        dmvend->tblempresa->open();
        dmvend->tblempresa->last();
        form = openScreen<Tfrmargox4>();
    }
    // Counts jobs by their closing command, "E" for PPLA and "P" for EPL2. A job has one of the
    // two, so the sum works for either language, and copies do not raise it.
    int jobs() const { return int(printed().count("\rE\r") + printed().count("\nP")); }
    FormHandle<Tfrmargox4> form;
};

// One tear-off label: the turned part at the column's base, the stub below.
// 7891000000107 has a wrong EAN-13 check digit: Code 128 carrying it as stored.
QByteArray tearOffColumn(const char* base, const char* code, const char* description, const char* name,
                         const char* stub) {
    // Columns are four digits wide in the command: base "150" becomes 0150, and at(40) gives 0190.
    const QByteArray b = QByteArray(base).rightJustified(4, '0');
    auto at = [&](int plus) { return QByteArray::number(QByteArray(base).toInt() + plus).rightJustified(4, '0'); };
    const QByteArray s = QByteArray(stub).rightJustified(4, '0');
    return "4E220800180" + b + "7891000000107\r" +  //
           "42110000180" + at(40) + "Cod:" + code + "\r" +  //
           "42110000180" + at(80) + description + "\r" +  //
           "41120000180" + at(180) + name + "\r" +  //
           "12220000080" + s + "R$ 10,00\r" +  //
           "12210000030" + s + "Cod:" + code + "\r";
}

}  // namespace

TEST_F(TearOff, TearOffJobOfOneProduct) {
    writeLabelSettings("Modelo=1\r\nTemperatura=3\r\n");
    form->Edit1->setText(u"10"_s);
    form->Edit4->setText(u"13"_s);  // no start code: one product whatever the final one
    EXPECT_EQ(emitir(*form, u"3"_s), QStringList());
    // The three calls are the labels across, with bases 150, 480 and 850 and their stubs at 55,
    // 390 and 725. The company name is cut to 20 characters with its two leading blanks counted,
    // hence "BRANCOS N". The 3 is the number of copies.
    EXPECT_EQ(printed(), pplaJob("10",
                                 tearOffColumn("150", "010", "PRODUTO DEZ", "  LOJA COM BRANCOS N", "55") +
                                     tearOffColumn("480", "010", "PRODUTO DEZ", "  LOJA COM BRANCOS N", "390") +
                                     tearOffColumn("850", "010", "PRODUTO DEZ", "  LOJA COM BRANCOS N", "725"),
                                 3))
        << printed().toStdString();
    // Printing must leave the data module on the company it was on.
    EXPECT_EQ(dmvend->tblempresa->fieldByName(u"EMP_EMPRESA"_s).asInteger(), 2);
    EXPECT_EQ(form->focusWidget(), form->Edit1);

    form->Edit1->setText(u"14"_s);
    emitir(*form, u"1"_s);
    // The tear-off layout keeps 20 characters of the description, so the text ends at "MAI"; the
    // next check fails if one more gets through.
    EXPECT_TRUE(printed().contains("ZZ DESCRICAO COM MAI\r")) << printed().toStdString();
    EXPECT_FALSE(printed().contains("ZZ DESCRICAO COM MAIS"));
}

TEST_F(TearOff, RangeRunsFollowTheList) {
    writeLabelSettings("Modelo=1\r\n");
    // Sorting by code first makes the run meet 10, 11 and 12 one after the other, as it follows
    // the rows of the list.
    form->DBGrid1TitleClick(u"PRO_CODIGO"_s);
    form->Edit3->setText(u"10"_s);
    form->Edit4->setText(u"12"_s);
    emitir(*form, u"2"_s);
    // One job for each product, and the quantity goes into each as its copies: three jobs, each
    // with Q0002.
    EXPECT_EQ(jobs(), 3);
    EXPECT_EQ(printed().count("Q0002"), 3);
    EXPECT_TRUE(
        printed().contains("121100001800070PRODUTO DEZ\r"
                           "12110000140007010,00  Cod:010\r"
                           "1E11070002000657891000000107\r"))
        << printed().toStdString();
    for (const char* code : {"Cod:010", "Cod:011", "Cod:012"}) EXPECT_TRUE(printed().contains(code)) << code;
    EXPECT_FALSE(printed().contains("Cod:013"));
    EXPECT_FALSE(printed().contains("\r4"));  // no tear-off part: nothing turned
    // The run stops at the first row past the final code, and the grid stays there.
    EXPECT_EQ(currentCode(*form->Query1), 13);
    EXPECT_EQ(form->Edit3->text(), u"10"_s);

    form->Edit3->setText(u"14"_s);
    form->Edit4->setText(u"20"_s);
    emitir(*form, u"1"_s);
    // The range layout has less room than the tear-off one: 18 characters, ending at "COM M".
    EXPECT_TRUE(printed().contains("121100001800070ZZ DESCRICAO COM M\r")) << printed().toStdString();

    // A final code below the start, empty or not a number gives a run of the start product alone.
    for (const char* last : {"10", "", "X"}) {
        form->Edit3->setText(u"12"_s);
        form->Edit4->setText(QString::fromLatin1(last));
        emitir(*form, u"1"_s);
        EXPECT_EQ(jobs(), 1) << last;
        EXPECT_TRUE(printed().contains("Cod:012")) << last;
    }
}

TEST_F(TearOff, EplPrintersTakeThePplbLayoutForBothRuns) {
    // Both models must give the same bytes, so one expected text serves the two passes.
    for (const char* modelo : {"Modelo=2\r\n", "Modelo=4\r\n"}) {
        SCOPED_TRACE(modelo);
        writeLabelSettings(modelo);
        form->Edit1->clear();
        form->DBGrid1TitleClick(u"PRO_CODIGO"_s);
        form->Edit3->clear();
        emitir(*form, u"3"_s);
        // With both codes empty, the current product is printed: its three labels stand at columns
        // 36, 300 and 551 in a single job, and P3 asks for the copies.
        EXPECT_EQ(printed(),
                  "q813\nR0,0\nN\nD10\nZB\n"
                  "A36,12,0,2,1,3,N,\"PRODUTO DEZ\"\n"
                  "A36,64,0,2,1,1,N,\"10,00  Cod:010\"\n"
                  "B36,96,0,1,1,2,56,N,\"7891000000107\"\n"
                  "A300,12,0,2,1,3,N,\"PRODUTO DEZ\"\n"
                  "A300,64,0,2,1,1,N,\"10,00  Cod:010\"\n"
                  "B300,96,0,1,1,2,56,N,\"7891000000107\"\n"
                  "A551,12,0,2,1,3,N,\"PRODUTO DEZ\"\n"
                  "A551,64,0,2,1,1,N,\"10,00  Cod:010\"\n"
                  "B551,96,0,1,1,2,56,N,\"7891000000107\"\n"
                  "P3\nN\n")
            << printed().toStdString();

        // The start code is not looked up: the run starts at the grid's row.
        form->Edit3->setText(u"12"_s);
        // The final code lies below the start code on purpose. Starting at 12 could never print 10
        // and 11, so the two jobs show that the run began at the grid's row, 10, and ended at 11.
        form->Edit4->setText(u"11"_s);
        emitir(*form, u"1"_s);
        EXPECT_EQ(jobs(), 2);
        EXPECT_TRUE(printed().contains("Cod:010") && printed().contains("Cod:011")) << printed().toStdString();

        form->Edit1->setText(u"14"_s);
        form->Edit3->clear();
        emitir(*form, u"1"_s);
        // A single product uses the 18-character cut here too, not the 20 of the PPLA tear-off
        // label.
        EXPECT_TRUE(printed().contains("\"ZZ DESCRICAO COM M\"")) << printed().toStdString();
    }
}

TEST_F(TearOff, OnlyTheCodeTitleSortsByCode) {
    for (const char* field : {"QTDATUAL", "PRECO", "PRPRAZO", "DESCRICAO"}) {
        // Back to code order before each title, so that a click that did nothing would leave
        // product 10 first and fail the check.
        form->DBGrid1TitleClick(u"PRO_CODIGO"_s);
        form->DBGrid1TitleClick(QString::fromLatin1(field));
        EXPECT_EQ(currentCode(*form->Query1), 12) << field;  // "ARROZ DOZE" first
        form->Query1->next();
        // "PRODUTO DEZ" follows "ARROZ DOZE", which shows description order even for the titles of
        // quantity and prices.
        EXPECT_EQ(currentCode(*form->Query1), 10) << field;
    }
}

TEST_F(TearOff, ZplPrintersAreRefused) {
    writeLabelSettings("Modelo=3\r\n");
    const QStringList shown = emitir(*form, u"1"_s, 1);
    // The refusal is one message that names the language, and no byte reaches the printer.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.front().contains(u"ZPL II"_s));
    EXPECT_TRUE(printed().isEmpty());
}
