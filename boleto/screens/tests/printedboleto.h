#pragma once
// A printed boleto read back from its PDF as the payer's bank reads it: the
// digitable line from its text, the bar code from its picture at 300 dpi;
// and each field checked against the title the bank's remittance file
// registers, read at the layout's positions: value, due date, nosso número
// with its check digit, agency and payee code with theirs, and the modality.
// Shared by the tests of every screen that prints boletos.

#include "boleto/lb/tests/printedpages.h"
#include "boleto/screens/boletoengines.h"
#include "boleto/screens/tests/boletocodes.h"
#include "boleto/screens/tests/remittancelayout.h"
#include "platform/report/pdfexport.h"
#include "platform/report/reportpreview.h"
#include "platform/testing/scriptedmodals.h"
#include "platform/clock/shopclock.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

namespace printedboleto {

// What a printed boleto shows, read from its PDF.
struct PrintedBoleto {
    QString text;  // pdftotext
    QString line;  // the digitable line, as printed
    QString barCode;  // as a reader decodes it
    QString match(const QString& pattern) const { return QRegularExpression(pattern).match(text).captured(1); }
    QStringList matches(const QString& pattern) const {
        QStringList found;
        for (const QRegularExpressionMatch& m : QRegularExpression(pattern).globalMatch(text)) found << m.captured(1);
        return found;
    }
};

// The pages of the one boleto preview that `action` opens, closed with OK.
inline PageModel previewOf(const std::function<void()>& action) {
    PageModel printed;
    int previews = 0;
    ScriptedModals modals{modalStep<ReportPreview>([&](ReportPreview& p) {
        printed = p.model();
        ++previews;
        p.setModalResult(mrOk);
    })};
    action();
    EXPECT_EQ(previews, 1);
    return printed;
}

// A one-boleto print read back.
inline PrintedBoleto readBack(const PageModel& pages) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("boleto.pdf"));
    EXPECT_TRUE(writePdf(pages, pdf));
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
    text.waitForFinished(60000);
    PrintedBoleto printed;
    printed.text = QString::fromUtf8(text.readAllStandardOutput());
    printed.line = printed.match(QStringLiteral(R"((\d{5}\.\d{5} \d{5}\.\d{6} \d{5}\.\d{6} \d \d{14}))"));
    const QList<QStringList> codes = printedpages::barcodesRead(pdf, 300);
    EXPECT_EQ(codes.size(), 1);
    printed.barCode = codes.value(0).value(0);
    return printed;
}

// Each page of a print of several boletos, one boleto a page, read back.
inline QList<PrintedBoleto> readBackEach(const PageModel& pages) {
    QList<PrintedBoleto> boletos;
    for (const Page& page : pages.pages) boletos << readBack(PageModel{pages.title, {page}});
    return boletos;
}

// The records the bank's file holds for stored boletos: their titles as
// every remittance of their account writes them.
inline QStringList registeredRecords(Connection& db, const ConfBoleto& conf, const QList<StoredBoleto>& boletos,
                                     const QString& folder) {
    BoletoEngines engines(folder);
    for (const StoredBoleto& b : boletos) engines.addZEDuTitle(storedBoletoToPrint(db, conf, b));
    return remittanceRecords(engines.writeRemittance(folder, 1, shopToday(), {}));
}

// An account of each bank the program offers, as a test configures it.
struct BoletoAccount {
    const char* bank;
    const char* carteira;
    const char* convenio;
};
inline const BoletoAccount EveryBank[] = {{"001", "17-19", "1234567"}, {"756", "1", ""},  {"104", "1", ""},
                                          {"237", "09", ""},           {"275", "20", ""}, {"341", "109", ""},
                                          {"399", "CNR", ""},          {"409", "5", ""}};
inline std::string bankName(const testing::TestParamInfo<BoletoAccount>& info) {
    return std::string("Bank") + info.param.bank;
}

// A record's positions `first` to `last`, 1-based as the layouts give them.
inline QString at(const QString& record, int first, int last) { return Columns{first, last}.of(record); }
inline QString digits(QString text) { return text.remove(QRegularExpression(QStringLiteral("[^0-9]"))); }
inline qint64 number(const QString& text) { return text.toLongLong(); }

// What every boleto shows alike: a line the payer's bank takes, agreeing
// with the bar code read, of the title's value and due date.
inline void checkCodes(const PrintedBoleto& p, const QString& bank, qint64 cents, const QDate& dueDate) {
    const BoletoCodesReading read = readBoletoCodes(p.barCode, p.line);
    EXPECT_TRUE(read.refusals.isEmpty()) << read.refusals.join(QStringLiteral("; ")).toStdString() << "\n"
                                         << p.text.toStdString();
    EXPECT_EQ(read.bank, bank);
    EXPECT_EQ(read.cents, cents);
    EXPECT_EQ(read.due, dueDate);
}

// SICOOB CNAB 400: the header holds agency (27-30) and payee code with its
// digit (32-40); the detail of the title its agency (18-21), nosso número
// with its digit (63-74), modality (107-108), due date (121-126) and value
// (127-139). The free field: carteira (20), agency (21-24), modality
// (25-26), payee code with its digit (27-33), nosso número with its digit
// (34-41), instalment (42-44).
inline void checkSicoob(const PrintedBoleto& p, const QStringList& records) {
    SCOPED_TRACE(p.text.toStdString());
    const QString& code = p.barCode;
    const QString printedNossoNumero = p.match(QStringLiteral(R"(\b(\d{7}-\d)\b)"));
    const QString printedPayee = p.match(QStringLiteral(R"(\b(\d{4}/\d{1,6}-\d)\b)"));
    ASSERT_EQ(code.size(), 44);
    QString detail;
    for (const QString& r : records)
        if (isCnab400Detail(r) && number(at(r, 63, 74)) == number(code.mid(33, 8))) detail = r;
    ASSERT_FALSE(detail.isEmpty()) << "no title of nosso número " << code.mid(33, 8).toStdString();
    const QString& header = records.first();
    checkCodes(p, QStringLiteral("756"), number(at(detail, 127, 139)),
               QDate::fromString(at(detail, 121, 126), QStringLiteral("ddMMyy")).addYears(100));
    EXPECT_EQ(digits(printedNossoNumero), code.mid(33, 8));
    EXPECT_EQ(code.mid(19, 1), QStringLiteral("1"));
    EXPECT_EQ(code.mid(20, 4), at(detail, 18, 21));
    EXPECT_EQ(code.mid(20, 4), at(header, 27, 30));
    EXPECT_EQ(code.mid(24, 2), at(detail, 107, 108));
    EXPECT_EQ(number(code.mid(26, 7)), number(at(header, 32, 40)));
    EXPECT_EQ(printedPayee.section(u'/', 0, 0), code.mid(20, 4));
    EXPECT_EQ(number(digits(printedPayee.section(u'/', 1))), number(code.mid(26, 7)));
    EXPECT_EQ(code.mid(41, 3), QStringLiteral("001"));
}

// Banco do Brasil CNAB 240, convênio of 7 digits: the file header holds
// convênio (33-41), carteira (46-47) and its variation, the modality
// (48-50); segment P agency and account with their digits (18-36), nosso
// número (38-54), due date (78-85) and value (86-100). The free field: six
// zeros, convênio and nosso número (26-42), carteira (43-44).
inline void checkBancoDoBrasil(const PrintedBoleto& p, const QStringList& records) {
    SCOPED_TRACE(p.text.toStdString());
    const QString& code = p.barCode;
    const QString printedNossoNumero = p.match(QStringLiteral(R"(\b(\d{17})\b)"));
    const QString printedAccount = p.match(QStringLiteral(R"(\b(\d{4}-\d/\d+-\d)\b)"));
    // "dd/dd" that is no date: the carteira, or the document number "order/instalment".
    const QStringList printedPairs = p.matches(QStringLiteral(R"((?<![\d/])(\d{2}/\d{2})(?![\d/]))"));
    ASSERT_EQ(code.size(), 44);
    QString segmentP;
    for (const QString& r : records)
        if (isSegmentP(r) && at(r, 38, 54) == code.mid(25, 17)) segmentP = r;
    ASSERT_FALSE(segmentP.isEmpty()) << "no title of nosso número " << code.mid(25, 17).toStdString();
    const QString& header = records.first();
    checkCodes(p, QStringLiteral("001"), number(at(segmentP, 86, 100)),
               QDate::fromString(at(segmentP, 78, 85), QStringLiteral("ddMMyyyy")));
    EXPECT_EQ(code.mid(19, 6), QStringLiteral("000000"));
    EXPECT_EQ(printedNossoNumero, code.mid(25, 17));
    EXPECT_EQ(number(code.mid(25, 7)), number(at(header, 33, 41)));
    EXPECT_EQ(code.mid(42, 2), at(header, 46, 47));
    EXPECT_TRUE(printedPairs.contains(code.mid(42, 2) + u'/' + at(header, 49, 50))) << printedPairs.join(u' ').toStdString();
    EXPECT_EQ(digits(printedAccount), QString::number(number(at(segmentP, 18, 22))) + at(segmentP, 23, 23) +
                                          QString::number(number(at(segmentP, 24, 35))) + at(segmentP, 36, 36));
}

// A bank without a remittance file: the boleto of `boletos` whose bar code
// was read is printed with the nosso número and agency/payee code the bank's
// rule gives the stored boleto, as a run or a reprint prints and codes it.
inline void checkAsItsBankCodes(const PrintedBoleto& p, Connection& db, const ConfBoleto& conf,
                                const QList<StoredBoleto>& boletos) {
    SCOPED_TRACE(p.text.toStdString());
    BoletoEngines engines{QString()};
    for (const StoredBoleto& b : boletos) {
        engines.fillLB(storedBoletoToPrint(db, conf, b));
        if (engines.lb.CodigoBarra().Codigo != p.barCode) continue;
        checkCodes(p, conf.BANCO.trimmed(), b.BOL_VALOR.rounded(2).units() / (Currency::Scale / 100), b.BOL_VENCTO);
        const TLBTextosBoleto texts = engines.lb.FormatarBoleto();
        EXPECT_TRUE(p.text.contains(texts.TextoNossoNumero)) << texts.TextoNossoNumero.toStdString();
        EXPECT_TRUE(p.text.contains(texts.TextoAgenciaCodigo)) << texts.TextoAgenciaCodigo.toStdString();
        return;
    }
    ADD_FAILURE() << "no boleto stored is coded " << p.barCode.toStdString();
}

// Each printed boleto against the title its bank holds: read in the bank's
// remittance file where the bank has one, else as its rule codes it.
inline void checkAgainstTheBank(const QList<PrintedBoleto>& printed, Connection& db, const ConfBoleto& conf,
                                const QList<StoredBoleto>& boletos) {
    const QString bank = conf.BANCO.trimmed();
    QTemporaryDir folder;
    const QStringList records = engineForBank(bank) == BoletoEngine::ZEDu
                                    ? registeredRecords(db, conf, boletos, folder.path())
                                    : QStringList();
    for (const PrintedBoleto& p : printed) {
        if (bank == QStringLiteral("001")) checkBancoDoBrasil(p, records);
        else if (bank == QStringLiteral("756")) checkSicoob(p, records);
        else checkAsItsBankCodes(p, db, conf, boletos);
    }
}

}  // namespace printedboleto
