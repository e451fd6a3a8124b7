#pragma once
// The report e-mail as it goes out: the SMTP account of the company's NF-e
// configuration row and the message for the program's SMTP client or for
// the desktop mail client.

#include <QString>
#include <QStringList>

struct MailMessage;
struct SmtpAccount;

// The mail account of one NF-e configuration row.
struct ReportMailServer {
    QString host;
    QString port;  // a whole number kept as text
    QString user;
    QString password;  // in the clear, read from the protected store
    QString security;  // "S" SSL, "T" SSL Auto TLS, "A" Autenticação, other: Normal
};

// Throws std::invalid_argument when the port is not a port number.
SmtpAccount reportMailAccount(const ReportMailServer& server);

struct ReportMail {
    QString recipients;  // as typed, separated by ";"
    QString subject;
    QStringList attachments;
    QString text;  // body text of both routes
    QString message;  // message line of the SMTP body
    QString greeting;  // greeting or signature line of the SMTP body
    QString senderAddress;
    QString senderName;  // also signs the SMTP body
    QString senderPhone;
};

// The typed recipients, split at ";" (or ","), blanks trimmed, empty ones dropped.
QStringList reportMailRecipients(const QString& typed);

// For the SMTP client: the ten-line body with greeting and signature. The
// "S" mode writes ISO-8859-1 as that account expects, the others UTF-8.
MailMessage smtpReportMessage(const ReportMail& mail, const QString& security);

// For the desktop mail client: the body is the text alone, the client sends.
MailMessage clientReportMessage(const ReportMail& mail);
