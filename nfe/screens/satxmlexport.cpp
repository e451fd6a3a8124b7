/*
 * Packs a month's SAT XML files into zip archives and delivers them either attached to an e-mail
 * or uploaded by FTP, with the download links mailed afterwards. `run` drives it in a fixed order:
 * parse the month, write the archives, list those that now exist on disk, send, then report. The
 * archive list, the paths and the message texts are all derived from the same parsed month, so
 * writing and sending agree on the names. Failures inside `run` end in a dialog and false; the
 * status text is cleared on those ways out. Only the upload runs off the program's thread.
 */
#include "nfe/screens/satxmlexport.h"

#include "app/companymail.h"
#include "platform/db/connection.h"
#include "platform/mail/mailclient.h"
#include "platform/mail/mailmessage.h"
#include "platform/mail/smtpclient.h"
#include "platform/net/ftpclient.h"
#include "platform/net/ziparchive.h"
#include "platform/settings/protectedstore.h"
#include "platform/text/accents.h"
#include "platform/text/currency.h"
#include "platform/text/numberformat.h"
#include "platform/ui/backgroundwork.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/errorlog.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <utility>

using namespace Qt::StringLiterals;

// Two kinds of source: the first two folders collect files of many months, must exist and are
// filtered by file time; the other three belong to one month through the tag in their path and may
// be absent. The suffixes have to stay distinct, because base name and month tag are the same for
// all five and the uploaded archives land in one remote folder, where an equal name would replace
// the earlier one.
QList<SatArchive> satArchives(const ExportMonth& month) {
    const QString tag = month.tag();
    return {
        {u"sat/canc"_s, u"cfe*.xml"_s, true, true, u"-canc.zip"_s, u"Cancelados"_s},
        {u"sat/venda"_s, u"cfe*.xml"_s, true, true, u"-cfe.zip"_s, u"Validos"_s},
        {u"sat/canc/"_s + tag, u"cfe*.xml"_s, false, false, u"-xcanc.zip"_s, u"Cancelados."_s},
        {u"sat/venda/"_s + tag, u"cfe*.xml"_s, false, false, u"-xcfe.zip"_s, u"Validos."_s},
        {u"sat-cfe/"_s + tag, u"*.xml"_s, false, false, u"-sat.zip"_s, u"Validos."_s},
    };
}

QString satBaseName(const QString& fantasia) { return RetiraAcentos(QString(fantasia).remove(u' ')); }

// Gives none both when the row is missing and when the query or the revealing of the password
// throws, so the caller sees one case, "no parameters". The columns are read by position: the
// order of the select and of the fields must change together.
std::optional<FtpParameters> FtpParameters::read(Connection& db, const QString& programFolder) {
    try {
        const ResultSet rows =
            db.query(u"select endftp, usuftp, senhaftp, pastaftp1, pastaftp2, link from parametros where codigo = 1"_s);
        if (rows.rows.isEmpty()) return std::nullopt;
        const QVariantList& row = rows.rows.first();
        auto text = [&](int column) { return row.at(column).toString().trimmed(); };
        return FtpParameters{text(0), text(1), ProtectedStore(programFolder).reveal(text(2)),
                             text(3), text(4), row.at(5).toString()};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

QString satTransferredText(qint64 sent, qint64 total) {
    // Whole kilobytes of 1024 bytes: 2048 bytes sent show as 2.
    auto kb = [](qint64 bytes) { return formatFloat(u"##,###,##0", Currency::fromDouble(double(bytes) / 1024)); };
    return u"Transferidos: "_s + kb(sent) + u" Kb de "_s + kb(total) + u" Kb"_s;
}

// 512000 bytes in 10 seconds give 500 / 10 = 50 KB/s. With no time elapsed the rate is 0, which
// avoids the division, and the time part is left out.
QString satRateText(qint64 sent, double seconds) {
    const double rate = seconds > 0 ? double(sent) / 1024 / seconds : 0;
    QString text = u"Taxa de Transferência: "_s + formatFloat(u"0.00", Currency::fromDouble(rate)) + u" KB/s; "_s;
    if (seconds > 0) {
        const int whole = int(seconds);
        // The parts are padded with spaces, not zeros: 3725.9 seconds are cut to 3725 and show as
        // " 1: 2: 5".
        text += u"Tempo de download %1:%2:%3"_s.arg(whole / 3600, 2).arg(whole / 60 % 60, 2).arg(whole % 60, 2);
    }
    return text;
}

SatXmlExport::SatXmlExport(ExportCompany company, DocumentRow conf, QString programFolder, Connection& db)
    : company_(std::move(company)), conf_(std::move(conf)), programFolder_(std::move(programFolder)), db_(db) {}

void SatXmlExport::status(const QString& text) const {
    if (OnStatus) OnStatus(text);
}

// The archive lies in the folder it is made from. The patterns take only .xml files, so an archive
// is never packed into the next one.
QString SatXmlExport::archivePath(const SatArchive& archive, const ExportMonth& month) const {
    return QDir(programFolder_).filePath(archive.folder) + u'/' + baseName() + month.tag() + archive.suffix;
}

// Throws when a required folder is missing or an old archive cannot be removed; `run` turns that
// into the error dialog. Archives already written by then stay on disk.
void SatXmlExport::writeArchives(const ExportMonth& month) const {
    // The month is a half-open range: for December 2024, from 2024-12-01 00:00 up to but not
    // including 2025-01-01 00:00, so the last instant of the month still counts.
    const QDateTime from(QDate(month.year, month.month, 1), QTime(0, 0));
    const QDateTime to = from.addMonths(1);
    for (const SatArchive& archive : satArchives(month)) {
        const QDir dir(QDir(programFolder_).filePath(archive.folder));
        if (!dir.exists()) {
            if (archive.required) throw std::runtime_error(u"Pasta não encontrada: %1"_s.arg(dir.path()).toStdString());
            continue;
        }
        QStringList files;
        // The listing does not go into subfolders, so the month folders below sat/canc and
        // sat/venda are not taken in by the first two archives.
        for (const QFileInfo& file : dir.entryInfoList({archive.pattern}, QDir::Files | QDir::Hidden, QDir::Name)) {
            const QDateTime changed = file.lastModified();
            if (!archive.byFileTime || (changed >= from && changed < to)) files << file.absoluteFilePath();
        }
        // An archive of an earlier run never goes in place of this one.
        const QString path = archivePath(archive, month);
        // Removed before the file list is looked at: a rerun that finds no files leaves no
        // archive, and `readyArchives` then skips it.
        if (QFile::exists(path) && !QFile::remove(path))
            throw std::runtime_error(u"Não foi possível substituir o arquivo %1"_s.arg(path).toStdString());
        if (!files.isEmpty()) addFilesToZip(path, files);
    }
}

// Goes by what is on disk, so it has to run after `writeArchives` for the same month.
QList<SatArchive> SatXmlExport::readyArchives(const ExportMonth& month) const {
    QList<SatArchive> ready;
    for (const SatArchive& archive : satArchives(month))
        if (QFileInfo(archivePath(archive, month)).isFile()) ready << archive;
    return ready;
}

// The mail client text ends with the company's `descricao`, the SMTP one with the month as typed.
QStringList SatXmlExport::mailText(const ExportMonth& month, bool forMailClient) const {
    QStringList text{u" "_s,
                     u"Arquivos XML do SAT CF-e a ser importado pelo seu sistema fiscal"_s,
                     u" "_s,
                     u"<<< A T E N Ç Ã O >>>"_s,
                     u"O arquivo identificado com o final -sat, é o mais completo e contém tanto xml de cancelamento "
                     "quanto de venda juntos. "_s,
                     u" "_s};
    if (forMailClient) text << u" "_s << company_.descricao;
    else text << u"ref mês "_s + month.typed;
    return text;
}

MailMessage SatXmlExport::smtpMessage(const QStringList& text, const QStringList& attachments) const {
    MailMessage message;
    message.subject = u"Arquivos SAT CF-e -"_s + baseName();
    message.fromName = baseName();
    const QString own = company_.email.trimmed();
    const QString login = conf_.trimmed(u"CFG_USUARIO"_s);
    // SMTP servers commonly refuse a sender other than the account logged in, so the login becomes
    // the sender and the company's own address receives the replies.
    if (own != login) {
        message.from = login;
        message.replyTo = own;
    } else {
        message.from = own;
    }
    message.to = {company_.hp.trimmed()};
    message.body = text.join(u"\r\n"_s);
    message.attachments = attachments;
    return message;
}

MailMessage SatXmlExport::mailClientMessage(const QStringList& text, const QStringList& attachments) const {
    MailMessage message;
    message.from = mailClientSender(company_, conf_);
    message.to = {company_.hp.trimmed()};
    message.subject = u"Arquivos SAT CF-e -"_s + baseName();
    message.body = text.join(u"\r\n"_s);
    message.attachments = attachments;
    return message;
}

namespace {

// One archive in place of the remote one of its name. Runs away from the
// program's thread: it touches nothing but the server and the file.
void uploadArchive(const FtpAccount& account, const FtpParameters& parameters, const QString& file,
                   std::stop_token stop, const std::function<void(qint64, qint64, double)>& progress) {
    // A new client for each file starts again from the login folder, so the folder changes below
    // do not pile up from one file to the next.
    FtpClient ftp(account, std::move(stop));
    QElapsedTimer started;
    started.start();
    // The clock restarts with each file, and this callback hands the time on in seconds with
    // fractions.
    ftp.setProgress([&](qint64 sent, qint64 total) { progress(sent, total, double(started.nsecsElapsed()) / 1e9); });
    ftp.changeFolder(parameters.folder1);
    if (!parameters.folder2.isEmpty()) ftp.changeFolder(parameters.folder2);
    const QString name = QFileInfo(file).fileName();
    try {
        ftp.remove(name);
    } catch (const std::exception&) {
        // Nothing of that name there yet.
    }
    // Appended to nothing: the remote copy equals the local file.
    ftp.upload(file, name, true);
}

// The mail text naming the download address of each uploaded file.
QStringList ftpLinks(const FtpParameters& parameters, const ExportMonth& month, const QStringList& files) {
    QStringList links{u"Arquivos XML do SAT CF-e a ser importado pelo seu sistema fiscal ref mês "_s + month.typed,
                      u" "_s, u" "_s};
    // The link and the file name are joined as they are, so the stored link has to end with its
    // own separator.
    for (const QString& file : files) links << parameters.link + QFileInfo(file).fileName() << u" "_s;
    return links;
}

}  // namespace

// True comes only after the whole delivery went through and the operator was told that the program
// will end; nothing here closes it.
bool SatXmlExport::run(const QString& typedMonth, Route route) {
    const std::optional<ExportMonth> month = ExportMonth::parse(typedMonth);
    if (!month) {
        dialogs().warning(u"Informe o mês e o ano (MM/AAAA)!"_s);
        return false;
    }
    status(u"Compactando..."_s);
    QStringList archives;
    try {
        writeArchives(*month);
        for (const SatArchive& archive : readyArchives(*month)) archives << archivePath(archive, *month);
        status(u"Enviando ..."_s);
        if (route == Route::Mail) {
            // `sendMessage` has already cleared the status and told the operator when it returns
            // false, so nothing more is shown here.
            if (!sendMessage(mailText(*month, company_.viaMailClient()), archives)) return false;
        } else {
            const std::optional<FtpParameters> parameters = FtpParameters::read(db_, programFolder_);
            if (!parameters) {
                noCommunication(u"Faltam os parâmetros do servidor de envio (FTP)."_s);
                return false;
            }
            // Caught apart from the outer handler so that a failure of the upload is shown as a
            // communication problem, with its reason, and no mail with links goes out.
            try {
                if (!upload(*parameters, archives)) {
                    noCommunication(u"Envio cancelado."_s);
                    return false;
                }
            } catch (const std::exception& e) {
                appendErrorLog(QString::fromUtf8(e.what()));
                noCommunication(QString::fromUtf8(e.what()));
                return false;
            }
            QStringList text = ftpLinks(*parameters, *month, archives);
            // `ftpLinks` does not add the `descricao` that `mailText` puts in the mail client's
            // text, so it is added here.
            if (company_.viaMailClient()) text << u" "_s << u" "_s << company_.descricao;
            if (!sendMessage(text, {})) return false;
        }
    } catch (const std::exception& e) {
        status({});
        const QString message = QString::fromUtf8(e.what());
        appendErrorLog(message);
        dialogs().error(message);
        return false;
    }
    status({});
    QStringList names;
    for (const QString& archive : std::as_const(archives)) names << QFileInfo(archive).fileName();
    dialogs().info(u"Processo concluído! Arquivos: "_s + names.join(u", "_s) +
                       u"\r\nO programa será encerrado.\r\nEntre novamente para continuar com os trabalhos."_s,
                   QString());
    return true;
}

void SatXmlExport::noCommunication(const QString& reason) const {
    status({});
    dialogs().ask(u"No momento o servidor para envio está incomunicável.\r\nTente novamente mais tarde!\r\n"
                  "Caso esteja sem internet, providencie a manutenção do acesso e tente novamente.\r\n\r\n"_s +
                      reason,
                  u"Sem Comunicação!!!"_s, DialogButtons::Ok, DialogIcon::Error);
}

// With a mail client, true means only that the message was handed over to it; with SMTP it means
// that `sendMailShowingWork` returned true.
bool SatXmlExport::sendMessage(const QStringList& text, const QStringList& attachments) const {
    if (company_.viaMailClient()) {
        openInMailClient(mailClientMessage(text, attachments));
        return true;
    }
    // Checked before any connection is tried, so the operator reads which setting is missing.
    if (const QString missing = missingSmtpSetting(company_, conf_); !missing.isEmpty()) {
        status({});
        dialogs().error(u"O e-mail não foi enviado!\r\n"_s + missing);
        return false;
    }
    status(u"Enviando e-mail..."_s);
    SmtpAccount account = smtpAccountOf(conf_, SmtpSecurity::StartTls, programFolder_);
    account.caFile = caFile;
    if (!sendMailShowingWork(account, smtpMessage(text, attachments))) {
        status({});
        dialogs().error(u"O e-mail não foi enviado!\r\nEnvio cancelado."_s);
        return false;
    }
    return true;
}

// False is reported by `run` as a cancelled upload; a failure of the transfer is expected as an
// exception.
bool SatXmlExport::upload(const FtpParameters& parameters, const QStringList& files) const {
    const FtpAccount account{parameters.host, ftpPort, parameters.user, parameters.password, true};
    // The work's progress is told to OnProgress on this thread, in order;
    // `here` bounds it to this call.
    QObject here;
    const auto progress = [&here, this](qint64 sent, qint64 total, double seconds) {
        // Called from the working thread, so the values are copied into a queued call that runs on
        // the thread owning `here`. Calls still waiting when `here` is destroyed are dropped by
        // Qt.
        QMetaObject::invokeMethod(
            &here,
            [this, sent, total, seconds] {
                if (OnProgress) OnProgress(sent, total, seconds);
            },
            Qt::QueuedConnection);
    };
    return runInBackground(u"FTP"_s, u"Enviando arquivos para %1..."_s.arg(parameters.host), [&](std::stop_token stop) {
        for (const QString& file : files) uploadArchive(account, parameters, file, stop, progress);
    });
}
