/*
 * Sends a message through a company's own SMTP account. sendCompanyMail checks the account, then
 * the addresses, and only then reveals the stored password and sends in the background while the
 * operator sees a work window. A refusal, a cancelled sending or an exception while sending ends
 * in one error dialog and a false result.
 */
#include "app/companymail.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "platform/db/dataset.h"
#include "platform/mail/mailmessage.h"
#include "platform/mail/smtpclient.h"
#include "platform/settings/protectedstore.h"
#include "platform/ui/backgroundwork.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/errorlog.h"

using namespace Qt::StringLiterals;

std::optional<ReportMailServer> companyMailServer(int company) {
    Dataset* config = dmvend->tblconfnfe;
    if (!config->connection()) return std::nullopt;  // no NF-e settings file
    // The dataset belongs to dmvend: it is opened on first use and left open, and locate() moves
    // its current row.
    if (!config->isActive()) config->open();
    if (!config->locate(u"EMP_CODIGO"_s, company)) return std::nullopt;
    auto value = [config](const QString& field) { return config->fieldByName(field).asString(); };
    return ReportMailServer{value(u"CFG_SMTP"_s), value(u"CFG_PORTA"_s), value(u"CFG_USUARIO"_s),
                            value(u"CFG_SENHA"_s), value(u"CFG_SSL"_s)};
}

bool sendMailShowingWork(const SmtpAccount& account, const MailMessage& message) {
    try {
        return runInBackground(u"E-mail"_s, u"Enviando e-mail para %1..."_s.arg(account.host),
                               [&](std::stop_token stop) { sendMail(account, message, stop); });
    } catch (const MailNotSent& failure) {
        // The operator reads why in Portuguese; the library's words go to the log.
        appendErrorLog(failure.detail());
        // Passed on unchanged, so the caller still has a message for the operator.
        throw;
    }
}

QString missingMailAddress(const MailMessage& message) {
    if (message.from.trimmed().isEmpty())
        return u"Falta o e-mail da empresa: informe-o em Cadastros > Empresas."_s;
    if (message.recipients().isEmpty()) return u"Falta o e-mail do destinatário."_s;
    return {};
}

QString missingMailAccount(int company) {
    const std::optional<ReportMailServer> server = companyMailServer(company);
    if (!server) return u"Falta configuração da nota fiscal eletrônica!"_s;
    if (server->host.trimmed().isEmpty())
        return u"Nenhuma conta de e-mail está configurada para a empresa %1: informe o servidor SMTP, a porta, "
               "o usuário e a senha em Utilitários > Configuração da Nota Fiscal Eletrônica."_s.arg(company);
    return {};
}

bool sendCompanyMail(int company, const MailMessage& message, const QString& where) {
    const auto notSent = [&where](const QString& reason) {
        dialogs().error(u"O e-mail não foi enviado!\n"_s + reason + (where.isEmpty() ? QString() : u'\n' + where));
        return false;
    };
    QString missing = missingMailAccount(company);
    // Only one reason is shown, and a missing account goes before a missing address.
    if (missing.isEmpty()) missing = missingMailAddress(message);
    if (!missing.isEmpty()) return notSent(missing);
    try {
        // The optional holds a value here, because missingMailAccount() reports a missing settings
        // file or row above.
        ReportMailServer server = *companyMailServer(company);
        // Inside the try, so an exception from revealing the password is told like a failed
        // sending.
        server.password = ProtectedStore(gPastaSistema).reveal(server.password);
        const SmtpAccount account = reportMailAccount(server);
        // False means only that the operator gave up; failures arrive as exceptions.
        if (!sendMailShowingWork(account, message)) return notSent(u"Envio cancelado."_s);
    } catch (const std::exception& e) {
        return notSent(QString::fromUtf8(e.what()));
    }
    dialogs().message(u"O e-mail foi enviado com sucesso!"_s);
    return true;
}
