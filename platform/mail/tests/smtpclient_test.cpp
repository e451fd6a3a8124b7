/*
 * Sends real messages to a local SMTP sink and checks what arrives, then checks failures,
 * cancelling and the MIME text itself. The sink lives on the test's thread and needs its event
 * loop, so sendServing moves the blocking send to another thread and processes events until it
 * ends. Servers that merely stay silent need no event loop, because the system completes the
 * connection for them. The MailMessage tests at the end use no network and look only at
 * mimeMessage's output.
 */
#include "platform/mail/smtpclient.h"

#include "platform/mail/mailmessage.h"
#include "platform/mail/tests/smtpsink.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTimeZone>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <future>
#include <stop_token>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// curl blocks, so it runs on a thread while this one serves the sink.
void sendServing(const SmtpAccount& account, const MailMessage& message) {
    // Capturing by reference is sound because this function does not return before the task has
    // finished.
    auto sent = std::async(std::launch::async, [&] { sendMail(account, message); });
    while (sent.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // Rethrows on this thread whatever sendMail threw, which is what lets the callers use
    // EXPECT_THROW and catch.
    sent.get();
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& data) {
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(data);
    return path;
}

// The attachments of a received message: name -> decoded bytes.
QMap<QString, QByteArray> attachmentsOf(const QByteArray& message) {
    QMap<QString, QByteArray> found;
    // Matches only names in the quoted ASCII form, so the attachments in these tests need plain
    // names. CR and LF are among the accepted characters because the base64 is wrapped; the match
    // ends at the first "-" of the next boundary.
    static const QRegularExpression part(
        uR"re(Content-Disposition: attachment; filename="([^"]+)"\r\n\r\n([A-Za-z0-9+/=\r\n]+))re"_s);
    auto it = part.globalMatch(QString::fromLatin1(message));
    while (it.hasNext()) {
        const auto m = it.next();
        found.insert(m.captured(1), QByteArray::fromBase64(m.captured(2).toLatin1()));
    }
    return found;
}

MailMessage simpleMessage(const QString& to, const QString& subject = u"x"_s) {
    MailMessage message;
    message.from = u"loja@exemplo.com.br"_s;
    message.to = {to};
    message.subject = subject;
    message.body = u"y"_s;
    return message;
}

struct Case {
    const char* name;
    SmtpSink::Mode sinkMode;
    SmtpSecurity security;
    bool login;
};

// Each Case pairs what the sink offers with what the account asks for, and the test body is shared
// by all of them.
class SmtpModes : public ::testing::TestWithParam<Case> {};

}  // namespace

TEST_P(SmtpModes, MessageArrivesWithItsAttachments) {
    const Case& c = GetParam();
    // Without a login the sink gets an empty user and password, matching an account that does not
    // authenticate.
    SmtpSink sink(c.sinkMode, c.login ? u"loja@exemplo.com.br"_s : QString(), c.login ? u"s3nh@"_s : QString());
    ASSERT_TRUE(sink.isListening());
    ASSERT_TRUE(sink.certificateMade());
    QTemporaryDir dir;
    // Long enough to be wrapped over many base64 lines; the control bytes here and the high bytes
    // below would show any text conversion of an attachment.
    const QByteArray pdf = "%PDF-1.4 fake\n" + QByteArray(5000, '\x01');
    const QByteArray xlsx = "PK\x03\x04" + QByteArray(3000, '\xfe');

    MailMessage message;
    message.from = u"loja@exemplo.com.br"_s;
    message.fromName = u"Loja Exemplo"_s;
    message.to = {u"cliente@exemplo.com.br"_s};
    message.bcc = {u"copia@exemplo.com.br"_s};
    message.subject = u"Relatório de vendas"_s;
    message.body = u"Segue o relatório em anexo.\nAté logo."_s;
    // In this set "ó" is the single byte F3 and "é" is E9, unlike their two-byte UTF-8 forms, so
    // the checks below prove the body and subject were really converted.
    message.charset = "ISO-8859-1";
    message.attachments = {writeFile(dir, u"Vendas.pdf"_s, pdf), writeFile(dir, u"Vendas.xlsx"_s, xlsx)};

    // The values follow the order of SmtpAccount's fields; the last is the time-out in seconds.
    SmtpAccount account{u"127.0.0.1"_s,           sink.serverPort(), c.security,    c.login,
                        u"loja@exemplo.com.br"_s, u"s3nh@"_s,        sink.caFile(), 10};
    sendServing(account, message);

    ASSERT_EQ(sink.messages.size(), 1);
    const QByteArray& received = sink.messages.front();
    const auto attachments = attachmentsOf(received);
    // QMap keeps its keys sorted, so the expected list is in name order and not in order of
    // arrival.
    EXPECT_EQ(attachments.keys(), (QStringList{u"Vendas.pdf"_s, u"Vendas.xlsx"_s}));
    EXPECT_EQ(attachments.value(u"Vendas.pdf"_s), pdf);
    EXPECT_EQ(attachments.value(u"Vendas.xlsx"_s), xlsx);
    EXPECT_TRUE(received.contains("Subject: =?ISO-8859-1?B?" + QByteArray("Relat\xf3rio de vendas").toBase64() + "?="));
    EXPECT_TRUE(received.contains("text/plain; charset=ISO-8859-1"));
    // The 37 bytes of the body make 52 base64 characters, which fit on one line of 76, so the
    // unwrapped text can be searched for.
    EXPECT_TRUE(received.contains(QByteArray("Segue o relat\xf3rio em anexo.\nAt\xe9 logo.").toBase64()));
    EXPECT_FALSE(received.contains("copia@"));  // bcc stays out of the headers
    // The hidden recipient must still be named in the envelope, or the copy would not be
    // delivered.
    EXPECT_TRUE(sink.commands.contains(u"RCPT TO:<copia@exemplo.com.br>"_s));
    // Compared both ways: the command must appear with StartTls and must be absent in the other
    // modes.
    EXPECT_EQ(sink.commands.contains(u"STARTTLS"_s), c.security == SmtpSecurity::StartTls);
    EXPECT_EQ(sink.commands.filter(u"AUTH"_s).isEmpty(), !c.login);
}

// The Case name ends the test's name, so it must be made of letters and digits, without spaces.
INSTANTIATE_TEST_SUITE_P(FourModes, SmtpModes,
                         ::testing::Values(Case{"ImplicitTls", SmtpSink::Mode::ImplicitTls, SmtpSecurity::ImplicitTls,
                                                true},
                                           Case{"StartTls", SmtpSink::Mode::StartTls, SmtpSecurity::StartTls, true},
                                           Case{"PlainLogin", SmtpSink::Mode::Plain, SmtpSecurity::None, true},
                                           Case{"NoLogin", SmtpSink::Mode::Plain, SmtpSecurity::None, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A failure is said as the operator reads it, in Portuguese; the library's
// own words stay with it for the log.
TEST(SmtpClient, AFailureIsToldInPortugueseWithTheLibrarysWordsKept) {
    // The sink expects the password "certa" and the first case sends "errada", over a connection
    // that is otherwise good.
    SmtpSink sink(SmtpSink::Mode::StartTls, u"loja@exemplo.com.br"_s, u"certa"_s);
    QTcpServer silent;  // the system accepts for it; it never answers
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    struct Case {
        const char* name;
        SmtpAccount account;
        QString told;
    };
    // The second case waits only 1 second, since the time-out itself is what it tests.
    const Case cases[] = {
        {"refused login",
         {u"127.0.0.1"_s, sink.serverPort(), SmtpSecurity::StartTls, true, u"loja@exemplo.com.br"_s, u"errada"_s,
          sink.caFile(), 10},
         u"O servidor de e-mail 127.0.0.1 recusou o usuário e a senha."_s},
        {"no answer", {u"127.0.0.1"_s, silent.serverPort(), SmtpSecurity::None, false, {}, {}, {}, 1},
         u"O servidor de e-mail 127.0.0.1 não respondeu a tempo."_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            sendServing(c.account, simpleMessage(u"a@b.com"_s));
            // Without this line a send that succeeded would pass unnoticed, as the checks are in
            // the handler.
            ADD_FAILURE() << "a failed send was taken as sent";
        } catch (const MailNotSent& e) {
            // what() holds the Portuguese sentence as UTF-8, because MailNotSent builds it with
            // toStdString().
            EXPECT_EQ(QString::fromUtf8(e.what()), c.told);
            EXPECT_TRUE(e.detail().startsWith(u"Falha ao enviar o e-mail: "_s)) << e.detail().toStdString();
        }
    }
    EXPECT_TRUE(sink.messages.isEmpty());
}

TEST(SmtpClient, AnUntrustedCertificateOrAMissingStartTlsStopsTheSend) {
    SmtpSink tls(SmtpSink::Mode::ImplicitTls);
    const MailMessage message = simpleMessage(u"a@b.com"_s);
    // The empty caFile leaves only the system's certificates, so the one the sink presents is not
    // trusted.
    SmtpAccount untrusted{u"127.0.0.1"_s, tls.serverPort(), SmtpSecurity::ImplicitTls, false, {}, {}, {}, 10};
    EXPECT_THROW(sendServing(untrusted, message), std::runtime_error);

    SmtpSink plain(SmtpSink::Mode::Plain);
    // Here the sink speaks plain SMTP only, while the account insists on STARTTLS; the send must
    // fail instead of going on in the clear.
    SmtpAccount wantsTls{u"127.0.0.1"_s, plain.serverPort(), SmtpSecurity::StartTls, false, {}, {}, plain.caFile(), 10};
    EXPECT_THROW(sendServing(wantsTls, message), std::runtime_error);
    EXPECT_TRUE(tls.messages.isEmpty() && plain.messages.isEmpty());
}

// A server that takes the connection and never greets: the send waits until
// it is asked to stop, then ends at once, long before its time-outs.
TEST(SmtpClient, AStopEndsASendThatWaitsOnTheServer) {
    QTcpServer silent;  // the system accepts for it; it never answers
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    // With limits of 60 seconds, an end before the 20 seconds checked below can only come from the
    // stop.
    SmtpAccount account{u"127.0.0.1"_s, silent.serverPort(), SmtpSecurity::None, false, {}, {}, {}, 60};
    std::stop_source stop;
    const auto started = std::chrono::steady_clock::now();
    // The jthread joins when the test ends, before the stop source it refers to is destroyed,
    // since it was declared later.
    std::jthread giveUp([&stop] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        stop.request_stop();
    });
    // Called directly and not through sendServing, which passes no stop token.
    EXPECT_THROW(sendMail(account, simpleMessage(u"a@b.com"_s), stop.get_token()), std::runtime_error);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
}

TEST(MailMessage, AddressesThatCouldBreakTheHeadersAreRefused) {
    // In order: a line break that would add a header, a leading "-" in an address that does have
    // its "@", no "@" at all, and two addresses in one.
    for (const QString& bad : {u"a@b.com\r\nBcc: x@y.com"_s, u"-oQ/tmp@x"_s, u"semarroba"_s, u"a@b.com, c@d.com"_s}) {
        EXPECT_THROW(mimeMessage(simpleMessage(bad)), std::invalid_argument) << bad.toStdString();
    }
    MailMessage message = simpleMessage(u"a@b.com"_s, u"linha\r\nBcc: x@y.com"_s);
    EXPECT_FALSE(mimeMessage(message).contains("\r\nBcc:"));
    const QDateTime date(QDate(2026, 12, 14), QTime(13, 5, 9), QTimeZone(-3 * 3600));
    // The date header comes first and takes 39 characters: 6 for "Date: ", 31 for the date and 2
    // for CRLF.
    EXPECT_EQ(mimeMessage(message, date).left(39).toStdString(), "Date: Mon, 14 Dec 2026 13:05:09 -0300\r\n");
    message.charset = "no-such-charset";
    EXPECT_THROW(mimeMessage(message), std::invalid_argument);
}

TEST(MailMessage, ReplyToIsWrittenOnlyWhenGivenAndChecked) {
    MailMessage message = simpleMessage(u"a@b.com"_s);
    EXPECT_FALSE(mimeMessage(message).contains("Reply-To:"));
    message.replyTo = u"fiscal@loja.com.br"_s;
    EXPECT_TRUE(mimeMessage(message).contains("\r\nReply-To: <fiscal@loja.com.br>\r\n"));
    // The reply address gets the same check as the others, because it too is written into a header
    // as it stands.
    message.replyTo = u"x@y.com\r\nBcc: z@w.com"_s;
    EXPECT_THROW(mimeMessage(message), std::invalid_argument);
}
