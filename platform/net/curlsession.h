#pragma once
// One libcurl easy handle with the settings every transfer here shares
// (peer verification on, time-outs, error text) and the run that turns a
// failure into a std::runtime_error carrying curl's reason.

#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>
#include <stop_token>
#include <vector>

typedef void CURL;
struct curl_slist;

// A transfer that failed: "<what>: <curl's reason>", with curl's code and
// the system's error number of the connection (0 when there is none), for
// callers that tell the operator why in their own words.
class TransferFailure : public std::runtime_error {
public:
    TransferFailure(const QString& message, int code, long systemError)
        : std::runtime_error(message.toStdString()), code_(code), systemError_(systemError) {}
    int code() const { return code_; }
    long systemError() const { return systemError_; }

private:
    int code_;
    long systemError_;
};

class CurlSession {
public:
    CurlSession();
    ~CurlSession();
    CurlSession(const CurlSession&) = delete;
    CurlSession& operator=(const CurlSession&) = delete;

    CURL* handle() const { return curl_; }

    // A list option (CURLOPT_MAIL_RCPT, CURLOPT_QUOTE, ...); the list lives
    // as long as the session.
    void setList(int curlOption, const QStringList& items);

    void setTimeouts(int connectSeconds, int totalSeconds);
    void setCaFile(const QString& path);
    // Progress of an upload: bytes sent and total (0 when unknown).
    void setUploadProgress(std::function<void(qint64, qint64)> progress);
    // A stop asked through `stop` ends the transfer where it is, also while it
    // still connects or waits for the server: perform() then throws.
    void setStopToken(std::stop_token stop);
    // Sends `data` as the upload body.
    void setUploadData(QByteArray data);

    // Throws TransferFailure "<what>: <curl's reason>" on failure.
    void perform(const QString& what);

    // Last response code of the server (SMTP, FTP, HTTP).
    long responseCode() const;

private:
    CURL* curl_;
    std::vector<curl_slist*> lists_;
    char error_[256] = {};
    QByteArray upload_;
    qsizetype uploaded_ = 0;
    std::function<void(qint64, qint64)> progress_;
    std::stop_token stop_;

    void watchProgress();
};
