/*
 * Tests the monthly export of SAT coupons, which packs three folders into one zip each and either
 * mails the zips or uploads them by FTP and mails links to them. A typical test builds its files
 * and database rows, opens the form, then sets the port or CA file that belongs to that form
 * before calling send(). Success is told by one final dialog and ends the program, which here only
 * raises a counter; a failure gives one dialog and leaves the counter at zero.
 */
#include "nfe/screens/tfrmenviarsat.h"

#include "app/globals.h"
#include "nfe/screens/satxmlexport.h"
#include "nfe/screens/tests/exportfixture.h"
#include "platform/mail/tests/smtpsinkthread.h"
#include "platform/net/tests/ftpserver.h"
#include "platform/net/ziparchive.h"
#include "platform/settings/protectedstore.h"
#include "platform/testing/givingup.h"
#include "platform/testing/screenshot.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/radiogroup.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTcpServer>

using namespace Qt::StringLiterals;

namespace {

// The final message names the archives sent.
QString Final(const QString& names) {
    return u"Processo concluído! Arquivos: "_s + names +
           u"\r\nO programa será encerrado.\r\nEntre novamente para continuar com os trabalhos."_s;
}
// In the order the final message lists them. Each lies in its own source folder: -canc in
// sat/canc, -cfe in sat/venda, -sat in sat-cfe/202403.
const QString Sent = u"CafeSaoJoao202403-canc.zip, CafeSaoJoao202403-cfe.zip, CafeSaoJoao202403-sat.zip"_s;

class SatExportScreen : public ExportFixture {
protected:
    void SetUp() override {
        ExportFixture::SetUp();
        company(u"emp_fantasia"_s, u"Café São João"_s);
        company(u"emp_descricao"_s, u"CAFE SAO JOAO LTDA"_s);
    }
    void open() {
        form = std::make_unique<Tfrmenviarsat>();
        // Replaces the action that ends the program, so a finished export does not stop the test
        // process; quits then tells whether it was asked for.
        form->encerrarPrograma = [this] { ++quits; };
        form->show();
    }
    void send(bool ftp = false) {
        form->edtmes->setText(u"03/2024"_s);
        // Item 0 is the FTP upload and item 1 the mailing.
        form->rgenvio->setItemIndex(ftp ? 0 : 1);
        form->btnenviar->click();
    }
    // A month of coupons: two sales of March (one at its very start), one of
    // April, a cancelled one of March with an archive of the name left by an
    // earlier run (its entries never sent again), and the SAT month folder;
    // folders 3 and 4 are missing.
    void coupons() {
        // Sales are picked by the file's date, as the names carry no month. Midnight of 1 March
        // and 23:59 of 31 March are both in, midnight of 1 April is out, so the period ends just
        // before the next month begins.
        file(u"sat/venda/cfe001.xml"_s, "<cfe>1</cfe>", QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
        file(u"sat/venda/cfe002.xml"_s, "<cfe>2</cfe>", QDateTime(QDate(2024, 3, 31), QTime(23, 59)));
        file(u"sat/venda/cfe003.xml"_s, "<cfe>3</cfe>", QDateTime(QDate(2024, 4, 1), QTime(0, 0)));
        // Dated within March and still not expected in the archive: the date alone does not
        // qualify a file.
        file(u"sat/venda/nota.xml"_s, "<x/>", QDateTime(QDate(2024, 3, 10), QTime(0, 0)));
        file(u"sat/canc/cfe500.xml"_s, "<cfe>500</cfe>", QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
        // cfe900.xml goes only into the old archive, so finding it there after an export would
        // show that the zip was added to.
        addFilesToZip(folder() + u"/sat/canc/CafeSaoJoao202403-canc.zip"_s, {file(u"velho/cfe900.xml"_s)});
        file(u"sat-cfe/202403/AD35.xml"_s);
    }
    QString archive(const QString& name) const { return folder() + u'/' + name; }
    // Transfer parameters naming a server on loopback; the screen is to use `port`.
    void ftpParameters() {
        // The row has no port, so a test sets it on the form. The link ends in a slash, and the
        // archive name is put straight after it.
        db->execute(
            u"insert into parametros (codigo, endftp, usuftp, senhaftp, pastaftp1, pastaftp2, link) "
            "values (1, '127.0.0.1', 'loja', '', 'contador', '', 'https://xml.exemplo.com.br/')"_s);
    }
    std::unique_ptr<Tfrmenviarsat> form;
    int quits = 0;
};

TEST_F(SatExportScreen, BaseNameDropsBlanksAndTheCountersAccents) {
    EXPECT_EQ(satBaseName(u"Café São João"_s), u"CafeSaoJoao"_s);
    // Only some accents are replaced: ú becomes u, while Ñ and è stay as they are. Blanks go at
    // the ends as well as between words.
    EXPECT_EQ(satBaseName(u" Mercado Ñandú è "_s), u"MercadoÑanduè"_s);
}

class SatExportSmtp : public SatExportScreen, public ::testing::WithParamInterface<const char*> {};

TEST_P(SatExportSmtp, ArchivesOfTheMonthAreMailedThroughStartTlsAndTheProgramEnds) {
    coupons();
    SinkOnThread sink(SmtpSink::Mode::StartTls);
    // Whichever letter is configured, this screen is expected to use STARTTLS; "N" and "A" do not
    // mean a plain connection as they do for the NF-e export.
    smtp(sink.port(), QString::fromLatin1(GetParam()));
    const QString current = QDir::currentPath();
    open();
    form->smtpCaFile = sink.caFile();
    ScriptedDialogs answers{Answer::Ok};
    send();
    EXPECT_EQ(answers.texts(), QStringList{Final(Sent)});
    EXPECT_EQ(answers.shown().at(0).icon, DialogIcon::Information);
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(QDir::currentPath(), current);

    EXPECT_EQ(zipEntryNames(archive(u"sat/venda/CafeSaoJoao202403-cfe.zip"_s)),
              (QStringList{u"cfe001.xml"_s, u"cfe002.xml"_s}));
    EXPECT_EQ(zipEntryNames(archive(u"sat-cfe/202403/CafeSaoJoao202403-sat.zip"_s)), QStringList{u"AD35.xml"_s});
    const QList<QByteArray> messages = sink.messages();
    ASSERT_EQ(messages.size(), 1);
    const QByteArray& message = messages.first();
    EXPECT_TRUE(sink.commands().contains(u"STARTTLS"_s));
    EXPECT_TRUE(message.contains("Subject: Arquivos SAT CF-e -CafeSaoJoao\r\n"));
    EXPECT_TRUE(message.contains("From: CafeSaoJoao <loja@exemplo.com.br>\r\n"));
    EXPECT_TRUE(message.contains("Reply-To: <fiscal@loja.com.br>\r\n"));
    EXPECT_EQ(attachmentNamesOf(message), (QStringList{u"CafeSaoJoao202403-canc.zip"_s, u"CafeSaoJoao202403-cfe.zip"_s,
                                                       u"CafeSaoJoao202403-sat.zip"_s}));
    EXPECT_EQ(zipEntryNames(archive(u"sat/canc/CafeSaoJoao202403-canc.zip"_s)), QStringList{u"cfe500.xml"_s});
    EXPECT_TRUE(
        bodyOf(message).endsWith(u"<<< A T E N Ç Ã O >>>\r\nO arquivo identificado com o final -sat, é o mais "
                                 "completo e contém tanto xml de cancelamento quanto de venda juntos. \r\n "
                                 "\r\nref mês 03/2024"_s))
        << bodyOf(message).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Ssl, SatExportSmtp, ::testing::Values("N", "A", "T"));

TEST_F(SatExportScreen, FtpReplacesTheRemoteArchivesAndMailsTheirAddresses) {
    coupons();
    FtpServer ftp;
    ASSERT_TRUE(ftp.ready());
    QFile old(ftp.root.filePath(u"contador/CafeSaoJoao202403-cfe.zip"_s));
    old.open(QIODevice::WriteOnly);
    // 5000 bytes are more than the new archive holds, so an upload that overwrote without
    // truncating would leave a tail and fail the comparison of contents below.
    old.write(QByteArray(5000, 'v'));
    old.close();
    db->execute(
        u"insert into parametros (codigo, endftp, usuftp, senhaftp, pastaftp1, pastaftp2, link) "
        "values (1, ' 127.0.0.1 ', 'loja', :senha, 'contador ', '', 'https://xml.exemplo.com.br/')"_s,
        {{u"senha"_s, ProtectedStore(gPastaSistema).protect(u"segredo"_s)}});
    company(u"emp_lotes"_s, u"O"_s);
    open();
    form->ftpPort = ftp.port;
    ScriptedDialogs answers{Answer::Ok};
    send(true);
    EXPECT_EQ(answers.texts(), QStringList{Final(Sent)});
    EXPECT_EQ(quits, 1);
    for (const QString& name :
         {u"CafeSaoJoao202403-canc.zip"_s, u"CafeSaoJoao202403-cfe.zip"_s, u"CafeSaoJoao202403-sat.zip"_s}) {
        QString local;
        for (const QString& at : {u"sat/canc/"_s, u"sat/venda/"_s, u"sat-cfe/202403/"_s})
            if (QFile::exists(archive(at + name))) local = archive(at + name);
        QFile f(local);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_EQ(ftp.file(u"contador/"_s + name), f.readAll()) << name.toStdString();
    }
    EXPECT_TRUE(form->lbltransferidos->text().startsWith(u"Transferidos: "_s));
    EXPECT_TRUE(form->lbltaxa->text().startsWith(u"Taxa de Transferência: "_s));

    const QStringList arguments = mailClientArguments();
    ASSERT_GE(arguments.size(), 5);
    EXPECT_EQ(arguments.at(arguments.indexOf(u"--subject"_s) + 1), u"Arquivos SAT CF-e -CafeSaoJoao"_s);
    EXPECT_FALSE(arguments.contains(u"--attach"_s));
    EXPECT_EQ(arguments.at(arguments.indexOf(u"--body"_s) + 1),
              u"Arquivos XML do SAT CF-e a ser importado pelo seu sistema fiscal ref mês 03/2024\r\n \r\n \r\n"
              "https://xml.exemplo.com.br/CafeSaoJoao202403-canc.zip\r\n \r\n"
              "https://xml.exemplo.com.br/CafeSaoJoao202403-cfe.zip\r\n \r\n"
              "https://xml.exemplo.com.br/CafeSaoJoao202403-sat.zip\r\n \r\n \r\n \r\nCAFE SAO JOAO LTDA"_s);
}

// Each failure is told, none ends the program, and no archive of an
// earlier run goes in place of one that could not be made.
TEST_F(SatExportScreen, MissingParametersAndMissingFoldersAndAccount) {
    // The error log goes to the current folder: the test's own, for this test.
    const QString current = QDir::currentPath();
    QDir::setCurrent(folder());
    // Restores the folder on every way out, including the early return of a failed ASSERT, since
    // the current folder is shared by the whole process.
    const auto back = qScopeGuard([&] { QDir::setCurrent(current); });
    coupons();
    open();
    {
        ScriptedDialogs answers{Answer::Ok};
        send(true);
        ASSERT_EQ(answers.texts().size(), 1);
        EXPECT_EQ(answers.shown().at(0).title, u"Sem Comunicação!!!"_s);
        EXPECT_EQ(answers.shown().at(0).icon, DialogIcon::Error);
        EXPECT_TRUE(answers.texts().at(0).endsWith(u"Faltam os parâmetros do servidor de envio (FTP)."_s));
    }
    {
        // Parameters naming a server that cannot be reached.
        ftpParameters();
        form->ftpPort = 1;
        ScriptedDialogs answers{Answer::Ok};
        send(true);
        ASSERT_EQ(answers.texts().size(), 1);
        EXPECT_EQ(answers.shown().at(0).title, u"Sem Comunicação!!!"_s);
    }
    {
        // No SMTP server: told which setting is missing.
        ScriptedDialogs answers{Answer::Ok};
        send();
        EXPECT_EQ(answers.texts(), QStringList{u"O e-mail não foi enviado!\r\nFalta o servidor de e-mail (SMTP) na "
                                               "configuração da nota fiscal eletrônica."_s});
    }
    // Removed only now, because the runs above need the folder to get as far as the transfer or
    // the mailing.
    QDir(folder() + u"/sat/canc"_s).removeRecursively();
    {
        ScriptedDialogs answers{Answer::Ok};
        send();
        ASSERT_EQ(answers.texts().size(), 1);
        EXPECT_TRUE(answers.texts().at(0).startsWith(u"Pasta não encontrada: "_s)) << answers.texts().at(0).toStdString();
        EXPECT_TRUE(answers.texts().at(0).endsWith(u"sat/canc"_s));
    }
    EXPECT_EQ(quits, 0);
    QFile log(folder() + u"/LogMenu.log"_s);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("sat/canc"));
    saveScreenshot(*form, u"tfrmenviarsat"_s);
}

// A server that takes the connection and never answers: the program keeps
// turning while the upload waits, the operator gives up and is told, and
// nothing is mailed nor the program ended as if the archives had gone.
TEST_F(SatExportScreen, AnUploadThatHangsCanBeGivenUp) {
    coupons();
    QTcpServer silent;
    // The system completes connections to a listening socket by itself, so the client gets through
    // although nobody accepts or greets it. Port 0 lets the system choose a free one.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    ftpParameters();
    // With "O" a mailing would leave its arguments on record, so the empty list checked at the end
    // shows that none took place.
    company(u"emp_lotes"_s, u"O"_s);
    open();
    form->ftpPort = silent.serverPort();
    GivingUp person(20);
    ScriptedDialogs answers{Answer::Ok};
    QElapsedTimer clock;
    clock.start();
    send(true);
    EXPECT_LT(clock.elapsed(), 20000);  // the server's minute is not waited out
    EXPECT_GE(person.seen(), 20);
    EXPECT_TRUE(person.modal());
    EXPECT_EQ(person.text(), u"Enviando arquivos para 127.0.0.1..."_s);
    ASSERT_EQ(answers.texts().size(), 1);
    EXPECT_EQ(answers.shown().at(0).title, u"Sem Comunicação!!!"_s);
    EXPECT_TRUE(answers.texts().at(0).endsWith(u"\r\n\r\nEnvio cancelado."_s)) << answers.texts().at(0).toStdString();
    EXPECT_EQ(mailClientArguments(), QStringList());
    EXPECT_EQ(quits, 0);
}

TEST(SatProgress, TransferAndRateLines) {
    EXPECT_EQ(satTransferredText(2048 * 1024, 3500 * 1024), u"Transferidos: 2.048 Kb de 3.500 Kb"_s);
    // No time elapsed: the rate is shown as zero rather than divided, and the time part is left
    // out.
    EXPECT_EQ(satRateText(0, 0), u"Taxa de Transferência: 0,00 KB/s; "_s);
    // 3723.5 seconds are 1 hour, 2 minutes and 3 seconds, the fraction dropped and each part
    // padded to two places with a blank. 3072 bytes over that time are about 0.0008 KB/s, which
    // rounds to 0,00.
    EXPECT_EQ(satRateText(3072, 3723.5), u"Taxa de Transferência: 0,00 KB/s; Tempo de download  1: 2: 3"_s);
    EXPECT_EQ(satRateText(10240, 4), u"Taxa de Transferência: 2,50 KB/s; Tempo de download  0: 0: 4"_s);
}

}  // namespace
