/*
 * Sends one message through libcurl and turns a failed transfer into a MailNotSent. sendMail
 * builds the MIME text, sets the connection, login, limits and envelope on a session, and performs
 * the transfer; on failure reasonOf picks the operator's sentence while the library's words travel
 * along as the detail.
 */
#include "platform/mail/smtpclient.h"

#include "platform/mail/mailmessage.h"
#include "platform/net/curlsession.h"

#include <curl/curl.h>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace {

// Why the send failed, as the operator reads it.
QString reasonOf(const TransferFailure& failure, long serverReply, const SmtpAccount& account) {
    const QString server = u"O servidor de e-mail %1"_s.arg(account.host);
    switch (failure.code()) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return server + u" não foi encontrado: confira o endereço do servidor SMTP."_s;
    case CURLE_COULDNT_CONNECT:
        // Both cases fail to connect, but a refusal means the host was reached, so the advice is
        // about port and security instead of the network.
        if (failure.systemError() == ECONNREFUSED)
            return server + u" recusou a conexão na porta %1: confira a porta e a segurança."_s.arg(account.port);
        return server + u" não pode ser alcançado: confira a conexão com a internet."_s;
    case CURLE_OPERATION_TIMEDOUT:
        return server + u" não respondeu a tempo."_s;
    case CURLE_LOGIN_DENIED:
        return server + u" recusou o usuário e a senha."_s;
    case CURLE_USE_SSL_FAILED:
        return server + u" não oferece conexão segura (TLS): confira a segurança."_s;
    case CURLE_PEER_FAILED_VERIFICATION:
        return server + u" apresentou um certificado que não é de confiança."_s;
    case CURLE_SSL_CONNECT_ERROR:
        return u"A conexão segura com o servidor de e-mail %1 falhou: confira a porta e a segurança."_s.arg(
            account.host);
    case CURLE_ABORTED_BY_CALLBACK:
        return u"Envio cancelado."_s;
    default:
        break;
    }
    // Reached only for codes without a case above. SMTP replies from 400 up are refusals, so a 550
    // to a recipient is told with its number.
    if (serverReply >= 400) return server + u" recusou a mensagem (resposta %1)."_s.arg(serverReply);
    return u"A comunicação com o servidor de e-mail %1 falhou."_s.arg(account.host);
}

}  // namespace

void sendMail(const SmtpAccount& account, const MailMessage& message, std::stop_token stop) {
    // Built before the session is made, so a bad address or attachment throws
    // std::invalid_argument without any connection.
    const QByteArray data = mimeMessage(message);
    CurlSession session;
    CURL* curl = session.handle();
    const QString scheme = account.security == SmtpSecurity::ImplicitTls ? u"smtps"_s : u"smtp"_s;
    const QString url = u"%1://%2:%3"_s.arg(scheme, account.host).arg(account.port);
    curl_easy_setopt(curl, CURLOPT_URL, url.toUtf8().constData());
    // CURLUSESSL_ALL makes the transfer fail when the server offers no STARTTLS, where a laxer
    // level would carry on unencrypted.
    if (account.security == SmtpSecurity::StartTls) curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    if (account.authenticate) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, account.user.toUtf8().constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, account.password.toUtf8().constData());
    }
    session.setCaFile(account.caFile);
    // The second limit is five times the first: the default 60 gives 300 seconds.
    session.setTimeouts(account.timeoutSeconds, account.timeoutSeconds * 5);
    session.setStopToken(std::move(stop));
    // libcurl copies string options, so the temporary may end with this statement.
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, ("<" + message.from + ">").toUtf8().constData());
    // The envelope names the Bcc recipients as well; the headers leave them out, so this is their
    // only way to the server.
    QStringList recipients;
    for (const QString& address : message.recipients()) recipients << u'<' + address + u'>';
    session.setList(CURLOPT_MAIL_RCPT, recipients);
    session.setUploadData(data);
    try {
        session.perform(u"Falha ao enviar o e-mail"_s);
    } catch (const TransferFailure& failure) {
        throw MailNotSent(reasonOf(failure, session.responseCode(), account), QString::fromUtf8(failure.what()));
    }
}
