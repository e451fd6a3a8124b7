#pragma once
// Uploads to an FTP server: change folder, upload (or append), delete, with
// progress. Passive mode unless told otherwise. A stop asked through the
// client's stop token ends the operation under way at once, also while it
// connects or waits for the server, and makes it throw.

#include <QString>
#include <functional>
#include <stop_token>

struct FtpAccount {
    QString host;
    int port = 21;
    QString user;
    QString password;
    bool passive = true;
    int timeoutSeconds = 60;
};

class FtpClient {
public:
    explicit FtpClient(FtpAccount account, std::stop_token stop = {})
        : account_(std::move(account)), stop_(std::move(stop)) {}

    // Bytes sent and total, during uploads.
    void setProgress(std::function<void(qint64 sent, qint64 total)> progress) { progress_ = std::move(progress); }

    // All throw std::runtime_error with the server's reason.
    // Relative to the current folder; "/" goes back to the login folder.
    void changeFolder(const QString& folder);
    const QString& folder() const { return folder_; }
    void upload(const QString& localFile, const QString& remoteName, bool append = false);
    void remove(const QString& remoteName);

private:
    QString url(const QString& name) const;
    void checkName(const QString& name) const;

    FtpAccount account_;
    std::stop_token stop_;
    QString folder_;  // below the login folder, "/"-separated, no leading "/"
    std::function<void(qint64, qint64)> progress_;
};
