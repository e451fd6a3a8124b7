#pragma once
// Company 1 " Loja " with its accountant's and own addresses, its NF-e
// settings (folder CFG_ENVIO in the test's folder, the SMTP account of the
// loopback sink), the program folder in the test's folder, and a stand-in
// mail client on PATH that records how it was called.

#include "app/testing/datamodulefixture.h"
#include "platform/mail/tests/smtpsink.h"

#include <QDateTime>
#include <QTemporaryDir>

class ExportFixture : public StartedDataModule {
protected:
    void SetUp() override;
    void TearDown() override;

    QString folder() const { return database.folder(); }
    void company(const QString& column, const QVariant& value);
    void configuration(const QString& column, const QVariant& value);
    // Points the settings' SMTP account at a sink on `port` with `ssl`.
    void smtp(int port, const QString& ssl);
    // Writes `path` below the test's folder, last changed at `changed` when given.
    QString file(const QString& path, const QByteArray& bytes = "<xml/>", const QDateTime& changed = {});
    // The arguments the stand-in mail client got; empty when it did not run.
    QStringList mailClientArguments() const;
    // Makes the stand-in mail client refuse the message.
    void mailClientRefuses();

    // The text of the first part of a received message, decoded.
    static QString bodyOf(const QByteArray& message);
    static QStringList attachmentNamesOf(const QByteArray& message);

    QTemporaryDir bin;  // the stand-in mail client
    QByteArray path_;
};
