/*
 * Wraps one curl easy handle: the constructor sets the shared options, the setters add those of
 * one transfer, and perform() runs it and turns a failure code into an exception. Curl holds raw
 * pointers to this object, its error buffer and its lists, so the session must not move and must
 * outlive the run.
 */
#include "platform/net/curlsession.h"

#include <curl/curl.h>

#include <cstring>
#include <mutex>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

void globalInit() {
    static std::once_flag once;
    // Sessions may be built in several threads, but the global set-up must happen once, before the
    // first handle.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

CurlSession::CurlSession() {
    globalInit();
    curl_ = curl_easy_init();
    if (!curl_) throw std::runtime_error("Falha ao iniciar a biblioteca de rede.");
    curl_easy_setopt(curl_, CURLOPT_ERRORBUFFER, error_);
    // Keeps curl from using signals for time-outs, which do not mix with threads.
    curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl_, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl_, CURLOPT_SSL_VERIFYHOST, 2L);
    setTimeouts(30, 300);
}

CurlSession::~CurlSession() {
    for (curl_slist* list : lists_) curl_slist_free_all(list);
    curl_easy_cleanup(curl_);
}

void CurlSession::setList(int curlOption, const QStringList& items) {
    curl_slist* list = nullptr;
    for (const QString& item : items) list = curl_slist_append(list, item.toUtf8().constData());
    // Curl stores only the pointer, so the list is kept here until the destructor frees it. No
    // items gives a null list, which clears the option.
    lists_.push_back(list);
    curl_easy_setopt(curl_, CURLoption(curlOption), list);
}

void CurlSession::setTimeouts(int connectSeconds, int totalSeconds) {
    curl_easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT, long(connectSeconds));
    // A total of 0 means no limit.
    curl_easy_setopt(curl_, CURLOPT_TIMEOUT, long(totalSeconds));
}

void CurlSession::setCaFile(const QString& path) {
    if (!path.isEmpty()) curl_easy_setopt(curl_, CURLOPT_CAINFO, path.toLocal8Bit().constData());
}

void CurlSession::setUploadProgress(std::function<void(qint64, qint64)> progress) {
    progress_ = std::move(progress);
    watchProgress();
}

void CurlSession::setStopToken(std::stop_token stop) {
    stop_ = std::move(stop);
    watchProgress();
}

// curl calls this often, also while it connects or waits for an answer; a
// non-zero answer ends the transfer.
void CurlSession::watchProgress() {
    // One callback serves both progress and stopping, so it is switched on when either is in use.
    curl_easy_setopt(curl_, CURLOPT_NOPROGRESS, progress_ || stop_.stop_possible() ? 0L : 1L);
    curl_easy_setopt(curl_, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(
        curl_, CURLOPT_XFERINFOFUNCTION,
        +[](void* self, curl_off_t, curl_off_t, curl_off_t ultotal, curl_off_t ulnow) -> int {
            auto* session = static_cast<CurlSession*>(self);
            // Curl passes the total first; progress_ takes the bytes sent first.
            if (session->progress_) session->progress_(qint64(ulnow), qint64(ultotal));
            return session->stop_.stop_requested() ? 1 : 0;
        });
}

void CurlSession::setUploadData(QByteArray data) {
    upload_ = std::move(data);
    uploaded_ = 0;
    curl_easy_setopt(curl_, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl_, CURLOPT_INFILESIZE_LARGE, curl_off_t(upload_.size()));
    curl_easy_setopt(curl_, CURLOPT_READDATA, this);
    curl_easy_setopt(
        curl_, CURLOPT_READFUNCTION, +[](char* buffer, size_t size, size_t count, void* self) -> size_t {
            auto* session = static_cast<CurlSession*>(self);
            // With 40000 bytes and room for 16384, the calls give 16384, 16384 and 7232; a further
            // call gives 0, which means the end.
            const size_t n = std::min(size * count, size_t(session->upload_.size() - session->uploaded_));
            memcpy(buffer, session->upload_.constData() + session->uploaded_, n);
            session->uploaded_ += qsizetype(n);
            return n;
        });
}

void CurlSession::perform(const QString& what) {
    // Cleared so that an earlier failure's text is not reported again; when curl leaves it empty,
    // the general text for the code is used.
    error_[0] = '\0';
    const CURLcode code = curl_easy_perform(curl_);
    if (code == CURLE_OK) return;
    const QString reason = QString::fromLocal8Bit(error_[0] ? error_ : curl_easy_strerror(code));
    long systemError = 0;
    curl_easy_getinfo(curl_, CURLINFO_OS_ERRNO, &systemError);
    throw TransferFailure(u"%1: %2"_s.arg(what, reason), int(code), systemError);
}

long CurlSession::responseCode() const {
    long code = 0;
    curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &code);
    return code;
}
