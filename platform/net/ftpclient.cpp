/*
 * Each operation opens its own curl session, so no login or server-side folder lasts from one call
 * to the next. What carries over is folder_, which url() builds into every address. A folder
 * change is tried on the server before it is kept.
 */
#include "platform/net/ftpclient.h"

#include "platform/net/curlsession.h"

#include <QFile>
#include <QUrl>
#include <curl/curl.h>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

[[noreturn]] void failFtp(const QString& message) { throw std::runtime_error(message.toStdString()); }

void connectAs(CurlSession& session, const FtpAccount& account, const QString& url, std::stop_token stop) {
    CURL* curl = session.handle();
    curl_easy_setopt(curl, CURLOPT_URL, url.toUtf8().constData());
    curl_easy_setopt(curl, CURLOPT_USERNAME, account.user.toUtf8().constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, account.password.toUtf8().constData());
    // Active mode: the server connects back, and "-" lets curl pick the local address.
    if (!account.passive) curl_easy_setopt(curl, CURLOPT_FTPPORT, "-");
    // Only connecting is limited in time, so a long upload is not cut off.
    session.setTimeouts(account.timeoutSeconds, 0);
    session.setStopToken(std::move(stop));
}

}  // namespace

void FtpClient::checkName(const QString& name) const {
    // A name is one entry of the folder: no path, no line break that would end the command.
    if (name.isEmpty() || name == u"." || name == u".." || name.contains(u'/') || name.contains(u'\r') ||
        name.contains(u'\n'))
        failFtp(u"Nome de arquivo inválido para FTP: %1"_s.arg(name));
}

QString FtpClient::url(const QString& name) const {
    QString path;
    // Parts are encoded one by one so that the slashes between them survive: folder "a/maio 1"
    // becomes "a/maio%201/". An empty name leaves the address of the folder itself.
    for (const QString& part : folder_.split(u'/', Qt::SkipEmptyParts))
        path += QString::fromLatin1(QUrl::toPercentEncoding(part)) + u'/';
    return u"ftp://%1:%2/%3%4"_s.arg(account_.host)
        .arg(account_.port)
        .arg(path, QString::fromLatin1(QUrl::toPercentEncoding(name)));
}

void FtpClient::changeFolder(const QString& folder) {
    // From "a/b", "../c" gives "a/c" and "/c" gives "c"; ".." at the top stays there.
    QStringList parts = folder.startsWith(u'/') ? QStringList() : folder_.split(u'/', Qt::SkipEmptyParts);
    for (const QString& part : folder.split(u'/', Qt::SkipEmptyParts)) {
        if (part == u"..") {
            if (!parts.isEmpty()) parts.removeLast();
        } else if (part != u".") {
            checkName(part);
            parts << part;
        }
    }
    // url() reads folder_, so the new value must be in place for the check and is put back if that
    // fails.
    const QString previous = std::exchange(folder_, parts.join(u'/'));
    // The folder must exist: listing nothing from it makes the server enter it.
    CurlSession session;
    connectAs(session, account_, url({}), stop_);
    curl_easy_setopt(session.handle(), CURLOPT_NOBODY, 1L);
    try {
        session.perform(u"Pasta %1 não encontrada no servidor FTP"_s.arg(folder));
    } catch (...) {
        folder_ = previous;
        throw;
    }
}

void FtpClient::upload(const QString& localFile, const QString& remoteName, bool append) {
    checkName(remoteName);
    QFile file(localFile);
    if (!file.open(QIODevice::ReadOnly)) failFtp(u"Não foi possível ler %1: %2"_s.arg(localFile, file.errorString()));
    CurlSession session;
    connectAs(session, account_, url(remoteName), stop_);
    // The whole file is held in memory during the transfer.
    session.setUploadData(file.readAll());
    if (append) curl_easy_setopt(session.handle(), CURLOPT_APPEND, 1L);
    if (progress_) session.setUploadProgress(progress_);
    session.perform(u"Falha ao enviar %1 por FTP"_s.arg(remoteName));
}

void FtpClient::remove(const QString& remoteName) {
    // The name goes into the DELE command as it is, without the encoding url() applies, so this
    // check must come first.
    checkName(remoteName);
    CurlSession session;
    connectAs(session, account_, url({}), stop_);
    // Keeps curl from listing the folder; entering it is enough.
    curl_easy_setopt(session.handle(), CURLOPT_NOBODY, 1L);
    // Sent after curl has entered the folder of the URL.
    session.setList(CURLOPT_POSTQUOTE, {u"DELE "_s + remoteName});
    session.perform(u"Falha ao apagar %1 no servidor FTP"_s.arg(remoteName));
}
