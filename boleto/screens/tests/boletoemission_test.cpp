/*
 * Issues one receivable on a bank account, emits the run and reads back the remittance file, the
 * account's file number and the boleto rows. A test calls configure(), then issue(), which stores
 * the boleto and fills the request emitRun takes; what a test changes between issue() and emitRun
 * is the case it tries. NUMARQ starts at 9, so 10 afterwards means that a file took its number,
 * and 9 that the number was kept.
 */
#include "boleto/screens/boletoemission.h"
#include "boleto/screens/boletoissue.h"
#include "boleto/screens/boletonumbering.h"

#include "app/testing/testdatabase.h"
#include "boleto/banks/registration.h"
#include "platform/clock/shopclock.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// One receivable of company 3 issued on a bank's configuration, then emitted.
class Emission : public ::testing::Test {
protected:
    // The order matters: the connection and the engines are built from `database`, and members are
    // destroyed in reverse, so it outlives them both.
    TestDatabase database;
    std::unique_ptr<FirebirdConnection> db = database.connect();
    BoletoEngines engines{database.folder()};
    QDate today = shopToday();

    Emission() {
        registerBoletoBanks();
        db->execute(
            "insert into empresa (emp_empresa, emp_descricao, emp_cgc) "
            "values (3, 'LOJA TRES', '11.222.333/0001-81')");
        db->execute(
            "insert into cliente (cli_codigo, cli_nome, cli_cgc, cli_endereco, cli_endnumero, cli_cep, "
            "cli_estado) values (10, 'CLIENTE DEZ', '11.444.777/0001-61', 'RUA A', '12', '14800-000', 'SP')");
        // Marked "T" and due in ten days, inside the thirty days issue() lists.
        db->execute(
            "insert into receber (emp_codigo, cli_codigo, ctr_debito, ctr_desconto, ctr_vencto, ctr_enviar) "
            "values (3, 10, 150, 0, :v, 'T')",
            {{"v", QDateTime(today.addDays(10), QTime(0, 0))}});
    }

    ConfBoleto configure(const char* bank, const char* carteira, const char* convenio) {
        db->execute(
            "insert into confboleto (empresa, banco, carteira, convenio, agencia, digagencia, conta, digconta, "
            "codcedente, visualizar, numarq, sequencia) values (3, :b, :c, :v, '3040', '1', '12345', '6', "
            "'998877', 'S', 9, 0)",
            {{"b", bank}, {"c", carteira}, {"v", convenio}});
        // front() is the row just stored as long as a test configures one account for the company.
        return confBoletosOf(*db, 3).front();
    }

    // The request carries no boletos, just the account and the run mark, so the mark must be the
    // one they were issued with.
    EmissionRequest issue(const ConfBoleto& conf) {
        IssueOptions options;
        options.conf = conf;
        options.runMark = QDateTime(today, QTime(9, 0));
        options.today = today;
        issueBoletos(*db, loadWorkList(*db, {3, today, today.addDays(30), false, {}}), options);
        EmissionRequest request;
        request.conf = conf;
        request.runMark = options.runMark;
        request.today = today;
        request.remessa = true;
        request.remittanceBase = database.folder();
        return request;
    }

    // Latin-1 gives one character per byte, so a record's size is its length in the file. The
    // empty last piece of the split proves that the file ends in CR LF.
    QStringList lines(const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        QStringList all = QString::fromLatin1(file.readAll()).split("\r\n");
        EXPECT_EQ(all.takeLast(), "");
        return all;
    }
    int numarq() { return db->value("select numarq from confboleto").toInt(); }
};

TEST_F(Emission, BancoDoBrasilRemitsRegistrationsInCnab240UnderTheCompanysFolder) {
    const EmissionResult result = emitRun(*db, engines, issue(configure("001", "17-19", "1234567")));
    EXPECT_EQ(result.remittanceFailure, "");
    EXPECT_EQ(numarq(), 10);
    // Folder and name are built from the company in two digits, the day and month, and the new
    // file number: remessa03 and, on 5 March, CB050310.TXT.
    EXPECT_EQ(QDir::cleanPath(result.remittancePath),
              QDir(database.folder()).filePath("remessa03/CB" + today.toString("ddMM") + "10.TXT"));
    const QStringList records = lines(result.remittancePath);
    ASSERT_GE(records.size(), 5);
    for (const QString& record : records) EXPECT_EQ(record.size(), 240);
    // Two header records, the file's and the batch's, come before the first segment in CNAB 240;
    // its letter is in column 14.
    const QString segmentP = records[2];
    EXPECT_EQ(segmentP.mid(13, 1), "P");
    EXPECT_EQ(segmentP.mid(15, 2), "01");
    EXPECT_TRUE(result.printed.isEmpty());
}

// A boleto sent again in a later file keeps the date it was issued on.
TEST_F(Emission, TheRemittanceCarriesTheBoletosOwnDate) {
    const EmissionRequest request = issue(configure("001", "17-19", "1234567"));
    // Issuing stored today's date; another one in the row shows which of the two the file takes.
    db->execute("update boleto set bo_data = '2026-03-01'");
    const EmissionResult result = emitRun(*db, engines, request);
    ASSERT_EQ(result.remittanceFailure, "");
    const QStringList records = lines(result.remittancePath);
    ASSERT_GE(records.size(), 3);
    EXPECT_EQ(records[2].mid(13, 1), "P");
    EXPECT_EQ(records[2].mid(109, 8), "01032026");
}

// A file that cannot be written is told, and its number stays for the next
// file: the bank sees no gap.
TEST_F(Emission, AFileThatCannotBeWrittenKeepsTheFileNumber) {
    EmissionRequest request = issue(configure("001", "17-19", "1234567"));
    // A plain file stands where the base folder should be, so no folder can be made under it.
    const QString blocker = QDir(database.folder()).filePath("not-a-folder");
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    request.remittanceBase = blocker;
    const EmissionResult result = emitRun(*db, engines, request);
    EXPECT_NE(result.remittanceFailure, "");
    EXPECT_EQ(result.remittancePath, "");
    EXPECT_EQ(numarq(), 9);
}

// Another terminal issued the receivable again, replacing this run's boleto,
// while the file was being made: the bank must not get a registration of
// the replaced boleto besides its successor's. The file is not put where the
// bank takes it, its number stays, and the boleto does not read as sent.
TEST_F(Emission, ABoletoReplacedMeanwhileKeepsTheFileFromTheBank) {
    const EmissionRequest request = issue(configure("756", "1", "123456"));
    // Stands for the other terminal: the run's boleto is no longer live when emitRun comes to it.
    db->execute("update boleto set bol_status = 'S'");
    const EmissionResult result = emitRun(*db, engines, request);
    EXPECT_NE(result.remittanceFailure, "");
    EXPECT_EQ(result.remittancePath, "");
    EXPECT_EQ(numarq(), 9);
    EXPECT_EQ(db->value("select count(*) from boleto where bol_envio is not null").toInt(), 0);
    const QDir folder(remittanceFolder(database.folder(), 3));
    // An empty file may remain in the folder, but none with content; no file at all passes too.
    for (const QFileInfo& file : folder.entryInfoList({"*.TXT"}, QDir::Files))
        EXPECT_EQ(file.size(), 0) << file.fileName().toStdString();
}

TEST_F(Emission, SicoobRemitsInCnab400) {
    const EmissionResult result = emitRun(*db, engines, issue(configure("756", "1", "123456")));
    EXPECT_EQ(result.remittanceFailure, "");
    for (const QString& record : lines(result.remittancePath)) EXPECT_EQ(record.size(), 400);
    EXPECT_EQ(numarq(), 10);
}

// This refusal comes in `refused`, not in `remittanceFailure`, and before anything is touched: not
// even the company's folder is made.
TEST_F(Emission, ABankWithoutARemittanceLayoutIsRefusedBeforeTheFileNumberMoves) {
    const EmissionResult result = emitRun(*db, engines, issue(configure("341", "109", "")));
    EXPECT_EQ(result.refused, "Não há arquivo de remessa para o banco 341.");
    EXPECT_EQ(numarq(), 9);
    EXPECT_FALSE(QDir(database.folder()).exists("remessa03"));
}

}  // namespace
