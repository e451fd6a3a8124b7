#pragma once
// An e-mail message and its MIME form: text body in the character set the
// caller names, files attached under their own names.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

struct MailMessage {
    QString from;  // "loja@exemplo.com.br"
    QString fromName;  // "Loja Exemplo"
    QString replyTo;  // where answers go, when not to the sender; empty: none
    QStringList to;
    QStringList cc;
    QStringList bcc;
    QString subject;
    QString body;
    bool html = false;
    QByteArray charset = "UTF-8";  // "ISO-8859-1", "windows-1252", ...
    QStringList attachments;  // file paths
    bool readReceipt = false;  // asks the recipient's program to confirm the reading, to the sender

    QStringList recipients() const { return to + cc + bcc; }
};

// Throws std::invalid_argument for an address that is not one (a line break,
// no "@", a leading "-"), an unknown character set or an unreadable file.
void checkAddresses(const MailMessage& message);

// The message as sent: headers, a text part and one part per attachment.
// Bcc recipients are not written in the headers.
QByteArray mimeMessage(const MailMessage& message, const QDateTime& date = QDateTime::currentDateTime());
