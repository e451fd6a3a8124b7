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
#include "boleto/lb/tests/printedpages.h"
#include "boleto/screens/boletoengines.h"
#include "boleto/screens/boletonumbering.h"
#include "platform/clock/shopclock.h"
#include "platform/report/pdfexport.h"
#include "platform/report/reportpreview.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"
#include "platform/ui/amountedit.h"
#include "boletocodes.h"
#include "remittancelayout.h"
#include "screenfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>

namespace {

// What a printed boleto shows, read from its PDF.
struct PrintedBoleto {
    QString text;  // pdftotext
    QString line;  // the digitable line, as printed
    QString barCode;  // as a reader decodes it
    QString match(const QString& pattern) const { return QRegularExpression(pattern).match(text).captured(1); }
};

// The pages of the boleto preview the click on `button` opens, closed with OK.
PageModel previewOf(QAbstractButton* button) {
    PageModel printed;
    int previews = 0;
    ScriptedModals modals{modalStep<ReportPreview>([&](ReportPreview& p) {
        printed = p.model();
        ++previews;
        p.setModalResult(mrOk);
    })};
    op::click(button);
    EXPECT_EQ(previews, 1);
    return printed;
}

PrintedBoleto readBack(const PageModel& pages) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("boleto.pdf");
    EXPECT_TRUE(writePdf(pages, pdf));
    QProcess text;
    text.start("pdftotext", {"-raw", pdf, "-"});
    text.waitForFinished(60000);
    PrintedBoleto printed;
    printed.text = QString::fromUtf8(text.readAllStandardOutput());
    printed.line = printed.match(R"((\d{5}\.\d{5} \d{5}\.\d{6} \d{5}\.\d{6} \d \d{14}))");
    const QList<QStringList> codes = printedpages::barcodesRead(pdf, 300);
    EXPECT_EQ(codes.size(), 1);
    printed.barCode = codes.value(0).value(0);
    return printed;
}

// A record's positions `first` to `last`, 1-based as the layouts give them.
QString at(const QString& record, int first, int last) { return Columns{first, last}.of(record); }
QString digits(QString text) { return text.remove(QRegularExpression("[^0-9]")); }
qint64 number(const QString& text) { return text.toLongLong(); }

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
        const PrintedBoleto printed = readBack(previewOf(form.btnimprimir));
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
        return readBack(previewOf(form.BitBtn2));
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
        const PrintedBoleto printed = readBack(previewOf(form.btnimprimir));

        const StoredBoleto stored = storedBoletos(*db, "where b.ctr_lcto = 0 order by b.id_boleto desc").value(0);
        const ConfBoleto conf = *confBoletoOfBoleto(*db, 2, stored.BOL_BANCO, stored.BOL_CARTEIRA);
        BoletoEngines engines(files.path());
        engines.addZEDuTitle(storedBoletoToPrint(*db, conf, stored));
        const QString file = engines.writeRemittance(files.path(), 1, today, {});
        return {printed, remittanceRecords(file)};
    }

    // What every boleto shows alike: a line the payer's bank takes, agreeing
    // with the bar code read, of the title's value and due date.
    static void checkCodes(const PrintedBoleto& p, const QString& bank, qint64 cents, const QDate& dueDate) {
        const BoletoCodesReading read = readBoletoCodes(p.barCode, p.line);
        EXPECT_TRUE(read.refusals.isEmpty()) << read.refusals.join("; ").toStdString() << "\n" << p.text.toStdString();
        EXPECT_EQ(read.bank, bank);
        EXPECT_EQ(read.cents, cents);
        EXPECT_EQ(read.due, dueDate);
    }

    // SICOOB CNAB 400: the header holds agency (27-30) and payee code with
    // its digit (32-40); the detail of the title its agency (18-21), nosso
    // número with its digit (63-74), modality (107-108), due date (121-126)
    // and value (127-139). The free field: carteira (20), agency (21-24),
    // modality (25-26), payee code with its digit (27-33), nosso número with
    // its digit (34-41), instalment (42-44).
    static void checkSicoob(const PrintedBoleto& p, const QStringList& records) {
        SCOPED_TRACE(p.text.toStdString());
        const QString& code = p.barCode;
        const QString printedNossoNumero = p.match(R"(\b(\d{7}-\d)\b)");
        const QString printedPayee = p.match(R"(\b(\d{4}/\d{1,6}-\d)\b)");
        ASSERT_EQ(code.size(), 44);
        QString detail;
        for (const QString& r : records)
            if (isCnab400Detail(r) && number(at(r, 63, 74)) == number(code.mid(33, 8))) detail = r;
        ASSERT_FALSE(detail.isEmpty()) << "no title of nosso número " << code.mid(33, 8).toStdString();
        const QString& header = records.first();
        checkCodes(p, "756", number(at(detail, 127, 139)),
                   QDate::fromString(at(detail, 121, 126), "ddMMyy").addYears(100));
        EXPECT_EQ(digits(printedNossoNumero), code.mid(33, 8));
        EXPECT_EQ(code.mid(19, 1), "1");
        EXPECT_EQ(code.mid(20, 4), at(detail, 18, 21));
        EXPECT_EQ(code.mid(20, 4), at(header, 27, 30));
        EXPECT_EQ(code.mid(24, 2), at(detail, 107, 108));
        EXPECT_EQ(number(code.mid(26, 7)), number(at(header, 32, 40)));
        EXPECT_EQ(printedPayee.section('/', 0, 0), code.mid(20, 4));
        EXPECT_EQ(number(digits(printedPayee.section('/', 1))), number(code.mid(26, 7)));
        EXPECT_EQ(code.mid(41, 3), "001");
    }

    // Banco do Brasil CNAB 240, convênio of 7 digits: the file header holds
    // convênio (33-41), carteira (46-47) and its variation, the modality
    // (48-50); segment P agency and account with their digits (18-36), nosso
    // número (38-54), due date (78-85) and value (86-100). The free field:
    // six zeros, convênio and nosso número (26-42), carteira (43-44).
    static void checkBancoDoBrasil(const PrintedBoleto& p, const QStringList& records) {
        SCOPED_TRACE(p.text.toStdString());
        const QString& code = p.barCode;
        const QString printedNossoNumero = p.match(R"(\b(\d{17})\b)");
        const QString printedAccount = p.match(R"(\b(\d{4}-\d/\d+-\d)\b)");
        const QString printedCarteira = p.match(R"((?<![\d/])(\d{2}/\d{2})(?![\d/]))");  // no date
        ASSERT_EQ(code.size(), 44);
        QString segmentP;
        for (const QString& r : records)
            if (isSegmentP(r) && at(r, 38, 54) == code.mid(25, 17)) segmentP = r;
        ASSERT_FALSE(segmentP.isEmpty()) << "no title of nosso número " << code.mid(25, 17).toStdString();
        const QString& header = records.first();
        checkCodes(p, "001", number(at(segmentP, 86, 100)),
                   QDate::fromString(at(segmentP, 78, 85), "ddMMyyyy"));
        EXPECT_EQ(code.mid(19, 6), "000000");
        EXPECT_EQ(printedNossoNumero, code.mid(25, 17));
        EXPECT_EQ(number(code.mid(25, 7)), number(at(header, 33, 41)));
        EXPECT_EQ(code.mid(42, 2), at(header, 46, 47));
        EXPECT_EQ(printedCarteira, code.mid(42, 2) + "/" + at(header, 49, 50));
        EXPECT_EQ(digits(printedAccount), QString::number(number(at(segmentP, 18, 22))) +
                                              at(segmentP, 23, 23) +
                                              QString::number(number(at(segmentP, 24, 35))) +
                                              at(segmentP, 36, 36));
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
