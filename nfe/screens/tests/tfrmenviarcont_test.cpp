/*
 * Runs the monthly export of NF-e XML files through the form itself. A test lays files in the
 * month's folders, opens the form, enters a month and clicks send; the export packs what qualifies
 * into a zip and hands it to an SMTP server or to the mail client. The results are read from the
 * dialogs shown, the zip, the sink's messages and the recorded mail client arguments. Dialog
 * answers have to be scripted before send(), because the click returns only when the export is
 * over.
 */
#include "nfe/screens/tfrmenviarcont.h"

#include "app/globals.h"
#include "app/settings.h"
#include "platform/db/dataset.h"
#include "nfe/screens/tests/exportfixture.h"
#include "platform/mail/tests/smtpsinkthread.h"
#include "platform/net/ziparchive.h"
#include "platform/settings/inifile.h"
#include "platform/testing/closedport.h"
#include "platform/testing/screenshot.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/ui/maskedit.h"
#include "reportkit/filterboxes.h"

#include <QCheckBox>
#include <QDir>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

class NFeExportScreen : public ExportFixture {
protected:
    void open() {
        form = std::make_unique<Tfrmenviarcont>();
        form->show();
    }
    void send(const QString& month = u"03/2024"_s) {
        form->edtmes->setText(month);
        form->btnenviar->click();
    }
    // Folder names put the year first, so 03/2024 is looked for under 202403. The path is fixed to
    // that month and does not follow the argument of send().
    QString monthFolder() const { return folder() + u"/nfe/202403/NFe"_s; }
    QString archive() const { return monthFolder() + u"/Loja202403.zip"_s; }
    QString setting() const {
        // Read from the file on every call, so it shows what the form stored. A missing key also
        // reads as "N", so a check for "N" proves a write only where another value stood before.
        return IniFile(settingsFilePath(gPastaSistema)).readString(u"BANCO", u"ENVIARCONT", u"N"_s);
    }
    std::unique_ptr<Tfrmenviarcont> form;
};

// A note as the authority answered it, and an event it registered.
QByteArray authorised(int cStat = 100) {
    return "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe/><protNFe><infProt><cStat>" +
           QByteArray::number(cStat) + "</cStat></infProt></protNFe></nfeProc>";
}
const QByteArray SignedOnly = "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe/></NFe>";
// An event carries its status under retEvento/infEvento, not under protNFe/infProt as a note does.
// The tests expect 135 to be packed and 573 to be left out.
QByteArray event(int cStat) {
    return "<procEventoNFe><evento/><retEvento><infEvento><cStat>" + QByteArray::number(cStat) +
           "</cStat></infEvento></retEvento></procEventoNFe>";
}

struct SslCase {
    const char* ssl;
    SmtpSink::Mode sink;
    bool startTls;
};
void PrintTo(const SslCase& c, std::ostream* out) { *out << c.ssl; }

class NFeExportSmtp : public NFeExportScreen, public ::testing::WithParamInterface<SslCase> {};

// Only what the authority authorised (or cancelled) and the events it
// registered go, in a new archive: an earlier one of the name is not added to.
TEST_P(NFeExportSmtp, MonthsXmlFilesGoInTheArchiveWhichIsMailedToTheAccountant) {
    file(u"nfe/202403/NFe/3524-nfe.xml"_s, authorised());
    // Extension in capitals and status 101: the note is still taken, and its entry keeps the
    // spelling of the file name.
    file(u"nfe/202403/NFe/3525-NFE.XML"_s, authorised(101));
    file(u"nfe/202403/NFe/3526-nfe.xml"_s, SignedOnly);
    file(u"nfe/202403/NFe/3527-nfe.xml"_s, authorised(539));
    file(u"nfe/202403/NFe/3528-nfe.xml"_s, "<nao fechado");
    file(u"nfe/202403/Evento/Cancelamento/3525-procEventoNFe.xml"_s, event(135));
    file(u"nfe/202403/Evento/Cancelamento/3529-procEventoNFe.xml"_s, event(573));
    // A folder whose name ends in .xml: it must not be mistaken for a file, nor is the note inside
    // it picked up.
    file(u"nfe/202403/NFe/x.xml/dentro.xml"_s, authorised());
    file(u"nfe/202403/NFe/leia.txt"_s);
    file(u"nfe/202404/NFe/outro-mes.xml"_s, authorised());
    const QString before = file(u"antiga.xml"_s, authorised());
    // Leaves an archive of the expected name holding antiga.xml. Were the export to append to it,
    // that name would turn up in the entry list checked below.
    addFilesToZip(archive(), {before});
    SinkOnThread sink(GetParam().sink);
    smtp(sink.port(), QString::fromLatin1(GetParam().ssl));
    const QString current = QDir::currentPath();

    open();
    form->smtpCaFile = sink.caFile();
    ScriptedDialogs answers{Answer::Ok, Answer::Ok};
    send();
    EXPECT_EQ(answers.texts(), (QStringList{u"O e-mail foi enviado com sucesso!"_s,
                                            u"Processo concluído!\r\nArquivo: "_s + archive()}));
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(QDir::currentPath(), current);

    // Entries are bare file names: the cancellation event comes from Evento/Cancelamento, yet no
    // folder is stored with it.
    EXPECT_EQ(zipEntryNames(archive()),
              (QStringList{u"3524-nfe.xml"_s, u"3525-NFE.XML"_s, u"3525-procEventoNFe.xml"_s}));
    EXPECT_EQ(readZipEntry(archive(), u"3525-NFE.XML"_s), authorised(101));
    const QList<QByteArray> messages = sink.messages();
    ASSERT_EQ(messages.size(), 1);
    const QByteArray& message = messages.first();
    EXPECT_TRUE(message.contains("From: Loja <loja@exemplo.com.br>\r\n")) << message.left(400).toStdString();
    EXPECT_TRUE(message.contains("Reply-To: <fiscal@loja.com.br>\r\n"));
    EXPECT_TRUE(message.contains("To: <contador@escritorio.com.br>") ||
                message.contains("To: contador@escritorio.com.br"));
    EXPECT_TRUE(message.contains("Subject: Arquivos XML\r\n"));
    EXPECT_EQ(bodyOf(message), u"Arquivos XML ref mês 03/2024"_s);
    EXPECT_EQ(attachmentNamesOf(message), QStringList{u"Loja202403.zip"_s});
    // Comparing two booleans checks both directions: the charset must appear for "S" and be absent
    // for the other letters.
    EXPECT_EQ(message.contains("charset=ISO-8859-1"), QByteArray(GetParam().ssl) == "S");
    EXPECT_EQ(sink.commands().contains(u"STARTTLS"_s), GetParam().startTls);
}

// The letter also serves as the test's name suffix, so it must be unique and alphanumeric. "A" and
// "N" share the plain sink and both expect no STARTTLS.
INSTANTIATE_TEST_SUITE_P(Ssl, NFeExportSmtp,
                         ::testing::Values(SslCase{"S", SmtpSink::Mode::ImplicitTls, false},
                                           SslCase{"T", SmtpSink::Mode::StartTls, true},
                                           SslCase{"A", SmtpSink::Mode::Plain, false},
                                           SslCase{"N", SmtpSink::Mode::Plain, false}),
                         [](const auto& info) { return std::string(info.param.ssl); });

TEST_F(NFeExportScreen, TheBoxFollowsTheSettingAndTheMailClientGetsTheArchive) {
    file(u"nfe/202403/NFe/3524-nfe.xml"_s, authorised());
    // Has to be stored before open(), since the box is already expected to show this value once
    // the form is up.
    IniFile(settingsFilePath(gPastaSistema)).writeString(u"BANCO", u"ENVIARCONT", u"W");
    open();
    EXPECT_TRUE(form->chkcliente->isChecked());
    {
        ScriptedDialogs answers{Answer::Ok, Answer::Ok};
        send();
        EXPECT_EQ(answers.texts(),
                  (QStringList{u"Caso o programa de email não tenha sido aberto, verifique no rodapé\r\ne clique no "
                               "botão para enviar."_s,
                               u"Processo concluído!\r\nArquivo: "_s + archive()}));
        EXPECT_EQ(answers.shown().at(0).icon, DialogIcon::Information);
    }
    EXPECT_EQ(setting(), u"W"_s);
    EXPECT_EQ(mailClientArguments(),
              (QStringList{u"--utf8"_s, u"--subject"_s, u"Arquivos NF-e"_s, u"--body"_s,
                           u"Arquivos XML da nota fiscal eletrônica a ser importado pelo seu sistema fiscal"_s,
                           u"--attach"_s, archive(), u"contador@escritorio.com.br"_s}));

    // Unticked, the company's "O" still sends through the mail client; the setting becomes "N".
    company(u"emp_lotes"_s, u"O"_s);
    // Drops the first run's record, so the check after the second run cannot pass on old
    // arguments.
    QFile::remove(bin.filePath(u"arguments"_s));
    open();
    // The stored "W" ticks the box again on opening, so it has to be cleared by hand for this run.
    form->chkcliente->setChecked(false);
    {
        ScriptedDialogs answers{Answer::Ok, Answer::Ok};
        send();
    }
    EXPECT_EQ(setting(), u"N"_s);
    EXPECT_TRUE(mailClientArguments().contains(archive()));
    open();
    EXPECT_FALSE(form->chkcliente->isChecked());
}

// Each failure says what went wrong, and none ends as "Processo concluído!".
TEST_F(NFeExportScreen, FailuresSayWhatWentWrongAndSendNothing) {
    const QString noServer = u"O e-mail não foi enviado!\r\nFalta o servidor de e-mail (SMTP) na configuração da "
                             "nota fiscal eletrônica.\r\nArquivo: "_s;
    const QString noAccountant =
        u"O e-mail não foi enviado!\r\nFalta o e-mail do departamento fiscal (contador) no cadastro da empresa."
        "\r\nArquivo: "_s;
    // The rows share one folder and their files pile up, so order matters: only the last row makes
    // an archive, and had it come earlier the rows expecting none would find it. In the fourth row
    // a valid March note exists, but the month is blank, so nothing is found.
    const struct {
        const char* month;
        const char* file;
        QByteArray content;
        QString message;  // the only one shown
        bool archived;
    } cases[] = {
        {"03/2024", nullptr, {}, u"Não existem arquivos a serem transmitidos!"_s, false},  // no month folder
        {"03/2024", "nfe/202403/NFe/leia.txt", "<xml/>", u"Não existem arquivos a serem transmitidos!"_s, false},
        {"03/2024", "nfe/202403/NFe/b.xml", SignedOnly, u"Não existem arquivos a serem transmitidos!"_s, false},
        {"  /    ", "nfe/202403/NFe/a.xml", authorised(), u"Não existem arquivos a serem transmitidos!"_s, false},
        {"03/2024", "nfe/202403/NFe/a.xml", authorised(), noServer + archive(), true},
    };
    for (const auto& c : cases) {
        if (c.file) file(QString::fromUtf8(c.file), c.content);
        open();
        ScriptedDialogs answers{Answer::Ok};
        send(QString::fromLatin1(c.month));
        EXPECT_EQ(answers.texts(), QStringList{c.message}) << c.month << " " << (c.file ? c.file : "");
        EXPECT_FALSE(form->isVisible());
        // In the last row the archive is made before the mailing fails; it stays on disk and the
        // message names its path.
        EXPECT_EQ(QFile::exists(archive()), c.archived);
    }
    // A server and no accountant's address; the port is held closed, so
    // nothing else on the machine answers there.
    const ClosedPort closed;
    smtp(closed.port(), u"N"_s);
    company(u"emp_hp"_s, QString());
    open();
    {
        ScriptedDialogs answers{Answer::Ok};
        send();
        EXPECT_EQ(answers.texts(), QStringList{noAccountant + archive()});
        EXPECT_EQ(answers.shown().at(0).icon, DialogIcon::Error);
    }
    // The server does not answer: its reason is told.
    company(u"emp_hp"_s, u"contador@escritorio.com.br"_s);
    open();
    {
        ScriptedDialogs answers{Answer::Ok};
        send();
        ASSERT_EQ(answers.texts().size(), 1);
        // The text in between depends on the connection error, so only the fixed start and end are
        // compared.
        EXPECT_TRUE(answers.texts().at(0).startsWith(u"O e-mail não foi enviado!\r\n"_s));
        EXPECT_TRUE(answers.texts().at(0).endsWith(u"\r\nArquivo: "_s + archive()));
    }

    mailClientRefuses();
    // With "O" the mail client is used although an SMTP server is configured, so its refusal is
    // what gets reported.
    company(u"emp_lotes"_s, u"O"_s);
    open();
    ScriptedDialogs answers{Answer::Ok};
    send();
    ASSERT_EQ(answers.shown().size(), 1u);
    EXPECT_EQ(answers.shown().at(0).icon, DialogIcon::Error);
    EXPECT_TRUE(answers.texts().at(0).contains(u"sem cliente de e-mail"_s)) << answers.texts().at(0).toStdString();
}

TEST_F(NFeExportScreen, LeavingACompanyWithoutNFeSettingsIsTold) {
    db->execute(u"insert into empresa (emp_empresa, emp_descricao) values (2, 'FILIAL')"_s);
    dmvend->tblempresa->refresh();
    open();
    form->dblempresa->setCurrentIndex(1);
    ScriptedDialogs answers{Answer::Ok};
    form->dblempresaExit();
    EXPECT_EQ(answers.texts(), QStringList{u"Falta configuração da nota fiscal eletrônica!"_s});
    EXPECT_EQ(answers.shown().at(0).title, u"Atenção"_s);
    EXPECT_EQ(answers.shown().at(0).icon, DialogIcon::Error);
    form->dblempresa->setCurrentIndex(0);
    form->dblempresaExit();
    // The first company has its settings, so leaving it shows nothing and the count stays at the
    // one dialog from before.
    EXPECT_EQ(answers.shown().size(), 1u);
    saveScreenshot(*form, u"tfrmenviarcont"_s);
}

}  // namespace
