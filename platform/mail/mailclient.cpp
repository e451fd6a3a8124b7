/*
 * Turns a message into an xdg-email command line and runs it, reporting a failed start or a
 * refusal as an exception. The arguments go to the process as a list with no shell between, so
 * quotes, line breaks and "$(...)" in a subject or body stay plain text.
 */
#include "platform/mail/mailclient.h"

#include "platform/mail/mailmessage.h"

#include <QFileInfo>
#include <QProcess>
#include <stdexcept>

using namespace Qt::StringLiterals;

QStringList mailClientCommand(const MailMessage& message) {
    // Must come first: the To addresses end the command without an option before them, so one
    // starting with "-" would be read as an option. A valid sender is required too, although the
    // command does not carry it.
    checkAddresses(message);
    QStringList command{u"xdg-email"_s, u"--utf8"_s};
    for (const QString& address : message.cc) command << u"--cc"_s << address;
    for (const QString& address : message.bcc) command << u"--bcc"_s << address;
    if (!message.subject.isEmpty()) command << u"--subject"_s << message.subject;
    if (!message.body.isEmpty()) command << u"--body"_s << message.body;
    // A relative path would depend on the working directory of the program that opens it.
    for (const QString& file : message.attachments) command << u"--attach"_s << QFileInfo(file).absoluteFilePath();
    return command << message.to;
}

void openInMailClient(const MailMessage& message) {
    QStringList command = mailClientCommand(message);
    const QString program = command.takeFirst();
    QProcess process;
    process.start(program, command);
    if (!process.waitForStarted())
        throw std::runtime_error(
            u"Não foi possível abrir o programa de e-mail: %1"_s.arg(process.errorString()).toStdString());
    // xdg-email returns once the client has the message.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw std::runtime_error(u"O programa de e-mail recusou a mensagem: %1"_s
                                     .arg(QString::fromLocal8Bit(process.readAllStandardError()).trimmed())
                                     .toStdString());
}
