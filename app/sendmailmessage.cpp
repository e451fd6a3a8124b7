/*
 * Builds the two halves of a report e-mail, the SMTP account and the message. Both message
 * builders start from one base with sender, recipients, subject and attachments, and add their own
 * body. The security letter shapes the account and also the charset of the SMTP message, so both
 * calls need the same letter.
 */
#include "app/sendmailmessage.h"

#include "platform/mail/mailmessage.h"
#include "platform/mail/smtpclient.h"

#include <QRegularExpression>
#include <stdexcept>

using namespace Qt::StringLiterals;

SmtpAccount reportMailAccount(const ReportMailServer& server) {
    bool ok = false;
    int port = server.port.trimmed().toInt(&ok);
    // Empty or non-numeric text leaves ok false; 0 and 65536 fail the range test.
    if (!ok || port < 1 || port > 65535)
        throw std::invalid_argument(u"Porta SMTP inválida: \"%1\"."_s.arg(server.port).toStdString());

    SmtpAccount account;
    account.host = server.host.trimmed();
    account.user = server.user;
    account.password = server.password;
    account.authenticate = true;
    if (server.security == u"S") {
        account.security = SmtpSecurity::ImplicitTls;
    } else if (server.security == u"T") {
        account.security = SmtpSecurity::StartTls;
        // The submission port of STARTTLS; 25 and 465 are the plain and the implicit TLS ones.
        if (port == 25 || port == 465) port = 587;
    } else {
        // Only "S" and "T" bring TLS; among the remaining values only "A" logs in.
        account.security = SmtpSecurity::None;
        account.authenticate = server.security == u"A";
    }
    // Stored last because the "T" branch may have changed it: 465 goes out as 587, while 2525
    // stays.
    account.port = port;
    return account;
}

QStringList reportMailRecipients(const QString& typed) {
    static const QRegularExpression separators(u"[;,]"_s);
    QStringList addresses;
    // SkipEmptyParts does not drop a part made of blanks, hence the second test: "a; ;b," gives
    // "a" and "b".
    for (const QString& part : typed.split(separators, Qt::SkipEmptyParts))
        if (!part.trimmed().isEmpty()) addresses << part.trimmed();
    return addresses;
}

namespace {

MailMessage baseMessage(const ReportMail& mail) {
    MailMessage message;
    message.from = mail.senderAddress.trimmed();
    message.fromName = mail.senderName;
    message.to = reportMailRecipients(mail.recipients);
    message.subject = mail.subject;
    message.attachments = mail.attachments;
    return message;
}

}  // namespace

MailMessage smtpReportMessage(const ReportMail& mail, const QString& security) {
    MailMessage message = baseMessage(mail);
    // An empty message or greeting still takes its line, so the lines below never move up.
    message.body = QStringList{u" "_s,
                               u" "_s,
                               mail.text,
                               u" "_s,
                               mail.message,
                               mail.greeting,
                               u" "_s,
                               u" "_s,
                               u"Sds, "_s + mail.senderName,
                               u"     "_s + mail.senderPhone}
                       .join(u"\r\n");
    message.charset = security == u"S" ? "ISO-8859-1" : "UTF-8";
    return message;
}

MailMessage clientReportMessage(const ReportMail& mail) {
    MailMessage message = baseMessage(mail);
    message.body = mail.text;
    return message;
}
