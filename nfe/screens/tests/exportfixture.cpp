/*
 * Prepares each test with a known company row, a settings row and a shell script that takes the
 * place of xdg-email, then gives the test ways to vary them and to read back what was sent. SetUp
 * builds on the base fixture's database, so the setters work only after it has run. The script and
 * mailClientArguments share one file in bin: the first writes it, the second parses it.
 */
#include "nfe/screens/tests/exportfixture.h"

#include "app/globals.h"
#include "platform/db/dataset.h"
#include "platform/db/sqlconnection.h"
#include "platform/settings/protectedstore.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {
void writeScript(const QString& path, const QByteArray& script) {
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(script);
    f.close();
    // The owner's execute bit is what lets a lookup through PATH run the script.
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
}  // namespace

void ExportFixture::SetUp() {
    StartedDataModule::SetUp();
    gPastaSistema = folder() + u'/';
    db->execute(
        u"update empresa set emp_fantasia = ' Loja ', emp_hp = 'contador@escritorio.com.br', "
        "emp_email = 'fiscal@loja.com.br', emp_lotes = 'N', emp_ramo = 'COMERCIO' where emp_empresa = 1"_s);
    // The row was changed by SQL behind the dataset, so it must be read again to show the new
    // values.
    dmvend->tblempresa->refresh();
    module->zsqlite->execute(
        u"insert into confnfe (emp_codigo, cfg_envio, cfg_usuario, cfg_ssl) "
        "values (1, :envio, 'loja@exemplo.com.br', 'N')"_s,
        {{u"envio"_s, folder() + u"/nfe"_s}});
    path_ = qgetenv("PATH");
    // A NUL after each argument keeps spaces and line breaks inside it intact: "a b" and "c" are
    // stored as a b, NUL, c, NUL.
    writeScript(bin.filePath(u"xdg-email"_s), "#!/bin/sh\nprintf '%s\\0' \"$@\" > \"$(dirname \"$0\")/arguments\"\n");
    // bin comes first, so the script wins over an installed xdg-email, while the old entries still
    // supply dirname.
    qputenv("PATH", QFile::encodeName(bin.path()) + ":" + path_);
}

void ExportFixture::TearDown() {
    qputenv("PATH", path_);
    StartedDataModule::TearDown();
}

void ExportFixture::company(const QString& column, const QVariant& value) {
    // A column name can't be a bound parameter, so it goes into the SQL text as given; only the
    // value is bound.
    db->execute(u"update empresa set %1 = :v where emp_empresa = 1"_s.arg(column), {{u"v"_s, value}});
    dmvend->tblempresa->refresh();
}

void ExportFixture::configuration(const QString& column, const QVariant& value) {
    module->zsqlite->execute(u"update confnfe set %1 = :v where emp_codigo = 1"_s.arg(column), {{u"v"_s, value}});
}

void ExportFixture::smtp(int port, const QString& ssl) {
    configuration(u"cfg_smtp"_s, u"127.0.0.1"_s);
    configuration(u"cfg_porta"_s, QString::number(port));
    // The password is stored in protected form under gPastaSistema, so SetUp must have set that
    // folder first.
    configuration(u"cfg_senha"_s, ProtectedStore(gPastaSistema).protect(u"s3nh@"_s));
    configuration(u"cfg_ssl"_s, ssl);
}

QString ExportFixture::file(const QString& path, const QByteArray& bytes, const QDateTime& changed) {
    const QString full = QDir(folder()).filePath(path);
    QDir().mkpath(QFileInfo(full).path());
    QFile f(full);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    // Buffered bytes must reach the file before its time is set, or the later write would move the
    // time to now.
    f.flush();
    if (changed.isValid()) f.setFileTime(changed, QFileDevice::FileModificationTime);
    f.close();
    return full;
}

QStringList ExportFixture::mailClientArguments() const {
    QFile f(bin.filePath(u"arguments"_s));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList arguments = QString::fromUtf8(f.readAll()).split(QChar(0));
    // The NUL after the last argument makes split return one empty string too many.
    arguments.removeLast();
    return arguments;
}

void ExportFixture::mailClientRefuses() {
    // Opening for writing truncates, so this replaces the recording script; a refused call leaves
    // no arguments behind.
    writeScript(bin.filePath(u"xdg-email"_s), "#!/bin/sh\necho 'sem cliente de e-mail' >&2\nexit 3\n");
}

QString ExportFixture::bodyOf(const QByteArray& message) {
    // The captured run crosses line ends and stops at the first character outside the base64
    // alphabet, such as the hyphens of a MIME boundary. Without a match the result is an empty
    // string.
    static const QRegularExpression text(
        uR"(Content-Type: text/plain; charset=[^\r]+\r\nContent-Transfer-Encoding: base64\r\n\r\n([A-Za-z0-9+/=\r\n]+))"_s);
    const auto match = text.match(QString::fromLatin1(message));
    const QByteArray bytes = QByteArray::fromBase64(match.captured(1).toLatin1());
    return message.contains("charset=ISO-8859-1") ? QString::fromLatin1(bytes) : QString::fromUtf8(bytes);
}

QStringList ExportFixture::attachmentNamesOf(const QByteArray& message) {
    // Names come back in message order, exactly as written between the quotes.
    static const QRegularExpression part(uR"re(Content-Disposition: attachment; filename="([^"]+)")re"_s);
    QStringList names;
    auto it = part.globalMatch(QString::fromLatin1(message));
    while (it.hasNext()) names << it.next().captured(1);
    return names;
}
