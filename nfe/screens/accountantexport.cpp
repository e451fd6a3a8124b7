/*
 * Gathers what a monthly mailing needs: the month from the typed text, the company from its
 * dataset row, and the mail account from the confnfe row. A caller reads the company and settings
 * rows first, asks missingSmtpSetting whether they suffice, and then builds the account with
 * smtpAccountOf.
 */
#include "nfe/screens/accountantexport.h"

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/mail/smtpclient.h"
#include "platform/settings/protectedstore.h"

#include <QDate>
#include <QDir>

using namespace Qt::StringLiterals;

std::optional<ExportMonth> ExportMonth::parse(const QString& typed) {
    bool monthOk = false, yearOk = false;
    const int month = typed.mid(0, 2).toInt(&monthOk);
    const int year = typed.mid(3, 4).toInt(&yearOk);
    // toInt ignores surrounding blanks, so "202 " would pass as the year 202; the trimmed length
    // catches that. QDate then refuses months outside 1 to 12. The third character is skipped
    // unchecked, and "3 /2024" still reads as March.
    if (!monthOk || !yearOk || typed.mid(3, 4).trimmed().size() != 4 || !QDate(year, month, 1).isValid())
        return std::nullopt;
    return ExportMonth{year, month, typed};
}

QString ExportMonth::tag() const { return u"%1%2"_s.arg(year, 4, 10, QChar(u'0')).arg(month, 2, 10, QChar(u'0')); }

ExportCompany ExportCompany::current(const Dataset& empresa) {
    // Reads whichever row the dataset stands on, so it must be positioned on the company
    // beforehand.
    auto text = [&](const QString& column) { return empresa.fieldByName(column).asString(); };
    return {text(u"EMP_FANTASIA"_s), text(u"EMP_DESCRICAO"_s), text(u"EMP_EMAIL"_s), text(u"EMP_HP"_s),
            text(u"EMP_LOTES"_s).trimmed()};
}

DocumentRow confNFeRow(Connection& sqlite, const QVariant& company) {
    return DocumentRow::first(sqlite, u"select * from confnfe where emp_codigo = :emp"_s, {{u"emp"_s, company}});
}

QString mailClientSender(const ExportCompany& company, const DocumentRow& conf) {
    const QString own = company.email.trimmed();
    return own.isEmpty() ? conf.trimmed(u"CFG_USUARIO"_s) : own;
}

bool hasSmtpAccount(const DocumentRow& conf) { return !conf.trimmed(u"CFG_SMTP"_s).isEmpty(); }

QString missingSmtpSetting(const ExportCompany& company, const DocumentRow& conf) {
    // One gap is reported at a time, the server before the address.
    if (!hasSmtpAccount(conf)) return u"Falta o servidor de e-mail (SMTP) na configuração da nota fiscal eletrônica."_s;
    if (company.hp.trimmed().isEmpty())
        return u"Falta o e-mail do departamento fiscal (contador) no cadastro da empresa."_s;
    return {};
}

SmtpAccount smtpAccountOf(const DocumentRow& conf, SmtpSecurity otherwise, const QString& programFolder) {
    SmtpAccount account;
    account.host = conf.trimmed(u"CFG_SMTP"_s);
    // A blank or non-numeric port becomes 0; no default is filled in here.
    account.port = conf.trimmed(u"CFG_PORTA"_s).toInt();
    account.user = conf.trimmed(u"CFG_USUARIO"_s);
    // Revealed for the login only.
    account.password = ProtectedStore(programFolder).reveal(conf.text(u"CFG_SENHA"_s));
    // The letter is compared exactly, so "s" counts as any other value and takes `otherwise`, as a
    // blank does.
    const QString ssl = conf.trimmed(u"CFG_SSL"_s);
    account.security = ssl == u"S"_s ? SmtpSecurity::ImplicitTls : ssl == u"T"_s ? SmtpSecurity::StartTls : otherwise;
    account.authenticate = true;
    return account;
}

QString absoluteFolder(const QString& path, const QString& base) {
    // Backslashes are turned first so that Qt sees the folder levels. With base "C:/app",
    // "notas\..\xml" gives "C:/app/xml"; an empty path gives the base itself.
    return QDir::cleanPath(QDir(base).absoluteFilePath(QString(path).replace(u'\\', u'/')));
}
