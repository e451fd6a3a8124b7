#pragma once
// Sends a message through an SMTP server: implicit TLS, STARTTLS or plain,
// with or without login. The server's certificate is always verified.

#include <QString>
#include <stdexcept>
#include <stop_token>

struct MailMessage;

// A message the server did not take: why, as the operator reads it (the
// server not found or not reachable, the connection refused, no answer in
// time, the login refused...), and the mail library's own words for the
// error log.
class MailNotSent : public std::runtime_error {
public:
    MailNotSent(const QString& reason, QString detail)
        : std::runtime_error(reason.toStdString()), detail_(std::move(detail)) {}
    const QString& detail() const { return detail_; }

private:
    QString detail_;
};

enum class SmtpSecurity { None, StartTls, ImplicitTls };

struct SmtpAccount {
    QString host;
    int port = 587;
    SmtpSecurity security = SmtpSecurity::StartTls;
    bool authenticate = true;
    QString user;
    QString password;
    QString caFile;  // extra trusted certificates (PEM); empty: the system's
    int timeoutSeconds = 60;
};

// Returns only once the server accepted the message; throws MailNotSent
// otherwise (refused login, refused recipient, TLS failure, a stop asked
// through `stop`) and std::invalid_argument for a bad address.
void sendMail(const SmtpAccount& account, const MailMessage& message, std::stop_token stop = {});
