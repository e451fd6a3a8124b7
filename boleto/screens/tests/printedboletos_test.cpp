// Every boleto of a bank (a remittance run's, a stand-alone one, one printed
// again from the list of boletos sent) read back from its PDF as the payer's
// bank reads it: the digitable line from its text, the bar code from its
// picture at 300 dpi. Each field agrees with the title the bank's file
// registers, read at the layout's positions: value, due date, nosso número
// with its check digit, agency and payee code with theirs, and the modality.

#include "boleto/screens/tfrmrelbol.h"
#include "boleto/screens/tfrmselbol.h"
#include "boleto/screens/tfrmselbolav.h"

#include "acceptance/tests/operator.h"
#include "app/globals.h"
#include "boleto/screens/tests/printedboleto.h"
#include "platform/clock/shopclock.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/ui/amountedit.h"
#include "screenfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

namespace {

using namespace printedboleto;

// The preview a click on `button` opens.
PageModel clickedPreview(QAbstractButton* button) {
    return previewOf([button] { op::click(button); });
}

class PrintedBoletos : public BoletoScreenFixture {
protected:
    QDate today = shopToday();

    void SetUp() override {
        BoletoScreenFixture::SetUp();
        configure(2, "756", "1", "");
        configure(2, "001", "17-19", "1234567");
    }

    // A run of the entry of customer 10 due today, with "Arquivo de Remessa" and
    // "Remessa com Impressão": its boleto as printed and its file's records.
    std::pair<PrintedBoleto, QStringList> runWithFile(const QString& carteira) {
        addReceivable(2, 10, "150,00", today);
        Tfrmselbol form;
        form.show();
        EXPECT_TRUE(op::pick(form.combo2, "LOJA DOIS"));
        op::tab();
        EXPECT_TRUE(op::pick(form.DBLookupComboBox1, carteira));
        op::fill(form.Edit3, "10");
        op::fill(form.Edit2, form.Edit2->text());  // on to the list: it loads
        op::click(form.BitBtn1);
        op::click(form.CheckBox5);
        op::click(form.CheckBox6);
        ScriptedDialogs said{Answer::Yes, Answer::Ok};
        const PrintedBoleto printed = readBack(clickedPreview(form.btnimprimir));
        const QString file = writtenFile(said.texts());
        EXPECT_FALSE(file.isEmpty()) << said.texts().join(" / ").toStdString();
        return {printed, remittanceRecords(file)};
    }

    // The run's boleto printed again from "Relação dos Boletos Enviados".
    PrintedBoleto reprint() {
        Tfrmrelbol form;
        form.show();
        form.JvDateEdit1->setDate(today);
        form.JvDateEdit2->setDate(today);
        form.JvDateEdit2Exit();
        form.DBGrid1->setCurrentIndex(form.DBGrid1->model()->index(0, 0));
        return readBack(clickedPreview(form.BitBtn2));
    }

    // A stand-alone boleto of customer 1234 (billed at another address), due
    // today, and the records its bank's file holds for it, written by the
    // writer every remittance of the account goes through.
    std::pair<PrintedBoleto, QStringList> standAlone(const QString& carteira) {
        Tfrmselbolav form;
        form.show();
        EXPECT_TRUE(op::pick(form.combo2, "LOJA DOIS"));
        op::tab();
        EXPECT_TRUE(op::pick(form.DBLookupComboBox1, carteira));
        op::fill(form.cured1, "99,90");
        op::fill(form.Edit3, "1234");
        const PrintedBoleto printed = readBack(clickedPreview(form.btnimprimir));

        const StoredBoleto stored = storedBoletos(*db, "where b.ctr_lcto = 0 order by b.id_boleto desc").value(0);
        const ConfBoleto conf = *confBoletoOfBoleto(*db, 2, stored.BOL_BANCO, stored.BOL_CARTEIRA);
        return {printed, registeredRecords(*db, conf, {stored}, files.path())};
    }

    QTemporaryDir files;
};

TEST_F(PrintedBoletos, SicoobPrintsWhatItsFileRegisters) {
    const auto [run, file] = runWithFile("756 - 1");
    checkSicoob(run, file);
    // The client code of the configuration with its "D" as the last digit.
    EXPECT_EQ(run.match(R"(\b(\d{4}/\d{1,6}-\d)\b)"), "3040/998877-1");
    checkSicoob(reprint(), file);
    const auto [single, itsFile] = standAlone("756 - 1");
    checkSicoob(single, itsFile);
    // The payer's billing address whole, with no separator for what it lacks.
    EXPECT_TRUE(single.text.contains("AV DOIS 10, ARARAQUARA / SP - 14802-000")) << single.text.toStdString();
    // Numbered on the account's own sequence, which its box started.
    EXPECT_EQ(db->value("select list(bol_boleto, ',') from (select bol_boleto from boleto order by id_boleto)")
                  .toString(),
              "101,102");
}

TEST_F(PrintedBoletos, BancoDoBrasilPrintsWhatItsFileRegisters) {
    const auto [run, file] = runWithFile("001 - 17-19");
    checkBancoDoBrasil(run, file);
    checkBancoDoBrasil(reprint(), file);
    const auto [single, itsFile] = standAlone("001 - 17-19");
    checkBancoDoBrasil(single, itsFile);
}

}  // namespace
