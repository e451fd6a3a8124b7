/*
 * Checks the command line built for the mail client, argument by argument, and the error when that
 * client is not installed. No compose window opens: the first test only builds the list, and the
 * second makes the program impossible to find.
 */
#include "platform/mail/mailclient.h"

#include "platform/mail/mailmessage.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(MailClient, ComposeWindowGetsEveryPartAsItsOwnArgument) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"Relatório.pdf"_s);
    // The file must exist, since checkAddresses refuses an attachment it cannot read.
    QFile(pdf).open(QIODevice::WriteOnly);
    MailMessage message;
    message.from = u"loja@exemplo.com.br"_s;
    message.to = {u"a@b.com"_s, u"c@d.com"_s};
    message.cc = {u"e@f.com"_s};
    message.subject = u"Pedido \"5\"; $(rm -rf ~)"_s;
    message.body = u"Linha 1\nLinha 2"_s;
    message.attachments = {pdf};
    EXPECT_EQ(mailClientCommand(message),
              (QStringList{u"xdg-email"_s, u"--utf8"_s, u"--cc"_s, u"e@f.com"_s, u"--subject"_s,
                           u"Pedido \"5\"; $(rm -rf ~)"_s, u"--body"_s, u"Linha 1\nLinha 2"_s, u"--attach"_s, pdf,
                           u"a@b.com"_s, u"c@d.com"_s}));
    // Refused both for its leading "-" and for having no "@".
    message.to = {u"--attach=/etc/shadow"_s};
    EXPECT_THROW(mailClientCommand(message), std::invalid_argument);
}

TEST(MailClient, MissingMailClientIsReported) {
    const QByteArray path = qgetenv("PATH");
    QTemporaryDir empty;
    // PATH names an empty directory, so xdg-email cannot start. The old value is put back for the
    // tests that follow.
    qputenv("PATH", empty.path().toLocal8Bit());
    MailMessage message;
    message.from = u"loja@exemplo.com.br"_s;
    message.to = {u"a@b.com"_s};
    EXPECT_THROW(openInMailClient(message), std::runtime_error);
    qputenv("PATH", path);
}
