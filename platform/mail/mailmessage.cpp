/*
 * Checks a message and writes it out as MIME text. mimeMessage runs checkAddresses before it
 * writes anything, because addresses then go into the headers as they are, while names and
 * subjects pass through headerText. The body and the attachments become base64 parts of one
 * multipart/mixed message, so their bytes never meet the line and boundary syntax around them. Bad
 * input of any kind checked here ends as std::invalid_argument.
 */
#include "platform/mail/mailmessage.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QUrl>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

[[noreturn]] void invalid(const QString& message) { throw std::invalid_argument(message.toStdString()); }

// Control characters count as not ASCII here, so CR and LF fail the test; an empty text passes.
bool isAscii(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7f; });
}

// Refusing controls, spaces, commas and angle brackets keeps an address from adding a header, a
// second address or an early ">". A leading "-" is refused because mailClientCommand passes
// addresses as arguments.
void checkAddress(const QString& address) {
    if (address.isEmpty() || !address.contains(u'@') || address.startsWith(u'-') || !isAscii(address) ||
        address.contains(u'<') || address.contains(u'>') || address.contains(u' ') || address.contains(u','))
        invalid(u"Endereço de e-mail inválido: %1"_s.arg(address));
}

QByteArray encoded(const QString& text, const QByteArray& charset) {
    QStringEncoder encoder(charset.constData());
    if (!encoder.isValid()) invalid(u"Conjunto de caracteres desconhecido: %1"_s.arg(QString::fromLatin1(charset)));
    return encoder(text);
}

// A header text: plain when it is printable ASCII, else one encoded word.
QByteArray headerText(const QString& text, const QByteArray& charset) {
    if (isAscii(text)) return text.toLatin1();
    // For example "Olá" in UTF-8 is the bytes 4F 6C C3 A1 and gives =?UTF-8?B?T2zDoQ==?=.
    return "=?" + charset + "?B?" + encoded(text, charset).toBase64() + "?=";
}

// Lines hold 76 characters and each ends in CRLF, the last one too, so a boundary can follow
// directly. 5000 bytes give 6668 characters: 87 full lines and one of 56. Empty data gives no
// line.
QByteArray wrappedBase64(const QByteArray& data) {
    const QByteArray b64 = data.toBase64();
    QByteArray out;
    for (qsizetype i = 0; i < b64.size(); i += 76) out += b64.mid(i, 76) + "\r\n";
    return out;
}

// Only the last suffix counts, in any letter case: "Vendas.PDF" is a PDF, and "a.tar.gz" falls
// through to the general binary type.
QByteArray contentType(const QString& fileName) {
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == u"pdf") return "application/pdf";
    if (suffix == u"xlsx") return "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
    if (suffix == u"xls") return "application/vnd.ms-excel";
    if (suffix == u"xml") return "application/xml";
    if (suffix == u"zip") return "application/zip";
    if (suffix == u"html" || suffix == u"htm") return "text/html";
    if (suffix == u"txt") return "text/plain";
    return "application/octet-stream";
}

// The file name parameter: quoted ASCII, or RFC 2231 for other characters.
QByteArray fileNameParameter(const char* parameter, const QString& name) {
    if (isAscii(name) && !name.contains(u'"') && !name.contains(u'\\'))
        return QByteArray(parameter) + "=\"" + name.toLatin1() + "\"";
    // The name is UTF-8 here whatever the message's character set: "Relatório.pdf" becomes
    // name*=UTF-8''Relat%C3%B3rio.pdf. A quote or backslash also leads here, as it would upset the
    // quoted form.
    return QByteArray(parameter) + "*=UTF-8''" + QUrl::toPercentEncoding(name);
}

// "Mon, 14 Dec 2026 13:00:00 -0300"
QByteArray rfc5322Date(const QDateTime& date) {
    // Whole minutes, split without the sign so that it is written once: -10800 s is -180 minutes,
    // hence "-0300".
    const int offset = date.offsetFromUtc() / 60;
    const QString zone = u"%1%2%3"_s.arg(QChar(offset < 0 ? u'-' : u'+'))
                             .arg(std::abs(offset) / 60, 2, 10, QChar(u'0'))
                             .arg(std::abs(offset) % 60, 2, 10, QChar(u'0'));
    // The C locale keeps day and month names in English, as mail headers need, whatever the
    // system's language.
    return (QLocale::c().toString(date, u"ddd, dd MMM yyyy hh:mm:ss "_s) + zone).toLatin1();
}

QByteArray addressList(const QStringList& addresses) { return addresses.join(u", "_s).toLatin1(); }

}  // namespace

void checkAddresses(const MailMessage& message) {
    checkAddress(message.from);
    if (!message.replyTo.isEmpty()) checkAddress(message.replyTo);
    if (message.recipients().isEmpty()) invalid(u"Informe o destinatário do e-mail."_s);
    for (const QString& address : message.recipients()) checkAddress(address);
    for (const QString& file : message.attachments)
        if (!QFileInfo(file).isReadable()) invalid(u"Anexo não encontrado: %1"_s.arg(file));
    // Encodes an empty text only to have an unknown character set refused; the result is not
    // needed.
    encoded(QString(), message.charset);
}

QByteArray mimeMessage(const MailMessage& message, const QDateTime& date) {
    checkAddresses(message);
    const QByteArray charset = message.charset;
    // The underscores are outside the base64 alphabet, so no line of encoded content can look like
    // this boundary.
    const QByteArray boundary = "=_part_" + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
    QByteArray out;
    out += "Date: " + rfc5322Date(date) + "\r\n";
    out += "From: " + (message.fromName.isEmpty() ? QByteArray() : headerText(message.fromName, charset) + " ") + "<" +
           message.from.toLatin1() + ">\r\n";
    if (!message.replyTo.isEmpty()) out += "Reply-To: <" + message.replyTo.toLatin1() + ">\r\n";
    out += "To: " + addressList(message.to) + "\r\n";
    if (!message.cc.isEmpty()) out += "Cc: " + addressList(message.cc) + "\r\n";
    out +=
        "Subject: " + headerText(QString(message.subject).replace(u'\r', u' ').replace(u'\n', u' '), charset) + "\r\n";
    // The part after "@" is the sender's domain; the random number keeps two messages of the same
    // second apart.
    out += "Message-ID: <" + QByteArray::number(QRandomGenerator::global()->generate64(), 36) + "." +
           QByteArray::number(date.toSecsSinceEpoch()) + "@" + message.from.section(u'@', 1).toLatin1() + ">\r\n";
    if (message.readReceipt) out += "Disposition-Notification-To: <" + message.from.toLatin1() + ">\r\n";
    out += "MIME-Version: 1.0\r\n";
    out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";

    out += "--" + boundary + "\r\n";
    out += QByteArray("Content-Type: ") + (message.html ? "text/html" : "text/plain") + "; charset=" + charset + "\r\n";
    out += "Content-Transfer-Encoding: base64\r\n\r\n";
    out += wrappedBase64(encoded(message.body, charset));

    for (const QString& path : message.attachments) {
        QFile file(path);
        // checkAddresses found the file readable, but it may have gone since, so the opening is
        // checked again.
        if (!file.open(QIODevice::ReadOnly)) invalid(u"Anexo não encontrado: %1"_s.arg(path));
        const QString name = QFileInfo(path).fileName();
        out += "--" + boundary + "\r\n";
        out += "Content-Type: " + contentType(name) + "; " + fileNameParameter("name", name) + "\r\n";
        out += "Content-Transfer-Encoding: base64\r\n";
        out += "Content-Disposition: attachment; " + fileNameParameter("filename", name) + "\r\n\r\n";
        out += wrappedBase64(file.readAll());
    }
    out += "--" + boundary + "--\r\n";
    return out;
}
