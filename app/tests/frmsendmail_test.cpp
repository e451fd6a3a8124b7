/*
 * Sends a two-page report by mail through the real dialog and checks what arrives at an SMTP
 * server running on another thread. The fixture prepares the company's row in Firebird and an
 * account table in SQLite; configure() adds an account, and send() scripts the dialog and runs it
 * to its end. parse() then splits the received message into headers, body and attachments. Tests
 * compare what the operator was told, what the server received and what was left in a private
 * temporary folder. The last two tests check attachment names and account settings directly, with
 * no dialog.
 */
#include "app/frmsendmail.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "app/sendmailfiles.h"
#include "app/sendmailmessage.h"
#include "app/testing/datamodulefixture.h"
#include "platform/db/dataset.h"
#include "platform/db/sqlconnection.h"
#include "platform/mail/mailmessage.h"
#include "platform/mail/smtpclient.h"
#include "platform/mail/tests/smtpsink.h"
#include "platform/report/pagemodel.h"
#include "platform/report/reportpreview.h"
#include "platform/settings/protectedstore.h"
#include "platform/testing/givingup.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"
#include "platform/ui/errorlog.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The sink serves on a thread of its own: the form's send blocks this one.
class SinkOnThread {
public:
    SinkOnThread(const QString& user = {}, const QString& password = {}) {
        thread_.start();
        context_.moveToThread(&thread_);
        // A call queued to context_ runs on the thread that context_ was moved to, so the sink is
        // created there and its socket events are served there. Blocking until it is done means
        // sink_ is set, and the captured references are still valid, when the constructor returns.
        QMetaObject::invokeMethod(
            &context_, [&] { sink_ = new SmtpSink(SmtpSink::Mode::Plain, user, password); },
            Qt::BlockingQueuedConnection);
    }
    // The sink is deleted on its own thread, which needs that thread's event loop still running;
    // quit() therefore comes after. wait() is needed because destroying a QThread that still runs
    // ends the program.
    ~SinkOnThread() {
        QMetaObject::invokeMethod(
            &context_, [this] { delete sink_; }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }
    int port() const { return sink_->serverPort(); }
    // The list is copied on the sink's thread, so it is not read while a message is being added.
    // The caller waits for the copy.
    QList<QByteArray> messages() const {
        QList<QByteArray> copy;
        QMetaObject::invokeMethod(
            &context_, [&] { copy = sink_->messages; }, Qt::BlockingQueuedConnection);
        return copy;
    }

private:
    QThread thread_;
    // Mutable because messages() is const, while invokeMethod needs a non-const object.
    mutable QObject context_;
    SmtpSink* sink_ = nullptr;
};

// A received message's attachments by name, and its text part.
struct Received {
    // A QMap keeps its names sorted, so keys() gives "Pedido 000012.pdf" before "Pedido
    // 000012.xlsx" whatever order the parts came in. Two parts of the same name would leave only
    // the later one.
    QMap<QString, QByteArray> attachments;
    QString body;
    // Returns the rest of the first line that starts with the name and a colon, up to the carriage
    // return, or an empty string when there is none. A value folded onto further lines is cut at
    // the first.
    QString header(const QString& name) const {
        const auto m =
            QRegularExpression(u"^"_s + name + u": ([^\r]*)"_s, QRegularExpression::MultilineOption).match(raw);
        return m.captured(1);
    }
    QString raw;
};

Received parse(const QByteArray& message) {
    Received r;
    // Latin-1 maps each byte to one character, so nothing is lost before the parts are decoded by
    // their own rules.
    r.raw = QString::fromLatin1(message);
    // Accepts both spellings of a file name: in quotes (first capture), or percent-encoded UTF-8
    // (second), as in filename*=UTF-8''Rela%C3%A7%C3%A3o.pdf for "Relação.pdf". The third capture
    // is the base64 block; it stops at the next boundary line because a hyphen is not in its
    // character set.
    static const QRegularExpression part(
        uR"re(Content-Disposition: attachment; filename(?:="([^"]+)"|\*=UTF-8''(\S+))\r\n\r\n([A-Za-z0-9+/=\r\n]+))re"_s);
    for (auto it = part.globalMatch(r.raw); it.hasNext();) {
        const auto m = it.next();
        const QString name = m.captured(1).isEmpty()
                                 ? QString::fromUtf8(QByteArray::fromPercentEncoding(m.captured(2).toLatin1()))
                                 : m.captured(1);
        // The captured block still has its line breaks, which fromBase64 skips by default.
        r.attachments.insert(name, QByteArray::fromBase64(m.captured(3).toLatin1()));
    }
    static const QRegularExpression text(
        uR"re(Content-Type: text/plain; charset=([^\r]+)\r\nContent-Transfer-Encoding: base64\r\n\r\n([A-Za-z0-9+/=\r\n]+))re"_s);
    const auto m = text.match(r.raw);
    const QByteArray bytes = QByteArray::fromBase64(m.captured(2).toLatin1());
    // The body is decoded by the charset the part declares, with Latin-1 for anything but UTF-8.
    // With no text part the body is empty.
    r.body = m.captured(1) == u"UTF-8"_s ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
    return r;
}

PageModel twoPageListing() {
    PageModel model;
    model.title = u"Pedido"_s;
    for (int p = 0; p < 2; ++p) {
        Page page;
        page.size = {210, 297};
        PageItem item;
        item.rect = {10, 10, 80, 5};
        item.text = u"Linha da página %1"_s.arg(p + 1);
        item.value = item.text;
        page.items.push_back(item);
        model.pages.push_back(page);
    }
    return model;
}

// The program's data module over a fresh database, the NF-e settings file
// with company 1's mail account, and a private temporary folder.
class ReportMailTest : public DataModuleFixture {
protected:
    QTemporaryDir temp;  // the system's temporary folder while a send runs

    void SetUp() override {
        // The blanks around emp_hp are deliberate: the sales report test expects the address
        // without them. emp_lotes 'N' sends by SMTP here, while the mail client test sets 'O'.
        db->execute(
            "update empresa set emp_email = 'loja@exemplo.com.br', emp_fantasia = 'Loja Exemplo', "
            "emp_telefone = '(11) 5555-0101', emp_hp = '  fiscal@exemplo.com.br ', emp_lotes = 'N' "
            "where emp_empresa = 1");
        db->execute("update cliente set cli_email = 'cliente@exemplo.com.br' where cli_codigo = 1");
        const QString sqlite = QDir(database.folder()).filePath(u"confnfe.sq3"_s);
        {
            // The inner block closes this connection before the data module is started on the same
            // file.
            auto settings = SqlConnection::sqlite(sqlite);
            settings->open();
            settings->execute(
                "create table confnfe (EMP_CODIGO integer, CFG_SMTP varchar(60), CFG_PORTA varchar(6), "
                "CFG_USUARIO varchar(60), CFG_SENHA varchar(200), CFG_SSL varchar(1))");
        }
        startDataModule(u"SQLITE="_s + sqlite + u'\n');
    }

    ReportMailPresets presets{.subject = u"Pedido 000012"_s,
                              .text = u"Segue o pedido."_s,
                              .message = u"Em anexo seu pedido conforme combinado"_s,
                              .greeting = u"Prezado Sr(a) JOÃO"_s};

    // The values follow the column order of the create table above. The password is stored as
    // given, so a test that logs in must protect it first. Each call adds a row; a test that
    // changes company 1's account deletes the old row before calling again.
    void configure(int company, int port, const QString& user, const QString& password, const QString& ssl,
                   const QString& host = u"127.0.0.1"_s) {
        module->zsqlite->execute(
            "insert into confnfe values (:e, :h, :p, :u, :s, :m)",
            {{"e", company}, {"h", host}, {"p", QString::number(port)}, {"u", user}, {"s", password}, {"m", ssl}});
    }

    // Runs the send with a step that works the dialog; the rest of the dialog
    // as it opened.
    void send(std::function<void(Tfrmsendmail&)> work = {}) {
        ScriptedModals modals{modalStep<Tfrmsendmail>([&](Tfrmsendmail& f) {
            if (work) work(f);
            // A step may end the dialog itself with Enter or Escape; the button is then left
            // alone, so the mail is neither sent twice nor sent after a cancel.
            if (f.isShowingModal()) f.BitBtnEnviar->click();
        })};
        // Qt takes its temporary folder from TMPDIR on Unix. The optional tells a variable that
        // was not set from an empty one, so the guard below can put back either state, even if the
        // send throws.
        const std::optional<QByteArray> systemTemp =
            qEnvironmentVariableIsSet("TMPDIR") ? std::optional(qgetenv("TMPDIR")) : std::nullopt;
        qputenv("TMPDIR", temp.path().toLocal8Bit());
        const auto restore = qScopeGuard([&] { systemTemp ? qputenv("TMPDIR", *systemTemp) : qunsetenv("TMPDIR"); });
        Tfrmsendmail::EnviaRelatorio(twoPageListing(), presets);
    }

    QStringList leftInTemp() const { return QDir(temp.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries); }
};

}  // namespace

TEST_F(ReportMailTest, SmtpSendCarriesTheChosenFilesAndRemovesThem) {
    SinkOnThread sink(u"loja@exemplo.com.br"_s, u"s3nh@"_s);
    // The table gets the protected form while the sink expects the plain password, so the login
    // succeeds only if the program recovers it on the way.
    const QString stored = ProtectedStore(gPastaSistema).protect(u"s3nh@"_s);
    configure(1, sink.port(), u"loja@exemplo.com.br"_s, stored, u"A"_s);
    // Each option says what it attaches.
    struct Case {
        // A pointer to member, not to a button, because each send opens a new dialog with buttons
        // of its own.
        QRadioButton* Tfrmsendmail::*option;
        QString label;
        QStringList files;
    };
    const Case cases[] = {
        {&Tfrmsendmail::RadioButtonHTM, u"Ambos (Excel + PDF)"_s, {u"Pedido 000012.pdf"_s, u"Pedido 000012.xlsx"_s}},
        {&Tfrmsendmail::RadioButtonPDF, u"Documento PDF"_s, {u"Pedido 000012.pdf"_s}},
        {&Tfrmsendmail::RadioButtonxls, u"Planilha Excel (XLSX)"_s, {u"Pedido 000012.xlsx"_s}},
    };
    for (const Case& c : cases) {
        ScriptedDialogs answers{Answer::Ok};
        send([&](Tfrmsendmail& f) {
            QRadioButton* option = f.*c.option;
            EXPECT_EQ(option->text(), c.label);
            // A radio button reacts only on its indicator and label, so the click goes 8 pixels
            // from the left edge and not to the middle, which may lie beyond a short label.
            QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2));
            EXPECT_TRUE(option->isChecked()) << c.label.toStdString();
        });
        EXPECT_EQ(answers.texts(), QStringList{u"O e-mail foi enviado com sucesso!"_s});
        // The sink keeps the messages of all the cases, so the latest is the one just sent.
        const Received mail = parse(sink.messages().last());
        EXPECT_EQ(mail.attachments.keys(), c.files);
        // Checks the content by its first bytes, not only by name: a PDF starts with %PDF-, and an
        // XLSX file is a ZIP archive, which starts with PK.
        for (const QString& name : c.files)
            EXPECT_TRUE(mail.attachments[name].startsWith(name.endsWith(u".pdf"_s) ? "%PDF-" : "PK\x03\x04"))
                << name.toStdString();
        EXPECT_EQ(leftInTemp(), QStringList());
    }
    const Received mail = parse(sink.messages().last());
    EXPECT_EQ(mail.header(u"To"_s), u"cliente@exemplo.com.br"_s);
    EXPECT_EQ(mail.header(u"Subject"_s), u"Pedido 000012"_s);
    EXPECT_TRUE(mail.header(u"From"_s).endsWith(u"<loja@exemplo.com.br>"_s));
    // The preset text, message and greeting come in that order, followed by a signature from the
    // company's name and telephone. Lines that look empty hold one space, so the comparison is
    // exact to the blank.
    EXPECT_EQ(mail.body.split(u"\r\n"_s),
              (QStringList{u" "_s, u" "_s, u"Segue o pedido."_s, u" "_s, u"Em anexo seu pedido conforme combinado"_s,
                           u"Prezado Sr(a) JOÃO"_s, u" "_s, u" "_s, u"Sds, Loja Exemplo"_s, u"     (11) 5555-0101"_s}));
    EXPECT_EQ(EmpresaOrcamento, 1);  // 0 meant company 1, and stays 1
}

// Another screen's mail left its presets behind: this one carries only its own.
TEST_F(ReportMailTest, AMailCarriesOnlyItsSendersPresets) {
    SinkOnThread sink;
    configure(1, sink.port(), {}, {}, u"N"_s);
    ScriptedDialogs answers{Answer::Ok, Answer::Ok};
    send();
    // Fields not named here go back to empty, which is why the dialog must open with no subject
    // although the first send had one.
    presets = {.text = u"Em anexo boleto com vencimento em 10/01/2027"_s};
    send([](Tfrmsendmail& f) { EXPECT_EQ(f.EditAssunto->text(), QString()); });
    const QString body = parse(sink.messages().last()).body;
    EXPECT_TRUE(body.contains(u"Em anexo boleto com vencimento em 10/01/2027"_s)) << body.toStdString();
    for (const QString& left : {u"JOÃO"_s, u"Em anexo seu pedido"_s, u"Segue o pedido."_s})
        EXPECT_FALSE(body.contains(left)) << body.toStdString();
}

// A send that fails is told in Portuguese, the mail library's own words
// written to the error log.
TEST_F(ReportMailTest, AFailedSendIsToldInPortugueseAndLoggedInFull) {
    SinkOnThread sink(u"loja@exemplo.com.br"_s, u"s3nh@"_s);
    // The system picks a free port, and the listener is gone at the end of the block, so a
    // connection to that port is refused.
    int closedPort = 0;
    {
        QTcpServer closed;
        ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
        closedPort = closed.serverPort();
    }
    struct Case {
        const char* name;
        QString host, password;
        int port;
        QString told, logged;
    };
    // Each case spoils one thing and leaves the rest of the account in order: the password, the
    // port or the host name. The ending .invalid is reserved and never resolves.
    const Case cases[] = {
        {"refused login", u"127.0.0.1"_s, u"errada"_s, sink.port(),
         u"O servidor de e-mail 127.0.0.1 recusou o usuário e a senha."_s, u"Login denied"_s},
        {"refused connection", u"127.0.0.1"_s, u"s3nh@"_s, closedPort,
         u"O servidor de e-mail 127.0.0.1 recusou a conexão na porta %1: confira a porta e a segurança."_s.arg(
             closedPort),
         u"Couldn't connect to server"_s},
        {"unknown server", u"smtp.nao-existe.invalid"_s, u"s3nh@"_s, 25,
         u"O servidor de e-mail smtp.nao-existe.invalid não foi encontrado: confira o endereço do servidor SMTP."_s,
         u"resolve host"_s},
    };
    QTemporaryDir logs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the row of the case before would stay beside the new one for the same
        // company.
        module->zsqlite->execute("delete from confnfe");
        configure(1, c.port, u"loja@exemplo.com.br"_s, ProtectedStore(gPastaSistema).protect(c.password), u"A"_s,
                  c.host);
        module->tblconfnfe->close();  // read again, as the settings screen leaves it
        const QString log = logs.filePath(u"LogMenu.log"_s);
        // Each case starts with no log, so the words looked for cannot come from an earlier
        // failure.
        QFile::remove(log);
        ErrorLogRedirect redirect(log);
        ScriptedDialogs answers{Answer::Ok};
        send();
        EXPECT_EQ(answers.texts(), QStringList{u"O e-mail não foi enviado!\n"_s + c.told});
        QFile written(log);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QString logged = QString::fromUtf8(written.readAll());
        EXPECT_TRUE(logged.contains(c.logged)) << logged.toStdString();
        EXPECT_TRUE(sink.messages().isEmpty());
    }
}

TEST_F(ReportMailTest, AMissingSenderIsToldByWhereToFillItIn) {
    SinkOnThread sink;
    configure(1, sink.port(), {}, {}, u"N"_s);
    db->execute("update empresa set emp_email = null where emp_empresa = 1");
    // The row was changed through another path, so the module's open dataset must be read again to
    // see the missing address.
    module->tblempresa->refresh();
    ScriptedDialogs answers{Answer::Ok};
    send();
    EXPECT_EQ(answers.texts(),
              QStringList{u"O e-mail não foi enviado!\nFalta o e-mail da empresa: informe-o em Cadastros > Empresas."_s});
    EXPECT_TRUE(sink.messages().isEmpty());
    EXPECT_EQ(leftInTemp(), QStringList());
}

// A server that takes the connection and never answers: the program keeps
// turning while it waits, the operator gives up, and is told.
TEST_F(ReportMailTest, ASendThatHangsShowsItIsWorkingAndCanBeGivenUp) {
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    configure(1, silent.serverPort(), {}, {}, u"N"_s);
    GivingUp person(20);
    ScriptedDialogs answers{Answer::Ok};
    send();
    // Reaching the 20 given above shows that events were still handled while the server kept
    // silent.
    EXPECT_GE(person.seen(), 20);
    EXPECT_EQ(person.text(), u"Enviando e-mail para 127.0.0.1..."_s);
    EXPECT_EQ(answers.texts(), QStringList{u"O e-mail não foi enviado!\nEnvio cancelado."_s});
    EXPECT_EQ(leftInTemp(), QStringList());
}

TEST_F(ReportMailTest, NothingIsWrittenOrSentWithoutAnAccountOrWhenCancelled) {
    SinkOnThread sink;
    configure(1, sink.port(), {}, {}, u"N"_s, u"  "_s);  // company 1 has no SMTP host
    {
        ScriptedDialogs answers{Answer::Ok};
        // Company 7 has no row in confnfe at all, while company 1 has one whose host is only
        // blanks. The two give different messages, so both are tried.
        EmpresaOrcamento = 7;
        send();
        EXPECT_EQ(answers.texts(), QStringList{u"Falta configuração da nota fiscal eletrônica!"_s});
    }
    {
        ScriptedDialogs answers{Answer::Ok};
        EmpresaOrcamento = 1;
        send();  // an empty host: told, and where to set it
        EXPECT_EQ(answers.texts(),
                  QStringList{u"O e-mail não foi enviado!\nNenhuma conta de e-mail está configurada para a "
                              "empresa 1: informe o servidor SMTP, a porta, o usuário e a senha em Utilitários > "
                              "Configuração da Nota Fiscal Eletrônica."_s});
    }
    {
        ScriptedDialogs silent;
        send([](Tfrmsendmail& f) {
            QTest::keyClick(f.EditAssunto, Qt::Key_Escape);
            EXPECT_EQ(f.modalResult(), mrCancel);
        });
    }
    EXPECT_TRUE(sink.messages().isEmpty());
    EXPECT_EQ(leftInTemp(), QStringList());
}

TEST_F(ReportMailTest, DialogOpensWithThePresetsAndKeepsWhatTheOperatorTyped) {
    SinkOnThread sink;
    configure(1, sink.port(), {}, {}, u"N"_s);
    // With this set to S the dialog opens with the spreadsheet chosen, so the mail below carries
    // the XLSX file alone.
    AnexoPlanilha = u"S"_s;
    ScriptedDialogs answers{Answer::Ok};
    send([](Tfrmsendmail& f) {
        EXPECT_EQ(f.windowTitle(), u"Enviar relatório via E-mail"_s);
        EXPECT_EQ(f.EditDestinatarios->text(), u"cliente@exemplo.com.br"_s);
        EXPECT_EQ(f.EditAssunto->text(), u"Pedido 000012"_s);
        EXPECT_TRUE(f.RadioButtonxls->isChecked());
        EXPECT_TRUE(f.RadioButtonPDF->isEnabled() && f.RadioButtonxls->isEnabled() && f.RadioButtonHTM->isEnabled());
        f.EditDestinatarios->setText(u"ana@exemplo.com.br; beto@exemplo.com.br"_s);
        // Moving the focus and showing the dialog again are the moments when a refill from the
        // client's record would overwrite the typed addresses.
        f.BitBtnEnviar->setFocus();
        f.EditDestinatarios->setFocus();
        f.hide();
        f.show();
        EXPECT_EQ(f.EditDestinatarios->text(), u"ana@exemplo.com.br; beto@exemplo.com.br"_s);
        QTest::keyClick(f.EditAssunto, Qt::Key_Return);  // Enter sends
        EXPECT_EQ(f.modalResult(), mrOk);
    });
    // value(0) gives an empty message when nothing arrived, so the checks below fail without
    // reading past the list.
    const Received mail = parse(sink.messages().value(0));
    // The operator separates addresses with a semicolon; the header must list them with a comma.
    EXPECT_EQ(mail.header(u"To"_s), u"ana@exemplo.com.br, beto@exemplo.com.br"_s);
    EXPECT_EQ(mail.attachments.keys(), QStringList{u"Pedido 000012.xlsx"_s});
}

TEST_F(ReportMailTest, SalesReportSentFromItsPreviewGoesToTheFiscalDepartment) {
    SinkOnThread sink;
    configure(1, sink.port(), {}, {}, u"N"_s);
    // This origin replaces the presets: with none passed, the address comes from emp_hp, trimmed,
    // and the subject becomes "Relação das Vendas", which also names the file.
    OrigemChamada = u"RELVEN"_s;
    ReportPreview preview(twoPageListing());
    preview.setSendHandler([](const PageModel& pages) { Tfrmsendmail::EnviaRelatorio(pages); });
    ScriptedDialogs answers{Answer::Ok};
    // The dialog opens inside the click on the preview's send button, so the two steps are nested
    // and listed in the order the windows open.
    ScriptedModals modals{modalStep<ReportPreview>([](ReportPreview& p) { p.sendButton()->click(); }),
                          modalStep<Tfrmsendmail>([](Tfrmsendmail& f) {
                              EXPECT_EQ(f.EditDestinatarios->text(), u"fiscal@exemplo.com.br"_s);
                              EXPECT_EQ(f.EditAssunto->text(), u"Relação das Vendas"_s);
                              f.BitBtnEnviar->click();
                          })};
    preview.showModal();
    EXPECT_EQ(AssuntoEmail, u"Relação das Vendas"_s);
    const Received mail = parse(sink.messages().value(0));
    EXPECT_EQ(mail.attachments.keys(), QStringList{u"Relação das Vendas.pdf"_s});
}

TEST_F(ReportMailTest, MailClientRouteHandsOverFilesThatStillExist) {
    // Stands in for the desktop's mail client: records its arguments and
    // which attachments it could read.
    QTemporaryDir bin;
    const QString log = bin.filePath(u"args.txt"_s);
    QFile script(bin.filePath(u"xdg-email"_s));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // Writes each argument on a line of its own, followed by "readable" when it names an existing
    // file. The test is made while the script runs, so it shows that the attachments were still
    // there when handed over.
    script.write(
        ("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; [ -f \"$a\" ] && echo readable; done > '" + log + "'\nexit 0\n")
            .toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // The folder goes in front of the old PATH, so the script is found before any installed
    // xdg-email.
    qputenv("PATH", bin.path().toLocal8Bit() + ":" + path);

    db->execute("update empresa set emp_lotes = 'O'");
    module->tblempresa->refresh();
    configure(1, 25, {}, {}, u"N"_s);
    ScriptedDialogs none;
    send([](Tfrmsendmail& f) { f.RadioButtonHTM->setChecked(true); });
    qputenv("PATH", path);

    QFile recorded(log);
    ASSERT_TRUE(recorded.open(QIODevice::ReadOnly));
    const QStringList args = QString::fromUtf8(recorded.readAll()).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(args.contains(u"Pedido 000012"_s));
    EXPECT_TRUE(args.contains(u"Segue o pedido."_s));
    EXPECT_EQ(args.last(), u"cliente@exemplo.com.br"_s);
    // One for the PDF and one for the XLSX, as both were chosen; the subject, text and address
    // name no file.
    EXPECT_EQ(args.count(u"readable"_s), 2);
    for (const QString& arg : args)
        if (arg.endsWith(u".pdf"_s) || arg.endsWith(u".xlsx"_s))
            EXPECT_TRUE(arg.startsWith(temp.path() + u'/')) << arg.toStdString();
}

TEST(ReportMailFiles, NamesCannotLeaveTheFolder) {
    // Slashes, backslashes and line breaks become underscores and a double dot is not kept, so
    // "../x" gives "._x.pdf". The single dot in "Nota 1.5" stays, and an empty subject leaves just
    // the extension.
    const std::pair<const char*, const char*> cases[] = {
        {"../x", "._x.pdf"},
        {"a/b", "a_b.pdf"},
        {"a\\b", "a_b.pdf"},
        {"", ".pdf"},
        {"..", ".pdf"},
        {"Nota 1.5", "Nota 1.5.pdf"},
        {"Relação das Vendas", "Relação das Vendas.pdf"},
        {"Pedido\n12", "Pedido_12.pdf"},
    };
    for (const auto& [subject, name] : cases)
        EXPECT_EQ(reportAttachmentName(QString::fromUtf8(subject), u".pdf"_s), QString::fromUtf8(name)) << subject;
    // A subject of 300 letters is cut so that the whole name has 125 characters: 120 beside the
    // five of ".xlsx".
    EXPECT_EQ(reportAttachmentName(QString(300, u'x'), u".xlsx"_s).size(), 125);
}

TEST(ReportMailAccount, SecurityModesOfTheConfiguration) {
    struct Case {
        const char* ssl;
        const char* port;
        SmtpSecurity security;
        bool login;
        int expectedPort;
    };
    // S means TLS from the start, T means STARTTLS, A a login without encryption, and N or empty
    // neither. With T, the ports 465 and 25 both turn into 587, while another port such as 2525 is
    // kept once its blanks are trimmed. The other modes keep the port as written.
    const Case cases[] = {
        {"S", "465", SmtpSecurity::ImplicitTls, true, 465}, {"T", "465", SmtpSecurity::StartTls, true, 587},
        {"T", "25", SmtpSecurity::StartTls, true, 587},     {"T", " 2525 ", SmtpSecurity::StartTls, true, 2525},
        {"A", "25", SmtpSecurity::None, true, 25},          {"N", "25", SmtpSecurity::None, false, 25},
        {"", "465", SmtpSecurity::None, false, 465},
    };
    for (const Case& c : cases) {
        const SmtpAccount account = reportMailAccount(
            {u" smtp.exemplo.com.br "_s, QString::fromLatin1(c.port), u"u"_s, u"p"_s, QString::fromLatin1(c.ssl)});
        EXPECT_EQ(account.security, c.security) << c.ssl << c.port;
        EXPECT_EQ(account.authenticate, c.login) << c.ssl << c.port;
        EXPECT_EQ(account.port, c.expectedPort) << c.ssl << c.port;
        EXPECT_EQ(account.host, u"smtp.exemplo.com.br"_s);
        EXPECT_TRUE(account.caFile.isEmpty());  // the system's trusted roots
    }
    // A port must be a number from 1 to 65535: empty text, letters, 0 and 70000 all throw instead
    // of falling back to a default.
    for (const char* bad : {"", "abc", "0", "70000"})
        EXPECT_THROW(reportMailAccount({u"h"_s, QString::fromLatin1(bad), {}, {}, u"S"_s}), std::invalid_argument);
}
