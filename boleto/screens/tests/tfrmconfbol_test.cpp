/*
 * Drives the boleto configuration screen as a user would, with clicks and keystrokes, then reads
 * the confboleto table back to see what was saved. A test opens the form first, starts or edits a
 * row, types into the fields, and clicks save while scripted answers stand ready for the dialogs.
 * Checking the table and not the form shows whether a refused save left the stored row alone.
 */
#include "boleto/screens/tfrmconfbol.h"

#include "app/testing/datamodulefixture.h"
#include "platform/db/dataset.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/ui/dbcombobox.h"
#include "platform/ui/dbedit.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class ConfigurationScreen : public StartedDataModule {
protected:
    // Empty until open() runs, so newRow() and the buttons need that call first.
    std::unique_ptr<Tfrmconfbol> form;

    void open() {
        form = std::make_unique<Tfrmconfbol>();
        form->show();
    }
    void type(QWidget* edit, const QString& text) {
        edit->setFocus();
        QTest::keyClicks(edit, text);
    }
    // "Incluir", company 1, the bank picked from the list by its text.
    void newRow(const char* bank) {
        form->btnincluir->click();
        // The company goes straight into the dataset, which the click above must already have put
        // into insert mode.
        dmvend->tblconfbol->fieldByName("EMPRESA").setValue(1);
        form->DBComboBox1->setFocus();
        QTest::keyClicks(form->DBComboBox1->lineEdit(), bank);
    }
    // Tests pick columns by position: 4 is visualizar, 5 numarq, 6 sequencia and 7 agencia. There
    // is no ordering, so reading the front row relies on the table holding just one.
    ResultSet stored() {
        return db->query(
            "select empresa, banco, carteira, convenio, visualizar, numarq, sequencia, agencia "
            "from confboleto");
    }
};

TEST_F(ConfigurationScreen, ANewRowKeepsTheBankNumberPreviewsAndHasNoFileNumber) {
    open();
    EXPECT_EQ(form->windowTitle(), "Configuração dos Boletos ");
    EXPECT_TRUE(form->btnprocurar->isHidden());
    EXPECT_EQ(form->DBComboBox1->itemText(6), "409 - Banco Unibanco");
    newRow("756 - SICOOB");
    type(form->DBEdit1, "1");
    type(form->DBEdit2, "12345");
    type(form->DBEdit3, "3040");
    type(form->DBEdit7, "998877");
    type(form->DBEdit8, "1");
    type(form->DBEdit9, "100");
    {
        // Declared before the click because the confirmation opens during it.
        ScriptedDialogs answers{Answer::Yes};
        form->btngravar->click();
    }
    const ResultSet rows = stored();
    ASSERT_EQ(rows.rows.size(), 1);
    const QVariantList& row = rows.rows.front();
    EXPECT_EQ(row[1].toString(), "756");
    EXPECT_EQ(row[2].toString(), "1");
    EXPECT_EQ(row[3].toString(), "12345");
    // Nothing in this test sets the preview, so "S" comes from the new row itself.
    EXPECT_EQ(row[4].toString(), "S");
    EXPECT_TRUE(row[5].isNull());
    EXPECT_EQ(row[6].toInt(), 100);
    EXPECT_EQ(row[7].toString(), "3040");
}

TEST_F(ConfigurationScreen, AnEditKeepsTheFileNumber) {
    db->execute(
        "insert into confboleto (empresa, banco, carteira, convenio, numarq, visualizar) "
        "values (1, '001', '17-19', '1234567', 9, 'N')");
    // The row was inserted behind the dataset's back; closing it keeps the screen from working on
    // rows read earlier.
    dmvend->tblconfbol->close();
    open();
    form->btnalterar->click();
    type(form->DBEdit3, "77");
    {
        ScriptedDialogs answers{Answer::Yes};
        form->btngravar->click();
    }
    // Copied, not referenced, since the result set is a temporary that ends with this statement.
    const QVariantList row = stored().rows.front();
    EXPECT_EQ(row[7].toString(), "77");
    EXPECT_EQ(row[5].toInt(), 9);
    EXPECT_EQ(row[4].toString(), "N");
}

// SICOOB's client code ends in its check digit, typed apart in "D": the two
// together are what the boleto prints and codes, seven digits at most. The
// "Nosso Número" of an account never goes back behind a number it issued.
TEST_F(ConfigurationScreen, WhatTheBoletosCannotTakeIsRefusedAndNothingStored) {
    open();
    newRow("756 - SICOOB");
    type(form->DBEdit1, "1");
    type(form->DBEdit2, "0");
    type(form->DBEdit3, "3040");
    // With the digit 8 below this makes 12345678, eight digits and so one too many.
    type(form->DBEdit7, "1234567");
    type(form->DBEdit8, "8");
    {
        // Yes answers the confirmation and Ok the refusal after it, whose text is therefore at
        // index 1.
        ScriptedDialogs answers{Answer::Yes, Answer::Ok};
        form->btngravar->click();
        EXPECT_EQ(answers.texts().value(1),
                  "O código do cedente do SICOOB com o seu dígito (\"D\") tem de 1 a 7 números: \"12345678\". "
                  "Informe o código sem o dígito em \"Cod. Cedente\" e o dígito em \"D\".");
    }
    EXPECT_TRUE(stored().rows.isEmpty());
    // Without selecting, the new digits would be added to the old ones. 123456 with the digit 8
    // gives seven digits, which fits.
    form->DBEdit7->selectAll();
    type(form->DBEdit7, "123456");
    {
        ScriptedDialogs answers{Answer::Yes};
        form->btngravar->click();
    }
    ASSERT_EQ(stored().rows.size(), 1);

    // Same company, bank and carteira as the stored row, so 150 counts as issued on this account
    // and 120 falls below it.
    db->execute(
        "insert into boleto (id_boleto, bol_boleto, emp_codigo, bol_banco, bol_carteira, ctr_lcto, bol_status) "
        "values (1, 150, 1, '756', '1', 0, 'E')");
    form->btnalterar->click();
    form->DBEdit9->selectAll();
    type(form->DBEdit9, "120");
    {
        ScriptedDialogs answers{Answer::Yes, Answer::Ok};
        form->btngravar->click();
        EXPECT_EQ(answers.texts().value(1),
                  "O Nosso Número não pode ficar abaixo do último já emitido nesta conta, 150: o banco recusa um "
                  "nosso número repetido.");
    }
    // No sequence was typed when the row was first saved, so it still reads as 0; toInt gives 0
    // for a null too.
    EXPECT_EQ(stored().rows.front()[6].toInt(), 0);
}

}  // namespace
