/*
 * Follows customers and suppliers from the selection screens to the printed cards, lists and
 * labels. A screen gathers rows into a CardSelection, CardSelectionData wraps it for the reports,
 * and their page models are written to PDF and read back as text. Postal labels go another way:
 * they are sent to the label printer, which the settings here turn into a file. SetUp stores three
 * customers whose addresses and e-mails cover the odd cases, so the tests share one set of data.
 */
#include "app/globals.h"
#include "masterdata/cardreports.h"
#include "masterdata/frmrelcli.h"
#include "masterdata/frmrelfor.h"
#include "masterdata/tests/lookupfixture.h"
#include "platform/db/dataset.h"
#include "platform/report/pdfexport.h"
#include "platform/testing/screenshot.h"
#include "platform/testing/golden.h"
#include "platform/testing/scripteddialogs.h"

#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

QString pdfText(const PageModel& model) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"cards.pdf"_s);
    // The text returned on failure holds none of the words looked for, and it shows up in the
    // message of a failed check.
    if (!writePdf(model, path)) return u"<no pdf>"_s;
    QProcess pdftotext;
    // The "-" sends the text to standard output, and -layout keeps what stands side by side on the
    // page in one line.
    pdftotext.start(u"pdftotext"_s, {u"-layout"_s, path, u"-"_s});
    pdftotext.waitForFinished();
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

class CustomerCards : public DataModuleFixture {
protected:
    QString printerFile() const { return database.folder() + u"/argox.prn"_s; }
    void SetUp() override {
        // The [PORTAS] section ties the printer's name to a file in the test folder, so what is
        // printed can be read back.
        startDataModule(u"[PORTAS]\n\\\\127.0.0.1\\argox=file:"_s + printerFile() + u'\n');
        gPastaSistema = database.folder() + u'/';
        db->execute(u"insert into cidade (cid_codigo, cid_nome, cid_estado) values (1, 'CAMPINAS', 'SP')"_s);
        db->execute(
            u"update empresa set emp_descricao = 'LOJA TESTE', emp_endereco = 'AV BRASIL ', emp_numero = '100', "
            u"emp_cep = '13000-000', emp_bairro = 'CENTRO', cid_codigo = 1"_s);
        // The tests count on codes 1 to 3 and nothing else, so the table is emptied first.
        db->execute(u"delete from cliente"_s);
        // Three cases of e-mail: filled in, blanks only, and null; this street is also too long
        // for the card.
        customer(1, u"ANA"_s, u"AVENIDA DOUTOR JOAQUIM FERREIRA DE SOUZA"_s, u"ana@x.com"_s);
        customer(2, u"BRUNO"_s, u"RUA A"_s, u"  "_s);
        customer(3, u"CARLA"_s, u"RUA B"_s, QString());
        // Both were changed by direct SQL and are read by the reports through the module, so they
        // are opened again.
        for (Dataset* table : {dmvend->tblempresa, dmvend->tblcidade}) {
            table->close();
            table->open();
        }
    }
    void customer(int code, const QString& name, const QString& street, const QString& email) {
        db->execute(
            u"insert into cliente (cli_codigo, cli_nome, cli_endereco, cli_endnumero, cli_bairro, cid_codigo, "
            u"cli_estado, cli_cep, cli_email, cli_telefone, cli_dtatualiza) values (:c, :n, :r, ' 45 ', "
            u"'CENTRO', 1, 'SP', '13010-000', :e, '(19) 3232-0000', '2025-06-30')"_s,
            {{u"c"_s, code}, {u"n"_s, name}, {u"r"_s, street}, {u"e"_s, email.isNull() ? QVariant() : email}});
    }
    // Positions the customer list on `name` and presses Enter in the search box.
    void add(Tfrmrelcli& form, const QString& name) {
        form.Edit1->setText(name);
        press(form.Edit1, Qt::Key_Return);
    }
    // Without this file the label button answers that the printer is not configured.
    void writeLabelSettings() {
        QFile file(database.folder() + u"/confetq.ini"_s);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Dados]\r\nModelo=1\r\n");
    }
};

TEST_F(CustomerCards, TheSelectionKeepsEachCustomerOnceAsTheCardsPrintIt) {
    auto form = openScreen<Tfrmrelcli>();
    add(*form, u"ANA"_s);
    add(*form, u"ANA"_s);
    add(*form, u"BRUNO"_s);
    const CardSelection& selected = form->selection();
    ASSERT_EQ(selected.size(), 2);
    // The street is cut to 36 characters and the number, its blanks removed, is put after it: " 45
    // " becomes "45".
    EXPECT_EQ(selected.row(0).value(u"Cli_endereco"_s).toString(), u"AVENIDA DOUTOR JOAQUIM FERREIRA DE S 45"_s);
    EXPECT_EQ(selected.row(0).value(u"cidade"_s).toString(), u"CAMPINAS"_s);
    // An e-mail of blanks only is kept as a single dot.
    EXPECT_EQ(selected.row(1).value(u"Cli_e-mail"_s).toString(), u"."_s);
    EXPECT_EQ(form->DBGrid2->item(1, 3)->text(), u"."_s);

    // Adds just the one still missing, CARLA; F11 below then leaves the three as they are, in the
    // order of their codes.
    form->TodosClick();
    EXPECT_EQ(selected.size(), 3);
    press(form->Edit1, Qt::Key_F11);
    ASSERT_EQ(selected.size(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(selected.row(i).value(u"Cli_codigo"_s).toInt(), i + 1);
    // The second row is made current, as the button removes the row the list stands on.
    form->DBGrid2->setCurrentCell(1, 0);
    form->btnexcluirClick();
    EXPECT_EQ(selected.size(), 2);
    saveScreenshot(*form, u"frmrelcli"_s);
    form->btnlimparClick();
    EXPECT_EQ(selected.size(), 0);
}

TEST_F(CustomerCards, TheThreeReportsThroughTheirPages) {
    auto form = openScreen<Tfrmrelcli>();
    form->TodosClick();
    CardSelectionData data(form->selection());
    const QString cards = pdfText(Tfrmficha(data, cardReportCompany()).layout());
    for (const QString& expected : {u"LOJA TESTE"_s, u"FICHA CADASTRAL DE CLIENTES"_s, u"Data Cad."_s, u"30/06/2025"_s,
                                    u"CAMPINAS"_s, u"CARLA"_s, u"Observações"_s})
        EXPECT_TRUE(cards.contains(expected)) << expected.toStdString() << "\n" << cards.toStdString();
    const QString list = pdfText(Tfrmficha1(data, cardReportCompany()).layout());
    EXPECT_TRUE(list.contains(u"Telefone"_s));
    EXPECT_TRUE(list.contains(u"RUA A 45"_s)) << list.toStdString();
    const PageModel labels = Tfrmetcli1(data).layout();
    ASSERT_EQ(labels.pages.size(), 1u);
    EXPECT_NEAR(labels.pages[0].size.width(), 217, 0.1);
    EXPECT_TRUE(pdfText(labels).contains(u"13010-000"_s));
    // With no company row left, the heading falls back to a fixed text.
    db->execute(u"delete from empresa"_s);
    dmvend->tblempresa->refresh();
    EXPECT_EQ(cardReportCompany(), u"EMPRESA SEM PARÂMETRO"_s);
}

TEST_F(CustomerCards, PostalLabelsGoToTheLabelPrinter) {
    auto form = openScreen<Tfrmrelcli>();
    {
        // The settings file is not there yet, so the button stops at the message.
        ScriptedDialogs answers{Answer::Ok};
        form->btnpostagemClick();
        EXPECT_EQ(answers.texts(), QStringList{u"Falta configuração da impressora!"_s});
    }
    writeLabelSettings();
    form->TodosClick();
    form->selectionTitleClick(0);
    form->btnpostagemClick();
    // The file the [PORTAS] line names; its bytes are compared whole with the golden copy.
    QFile printed(printerFile());
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_EQ(goldenMismatch(u"postagem_ppla.prn"_s, printed.readAll()), QString());
}

TEST_F(CustomerCards, SupplierCardsPrintAnUnknownCityEmpty) {
    // City 99 is not in the table; the supplier must still be selected, with its city empty.
    db->execute(
        u"insert into fornecedor (for_codigo, for_nome, cid_codigo, for_cgc) "
        u"values (1, 'ACME', 99, '11.222.333/0001-81')"_s);
    db->execute(u"insert into fornecedor (for_codigo, for_nome, cid_codigo) values (2, 'BETA', 1)"_s);
    auto form = openScreen<Tfrmrelfor>();
    form->Edit1->setText(u"ACME"_s);
    press(form->Edit1, Qt::Key_Return);
    // The second Enter on the same supplier adds nothing.
    press(form->Edit1, Qt::Key_Return);
    ASSERT_EQ(form->selection().size(), 1);
    EXPECT_EQ(form->selection().row(0).value(u"CIDADE"_s).toString(), QString());
    form->TodosClick();
    EXPECT_EQ(form->selection().size(), 2);
    CardSelectionData data(form->selection());
    const QString cards = pdfText(Tfrmfichafor(data, cardReportCompany()).layout());
    EXPECT_TRUE(cards.contains(u"FICHA CADASTRAL DE FORNECEDORES"_s));
    EXPECT_TRUE(cards.contains(u"11.222.333/0001-81"_s)) << cards.toStdString();
    // Only BETA is in CAMPINAS; a second one would mean that ACME had been given a city it does
    // not have.
    EXPECT_EQ(cards.count(u"CAMPINAS"_s), 1);
}

}  // namespace
