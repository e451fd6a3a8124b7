#include "platform/mail/smtpclient.h"

#include "platform/mail/mailmessage.h"
#include "platform/net/curlsession.h"

#include <curl/curl.h>

using namespace Qt::StringLiterals;

void sendMail(const SmtpAccount& account, const MailMessage& message, std::stop_token stop) {
    const QByteArray data = mimeMessage(message);
    CurlSession session;
    CURL* curl = session.handle();
    const QString scheme = account.security == SmtpSecurity::ImplicitTls ? u"smtps"_s : u"smtp"_s;
    const QString url = u"%1://%2:%3"_s.arg(scheme, account.host).arg(account.port);
    curl_easy_setopt(curl, CURLOPT_URL, url.toUtf8().constData());
    if (account.security == SmtpSecurity::StartTls) curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    if (account.authenticate) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, account.user.toUtf8().constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, account.password.toUtf8().constData());
    }
    session.setCaFile(account.caFile);
    session.setTimeouts(account.timeoutSeconds, account.timeoutSeconds * 5);
    session.setStopToken(std::move(stop));
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, ("<" + message.from + ">").toUtf8().constData());
    QStringList recipients;
    for (const QString& address : message.recipients()) recipients << u'<' + address + u'>';
    session.setList(CURLOPT_MAIL_RCPT, recipients);
    session.setUploadData(data);
    session.perform(u"Falha ao enviar o e-mail"_s);
}
