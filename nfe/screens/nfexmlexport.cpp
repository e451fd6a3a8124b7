/*
 * Packs one month's NF-e and event XML files into a ZIP and passes it on by e-mail. Everything
 * starts in run: it parses the typed month, gathers and filters the files, replaces the archive,
 * then takes either the SMTP road or the mail client road. Both roads answer a bool and report
 * their own failures, so run adds only the closing message on success. The archive stays in the
 * month's NFe folder afterwards, which is why the messages give its path.
 */
#include "nfe/screens/nfexmlexport.h"

#include "app/companymail.h"
#include "nfe/screens/xmlcontador.h"
#include "platform/mail/mailclient.h"
#include "platform/mail/mailmessage.h"
#include "platform/mail/smtpclient.h"
#include "platform/net/ziparchive.h"
#include "platform/ui/dialogs.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {
const QString NoFiles = u"Não existem arquivos a serem transmitidos!"_s;
const QString ArchiveLine = u"\r\nArquivo: "_s;
}

NFeXmlExport::NFeXmlExport(ExportCompany company, DocumentRow conf, QString programFolder)
    : company_(std::move(company)), conf_(std::move(conf)), programFolder_(std::move(programFolder)) {}

QString NFeXmlExport::monthFolder(const ExportMonth& month) const {
    return absoluteFolder(conf_.text(u"CFG_ENVIO"_s), programFolder_) + u'/' + month.tag() + u"/NFe"_s;
}

QString NFeXmlExport::archiveName(const ExportMonth& month) const {
    return company_.fantasia.trimmed() + month.tag() + u".zip"_s;
}

QStringList NFeXmlExport::xmlFiles(const QString& folder) {
    const QDir dir(folder);
    QStringList files;
    // QDir matches name filters without regard to case unless told otherwise. Subfolders are not
    // entered, and a folder that does not exist gives an empty list.
    for (const QString& name : dir.entryList({u"*.xml"_s}, QDir::Files | QDir::Hidden, QDir::Name))
        files << dir.filePath(name);
    return files;
}

void NFeXmlExport::status(const QString& text) const {
    // The handler is optional; calling an empty std::function would throw.
    if (OnStatus) OnStatus(text);
}

MailMessage NFeXmlExport::smtpMessage(const ExportMonth& month, const QString& archive) const {
    MailMessage message;
    message.from = conf_.trimmed(u"CFG_USUARIO"_s);
    message.fromName = company_.fantasia.trimmed();
    message.replyTo = company_.email.trimmed();
    // The hp field holds the recipient's address, here and in mailClientMessage.
    message.to = {company_.hp.trimmed()};
    message.subject = u"Arquivos XML"_s;
    message.body = u"Arquivos XML ref mês "_s + month.typed;
    message.attachments = {archive};
    // The charset is changed only when CFG_SSL is "S"; otherwise the message keeps its default.
    if (conf_.trimmed(u"CFG_SSL"_s) == u"S"_s) message.charset = "ISO-8859-1";
    return message;
}

MailMessage NFeXmlExport::mailClientMessage(const QString& archive) const {
    MailMessage message;
    message.from = mailClientSender(company_, conf_);
    message.to = {company_.hp.trimmed()};
    message.subject = u"Arquivos NF-e"_s;
    message.body = u"Arquivos XML da nota fiscal eletrônica a ser importado pelo seu sistema fiscal"_s;
    message.attachments = {archive};
    return message;
}

QStringList NFeXmlExport::eventFiles(const ExportMonth& month) const {
    const QString folder =
        absoluteFolder(conf_.text(u"CFG_ENVIO"_s), programFolder_) + u'/' + month.tag() + u"/Evento"_s;
    QStringList files;
    // Unlike xmlFiles this goes down into subfolders. A month without an Evento folder yields
    // nothing and is no error.
    QDirIterator it(folder, {u"*.xml"_s}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) files << it.next();
    // QDirIterator promises no order; sorting by full path makes the list the same on every run.
    files.sort();
    return files;
}

void NFeXmlExport::run(const QString& typedMonth, bool viaMailClient) {
    status(u"Compactando..."_s);
    const std::optional<ExportMonth> month = ExportMonth::parse(typedMonth);
    const QString folder = month ? monthFolder(*month) : QString();
    // An unreadable month, a missing folder and a list left empty by the filter all end in the
    // same "no files" message. Events alone are not looked for when the NFe folder is missing.
    const QStringList files = month && QFileInfo(folder).isDir()
                                  ? ArquivosParaOContador(xmlFiles(folder) + eventFiles(*month))
                                  : QStringList();
    if (files.isEmpty()) {
        status({});
        dialogs().message(NoFiles);
        return;
    }
    // The month can be dereferenced here because a non-empty list implies that it was parsed. The
    // ZIP sits beside the XML files but is not picked up by a later run, since only "*.xml" is
    // gathered.
    const QString archive = folder + u'/' + archiveName(*month);
    try {
        // A fresh archive: one left by an earlier run may hold files no longer wanted.
        if (QFile::exists(archive) && !QFile::remove(archive))
            throw std::runtime_error("Não foi possível substituir o arquivo " + archive.toStdString());
        addFilesToZip(archive, files);
    } catch (const std::exception& e) {
        status({});
        dialogs().error(QString::fromUtf8(e.what()));
        return;
    }
    status(u"Enviando ..."_s);
    // Either the company's setting or the caller's flag is enough to choose the mail client; SMTP
    // needs both to be off.
    const bool sent = !company_.viaMailClient() && !viaMailClient ? sendSmtp(*month, archive) : handToMailClient(archive);
    status({});
    if (sent) dialogs().message(u"Processo concluído!"_s + ArchiveLine + archive);
}

// Each failure says what is missing or what the server answered, and where the archive is.
bool NFeXmlExport::sendSmtp(const ExportMonth& month, const QString& archive) const {
    // Answers false so that each failure can be returned in one step, which also keeps run from
    // showing its closing message.
    const auto notSent = [&](const QString& reason) {
        dialogs().error(u"O e-mail não foi enviado!\r\n"_s + reason + ArchiveLine + archive);
        return false;
    };
    if (const QString missing = missingSmtpSetting(company_, conf_); !missing.isEmpty()) return notSent(missing);
    status(u"Enviando e-mail..."_s);
    SmtpAccount account = smtpAccountOf(conf_, SmtpSecurity::None, programFolder_);
    account.caFile = caFile;
    try {
        // A false answer means that the operator cancelled; a failure of the send arrives as an
        // exception and is reported with its own text.
        if (!sendMailShowingWork(account, smtpMessage(month, archive))) return notSent(u"Envio cancelado."_s);
    } catch (const std::exception& e) {
        return notSent(QString::fromUtf8(e.what()));
    }
    dialogs().message(u"O e-mail foi enviado com sucesso!"_s);
    return true;
}

// True means only that the message was handed over: the operator still has to send it from the
// mail client, as the closing hint says.
bool NFeXmlExport::handToMailClient(const QString& archive) const {
    try {
        openInMailClient(mailClientMessage(archive));
    } catch (const std::exception& e) {
        // Cleared before the dialog so that the panel does not go on saying "Enviando" behind the
        // error.
        status({});
        dialogs().error(QString::fromUtf8(e.what()));
        return false;
    }
    dialogs().info(
        u"Caso o programa de email não tenha sido aberto, verifique no rodapé\r\ne clique no botão para enviar."_s,
        QString());
    return true;
}
