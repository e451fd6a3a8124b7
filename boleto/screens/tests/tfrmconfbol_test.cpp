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
    std::unique_ptr<Tfrmconfbol> form;

    void open() {
        form = std::make_unique<Tfrmconfbol>();
        form->show();
    }
    void type(QWidget* edit, const QString& text) {
        edit->setFocus();
        QTest::keyClicks(edit, text);
    }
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
    form->btnincluir->click();
    dmvend->tblconfbol->fieldByName("EMPRESA").setValue(1);
    form->DBComboBox1->setFocus();
    QTest::keyClicks(form->DBComboBox1->lineEdit(), "756 - SICOOB");
    type(form->DBEdit1, "1");
    type(form->DBEdit2, "12345");
    type(form->DBEdit3, "3040");
    type(form->DBEdit9, "100");
    {
        ScriptedDialogs answers{Answer::Yes};
        form->btngravar->click();
    }
    const ResultSet rows = stored();
    ASSERT_EQ(rows.rows.size(), 1);
    const QVariantList& row = rows.rows.front();
    EXPECT_EQ(row[1].toString(), "756");
    EXPECT_EQ(row[2].toString(), "1");
    EXPECT_EQ(row[3].toString(), "12345");
    EXPECT_EQ(row[4].toString(), "S");
    EXPECT_TRUE(row[5].isNull());
    EXPECT_EQ(row[6].toInt(), 100);
    EXPECT_EQ(row[7].toString(), "3040");
}

TEST_F(ConfigurationScreen, AnEditKeepsTheFileNumber) {
    db->execute(
        "insert into confboleto (empresa, banco, carteira, convenio, numarq, visualizar) "
        "values (1, '001', '17-19', '1234567', 9, 'N')");
    dmvend->tblconfbol->close();
    open();
    form->btnalterar->click();
    type(form->DBEdit3, "77");
    {
        ScriptedDialogs answers{Answer::Yes};
        form->btngravar->click();
    }
    const QVariantList row = stored().rows.front();
    EXPECT_EQ(row[7].toString(), "77");
    EXPECT_EQ(row[5].toInt(), 9);
    EXPECT_EQ(row[4].toString(), "N");
}

}  // namespace
