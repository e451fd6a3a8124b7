#include "platform/mail/mailclient.h"

#include "platform/mail/mailmessage.h"

#include <QFileInfo>
#include <QProcess>
#include <stdexcept>

QStringList mailClientCommand(const MailMessage& message) {
    checkAddresses(message);
    QStringList command{QStringLiteral("xdg-email"), QStringLiteral("--utf8")};
    for (const QString& address : message.cc)
        command << QStringLiteral("--cc") << address;
    for (const QString& address : message.bcc)
        command << QStringLiteral("--bcc") << address;
    if (!message.subject.isEmpty())
        command << QStringLiteral("--subject") << message.subject;
    if (!message.body.isEmpty())
        command << QStringLiteral("--body") << message.body;
    for (const QString& file : message.attachments)
        command << QStringLiteral("--attach") << QFileInfo(file).absoluteFilePath();
    return command << message.to;
}

void openInMailClient(const MailMessage& message) {
    QStringList command = mailClientCommand(message);
    const QString program = command.takeFirst();
    QProcess process;
    process.start(program, command);
    if (!process.waitForStarted())
        throw std::runtime_error(QStringLiteral("Não foi possível abrir o programa de e-mail: %1").arg(process.errorString()).toStdString());
    // xdg-email returns once the client has the message.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw std::runtime_error(QStringLiteral("O programa de e-mail recusou a mensagem: %1")
                                     .arg(QString::fromLocal8Bit(process.readAllStandardError()).trimmed())
                                     .toStdString());
}
