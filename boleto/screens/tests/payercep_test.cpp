// The payer's CEP in every remittance file and boleto print the issue screen
// makes: eight digits zero-filled on the left, at the columns of the bank's
// layout, and printed "01234-567"; a payer without a CEP refused by name
// before anything is written.

#include "boleto/screens/tfrmselbol.h"

#include "app/globals.h"
#include "boleto/screens/boletonumbering.h"
#include "platform/report/reportpreview.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"
#include "platform/text/cep.h"
#include "boletocodes.h"
#include "remittancelayout.h"
#include "screenfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace {

// A CEP as the customer register may hold it, and the eight digits the bank
// must get; none: the boleto is refused.
struct CepCase {
    const char* stored;
    const char* digits;
};
const CepCase Ceps[] = {
    {"14800-000", "14800000"}, {"1234567", "01234567"}, {"1234-567", "01234567"},
    {"12345", "00012345"},     {"", nullptr},           {"     -   ", nullptr},
};

const RemittanceLayout Layouts[] = {SicoobCnab400, BancoDoBrasilCnab240};

class PayerCep : public BoletoScreenFixture {
protected:
    std::unique_ptr<Tfrmselbol> form;
    QDate due{2024, 3, 10};

    void SetUp() override {
        BoletoScreenFixture::SetUp();
        configure(2, "756", "1", "123456");
        configure(2, "001", "17-19", "1234567");
        configure(2, "237", "09", "");
        form = std::make_unique<Tfrmselbol>();
        form->show();
        form->FormShow();
        form->combo2->setCurrentIndex(form->combo2->findText("LOJA DOIS"));
        form->combo2Exit();
        form->maskdatain->setDate(QDate(2024, 3, 1));
        form->maskdatafin->setDate(QDate(2024, 3, 31));
    }

    // A customer of Araraquara with the CEP as stored, owing one entry.
    int customerWith(int code, const char* cep) {
        db->execute(
            "insert into cliente (cli_codigo, cli_nome, cli_cpf, cid_codigo, cli_endereco, cli_endnumero, "
            "cli_bairro, cli_cep, cli_estado) values (:c, :n, '123.456.789-09', 1, 'RUA UM', '5', 'CENTRO', :cep, "
            "'SP')",
            {{"c", code}, {"n", name(code)}, {"cep", cep}});
        addReceivable(2, code, "150,00", due);
        return code;
    }
    static QString name(int code) { return QString("CLIENTE %1").arg(code); }

    // Lists the customer's entries, marks them all and clicks "Emitir".
    void issue(int customer, const char* configuration, bool remessa) {
        form->DBLookupComboBox1->setCurrentIndex(form->DBLookupComboBox1->findText(configuration));
        form->Edit3->setText(QString::number(customer));
        form->Edit2Exit();
        form->BitBtn1->click();
        form->CheckBox5->setChecked(remessa);
        form->CheckBox6->setChecked(remessa);
        form->btnimprimirClick();
    }

    // The codes of the boleto being printed, from the engine printing it.
    BoletoCodesReading codesOfThePrint(const QString& bank) {
        BoletoEngines& engines = form->engines();
        if (engineForBank(bank) == BoletoEngine::LB) {
            const TRLCobCodBar codes = engines.lb.CodigoBarra();
            return readBoletoCodes(codes.Codigo, codes.LinhaDigitavel());
        }
        const TZEDuTitulo& title = engines.zedu.ListadeBoletos()[0];
        const QString barCode = engines.zedu.Banco().MontarCodigoBarras(title);
        return readBoletoCodes(barCode, engines.zedu.Banco().MontarLinhaDigitavel(barCode, title));
    }

    int numarq(const QString& bank) {
        return db->value("select coalesce(numarq, 0) from confboleto where banco = :b", {{"b", bank}}).toInt();
    }
    QStringList files() { return QDir(remittanceFolder(gPastaSistema, 2)).entryList(QDir::Files); }
    int count(const QString& sql, int customer) { return db->value(sql, {{"c", customer}}).toInt(); }
    // Nothing of the refused run stays: no boleto, no mark, no file.
    void expectNothingWritten(int customer) {
        EXPECT_EQ(count("select count(*) from boleto where bol_codigo = :c", customer), 0);
        EXPECT_EQ(count("select count(*) from receber where cli_codigo = :c and (ctr_envio is not null or "
                        "ctr_nossonum is not null or ctr_enviar <> 'F')",
                        customer),
                  0);
    }
};

// Every payer page of the preview as one text; `look` sees the print first.
auto collectInto(QString& shown, const std::function<void()>& look = {}) {
    return modalStep<ReportPreview>([&shown, look](ReportPreview& preview) {
        if (look) look();
        for (const Page& page : preview.model().pages) shown += page.texts().join(u'|');
        preview.setModalResult(mrOk);
    });
}

TEST_F(PayerCep, RemittanceFilesCarryEightDigitsInTheLayoutsColumnsOrRefuseThePayer) {
    int code = 500;
    for (const RemittanceLayout& layout : Layouts) {
        const char* bank = layout.configuration;
        const QString bankCode = QString(bank).left(3);
        for (const CepCase& c : Ceps) {
            SCOPED_TRACE(std::string(bank) + " CEP \"" + c.stored + "\"");
            const int customer = customerWith(++code, c.stored);
            const int fileBefore = numarq(bankCode);
            const QStringList filesBefore = files();
            if (!c.digits) {
                ScriptedDialogs refusal{Answer::Ok};
                issue(customer, bank, true);
                EXPECT_EQ(refusal.texts(), QStringList{missingCepMessage({name(customer)})});
                expectNothingWritten(customer);
                EXPECT_EQ(numarq(bankCode), fileBefore);
                EXPECT_EQ(files(), filesBefore);
                continue;
            }
            QString printed;
            ScriptedModals preview{collectInto(printed)};
            ScriptedDialogs answers{Answer::Yes, Answer::Ok};  // issue them; the file was written
            issue(customer, bank, true);
            ASSERT_GT(numarq(bankCode), fileBefore) << answers.texts().join(" / ").toStdString();
            const QStringList file = remittanceRecords(writtenFile(answers.texts()));
            const BankReading reading = layout.read(file);
            EXPECT_TRUE(reading.refusals.isEmpty()) << reading.refusals.join("; ").toStdString();
            EXPECT_EQ(reading.titles, 1);
            EXPECT_EQ(reading.cents, 15000);
            const QString payer = layout.payerOf(file);
            EXPECT_EQ(layout.name.of(payer), name(customer).leftJustified(layout.name.last - layout.name.first + 1));
            EXPECT_EQ(layout.cep.of(payer), QString::fromLatin1(c.digits));
            EXPECT_EQ(layout.city.of(payer).trimmed(), "ARARAQUARA");
            EXPECT_EQ(layout.state.of(payer), "SP");
            // The boleto printed after the file shows the same CEP.
            const QString cep = printedCep(QString::fromLatin1(c.digits));
            EXPECT_TRUE(printed.contains("SP - " + cep)) << printed.toStdString();
        }
    }
}

TEST_F(PayerCep, PrintedBoletosOfEitherEngineShowTheCepOrRefuseThePayer) {
    int code = 600;
    // SICOOB prints on the boleto engine, bank 237 on the LB engine.
    for (const char* bank : {"756 - 1", "237 - 09"}) {
        for (const CepCase& c : Ceps) {
            SCOPED_TRACE(std::string(bank) + " CEP \"" + c.stored + "\"");
            const int customer = customerWith(++code, c.stored);
            if (!c.digits) {
                ScriptedDialogs refusal{Answer::Ok};
                issue(customer, bank, false);
                EXPECT_EQ(refusal.texts(), QStringList{missingCepMessage({name(customer)})});
                expectNothingWritten(customer);
                continue;
            }
            QString printed;
            BoletoCodesReading read;
            ScriptedModals preview{collectInto(printed, [&] { read = codesOfThePrint(QString(bank).left(3)); })};
            ScriptedDialogs answers{Answer::Yes};
            issue(customer, bank, false);
            EXPECT_TRUE(printed.contains(name(customer))) << printed.toStdString();
            EXPECT_TRUE(printed.contains(printedCep(QString::fromLatin1(c.digits)))) << printed.toStdString();
            // Its codes read as its bank's, of its due date and value.
            EXPECT_TRUE(read.refusals.isEmpty()) << read.refusals.join("; ").toStdString();
            EXPECT_EQ(read.bank, QString(bank).left(3));
            EXPECT_EQ(read.due, due);
            EXPECT_EQ(read.cents, 15000);
        }
    }
}

}  // namespace
