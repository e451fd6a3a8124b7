/*
 * Sends the signed note of document 100 by e-mail and inspects what arrived at an SMTP server run
 * by the test on another thread. Each test sets the mail settings, calls emitir to build and sign
 * the note, then hands the service to NFeEmail and triggers the send. Scripted dialogs stand for
 * the operator and record the text shown, which is how success, a missing address and a failed
 * send are told apart. The last test follows the other route, where a message is prepared for the
 * machine's mail program.
 */
#include "nfe/screens/nfeemail.h"

#include "app/globals.h"
#include "nfe/screens/arquivonfe.h"
#include "nfe/screens/tests/nfefixture.h"
#include "nfe/transmission/notafiscal.h"
#include "nfe/transmission/notasfiscais.h"
#include "nfe/transmission/zedunfe.h"
#include "platform/mail/mailclient.h"
#include "platform/mail/mailmessage.h"
#include "platform/mail/tests/smtpsinkthread.h"
#include "platform/settings/protectedstore.h"
#include "platform/testing/givingup.h"
#include "platform/testing/scripteddialogs.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>

using namespace Qt::StringLiterals;

namespace {

class NFeEmailTeste : public NFeFixture {
protected:
    // The base goes first because it provides the settings database. The password is written in
    // the protected form made with gPastaSistema's store, not as plain text.
    void SetUp() override {
        NFeFixture::SetUp();
        sqlite->execute(
            u"update confnfe set cfg_smtp = '127.0.0.1', cfg_usuario = 'loja@exemplo.com.br', "
            "cfg_senha = :s"_s,
            {{u"s"_s, ProtectedStore(gPastaSistema).protect(u"s3nh@"_s)}});
    }
    // Builds and signs the note of document 100, as an emission leaves it.
    void emitir() {
        // Replaces the service of an earlier call, so a test that emits twice must not go on using
        // an NFeEmail made from the first one.
        emissao = servico();
        emissao->Montar(pedido()).Assinar();
    }
    std::unique_ptr<NFeEmissao> emissao;
};

TEST_F(NFeEmailTeste, SmtpSendsXmlAndDanfeWithTheSubjectBodyAndReadReceipt) {
    struct Caso {
        const char* ssl;
        SmtpSink::Mode modo;
    } casos[] = {{"S", SmtpSink::Mode::ImplicitTls}, {"T", SmtpSink::Mode::StartTls}, {"N", SmtpSink::Mode::Plain}};
    for (const Caso& c : casos) {
        // A new sink is started for each kind of connection, so its port has to be written to the
        // settings again, before the note and the mail object are made.
        SinkOnThread sink(c.modo);
        configuracao(u"cfg_ssl"_s, QString::fromLatin1(c.ssl));
        configuracao(u"cfg_porta"_s, QString::number(sink.port()));
        emitir();
        NFeEmail email(*emissao);
        // The sink's certificate is vouched for by its own authority file; without it the two TLS
        // cases could not verify the server.
        email.REZoRodo1.Conta.caFile = sink.caFile();
        QStringList estados;
        email.OnStatus = [&](const QString& s) { estados << s; };
        ScriptedDialogs respostas{Answer::Ok};
        email.EnviaEmailSmtp();
        EXPECT_EQ(respostas.texts(), QStringList{u"O e-mail foi enviado com sucesso!"_s}) << c.ssl;
        EXPECT_EQ(estados, QStringList{u"Enviando e-mail..."_s}) << c.ssl;
        const QList<QByteArray> mensagens = sink.messages();
        ASSERT_EQ(mensagens.size(), 1) << c.ssl;
        const QByteArray& recebida = mensagens.front();
        const QString chave = emissao->ZEDuNFe1().NotasFiscais()[0].NumID();
        EXPECT_TRUE(recebida.contains("To: ana@example.com"));
        EXPECT_TRUE(recebida.contains("Disposition-Notification-To: <loja@exemplo.com.br>"));
        EXPECT_TRUE(recebida.contains((chave + u"-nfe.xml"_s).toLatin1()));
        EXPECT_TRUE(recebida.contains((chave + u"-nfe.pdf"_s).toLatin1()));
        // Only the first 60 Base64 characters, 45 bytes of text, are compared: mail bodies break
        // Base64 into lines, so the whole encoding would not be found in one piece.
        EXPECT_TRUE(
            recebida.contains(NFeEmail::CorpoSmtp(u"LOJA TESTE"_s).join(u"\r\n"_s).toUtf8().toBase64().left(60)));
    }
    // The subject is checked on the function, since its accented letter travels encoded in a mail
    // header and a plain search of the message would miss it.
    EXPECT_EQ(NFeEmail::Assunto(u"LOJA TESTE"_s), u"LOJA TESTE (Envio automático NF-e)"_s);
}

TEST_F(NFeEmailTeste, SmtpGoesToTheSupplierUnlessASaleAndNeedsAnAddress) {
    // With the operation's type no longer a sale, the recipient is looked up among the suppliers
    // and the customer's address is passed over.
    db->execute("update cfo set cfo_tipo = 'D'");
    db->execute(
        "insert into fornecedor (for_codigo, for_nome, email) values (10, 'FORNECEDOR', 'compras@example.com')");
    SinkOnThread sink(SmtpSink::Mode::Plain);
    configuracao(u"cfg_ssl"_s, u"N"_s);
    configuracao(u"cfg_porta"_s, QString::number(sink.port()));
    emitir();
    {
        // The inner scope ends this object before emitir replaces the service it was given.
        NFeEmail email(*emissao);
        ScriptedDialogs respostas{Answer::Ok};
        email.EnviaEmailSmtp();
        ASSERT_EQ(sink.messages().size(), 1);
        EXPECT_TRUE(sink.messages().front().contains("To: compras@example.com"));
        EXPECT_EQ(email.MensagemMapi(gPastaSistema).to, QStringList{u"compras@example.com"_s});
    }
    // A blank supplier address does not fall back to the customer's: the operator is warned and
    // nothing leaves.
    db->execute("update fornecedor set email = ''");
    emitir();
    NFeEmail email(*emissao);
    ScriptedDialogs respostas{Answer::Ok};
    email.EnviaEmailSmtp();
    EXPECT_EQ(respostas.texts(), QStringList{u"O e-mail não foi enviado, falta endereço do destinatário!"_s});
    // The sink still holds the first message, so a count of 1 means the second attempt added none.
    EXPECT_EQ(sink.messages().size(), 1);
}

// A server that takes the connection and never answers: the screen goes on
// drawing behind the working window, the operator gives up and is told.
TEST_F(NFeEmailTeste, ASendThatHangsCanBeGivenUp) {
    QTcpServer mudo;
    // Port 0 lets the system pick a free one. The listening socket is enough for the client to
    // connect, but no greeting follows, so the send waits until it is given up.
    ASSERT_TRUE(mudo.listen(QHostAddress::LocalHost, 0));
    configuracao(u"cfg_ssl"_s, u"N"_s);
    configuracao(u"cfg_porta"_s, QString::number(mudo.serverPort()));
    emitir();
    NFeEmail email(*emissao);
    GivingUp operador(20);
    ScriptedDialogs respostas{Answer::Ok};
    email.EnviaEmailSmtp();
    EXPECT_GE(operador.seen(), 20);
    EXPECT_EQ(respostas.texts(), QStringList{u"O e-mail NÃO foi enviado!"_s});
}

TEST_F(NFeEmailTeste, BlankServerSendsNothing) {
    // A server name made of blanks counts as none. The send returns before OnStatus is called, and
    // no dialog answer is scripted because none should be asked for.
    configuracao(u"cfg_smtp"_s, u"   "_s);
    emitir();
    NFeEmail email(*emissao);
    bool status = false;
    email.OnStatus = [&](const QString&) { status = true; };
    email.EnviaEmailSmtp();
    EXPECT_FALSE(status);
}

TEST_F(NFeEmailTeste, MailProgramAttachesTheContingencyNotesXmlAndItsPdf) {
    emitir();
    const QString chave = emissao->ZEDuNFe1().NotasFiscais()[0].NumID();
    // A contingency note's row keeps the key with "NFe" in front, unlike an authorised one, and
    // the paths of both attachments have to be found from that.
    db->execute("insert into nfe (emp_codigo, orc_numero, nfe_arquivo, nfe_status) values (1, 100, :a, 'C')",
                {{"a", u"NFe"_s + chave}});
    // The XML belongs in the month's folder, worked out from the key, while the PDF is looked for
    // in the pdf folder below the directory passed to MensagemMapi.
    const QString pastaNota = pasta.filePath(u"nfe/"_s + MesDaNota(chave, {}) + u"/NFe/"_s);
    QDir().mkpath(pastaNota);
    QDir().mkpath(pasta.filePath(u"programa/pdf"_s));
    for (const QString& arquivo :
         {pastaNota + chave + u"-nfe.xml"_s, pasta.filePath(u"programa/pdf/NFe"_s) + chave + u"-nfe.pdf"_s}) {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One byte will do: the files need to exist, their content is not examined.
        f.write("x");
    }
    NFeEmail email(*emissao);
    const MailMessage mensagem = email.MensagemMapi(pasta.filePath(u"programa"_s));
    EXPECT_EQ(mensagem.to, QStringList{u"ana@example.com"_s});
    EXPECT_EQ(mensagem.subject, u"LOJA TESTE (Envio automático NF-e)"_s);
    EXPECT_EQ(mensagem.body, NFeEmail::CorpoMapi(u"LOJA TESTE"_s).join(u"\r\n"_s));
    EXPECT_EQ(NFeEmail::CorpoMapi(u"X"_s).at(4), u"Nota Fiscal Eletrônica."_s);
    EXPECT_EQ(NFeEmail::CorpoMapi(u"X"_s).size(), 12);
    // The attachments are checked on the command built for the mail program, so both the message
    // and its translation into arguments are covered.
    const QStringList comando = mailClientCommand(mensagem);
    EXPECT_TRUE(comando.join(u' ').contains(pastaNota + chave + u"-nfe.xml"_s)) << comando.join(u' ').toStdString();
    EXPECT_TRUE(comando.join(u' ').contains(chave + u"-nfe.pdf"_s));
}

}  // namespace
