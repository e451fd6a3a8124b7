#pragma once
// Sends a message through an SMTP server: implicit TLS, STARTTLS or plain,
// with or without login. The server's certificate is always verified.

#include <QString>
#include <stop_token>

struct MailMessage;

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

// Returns only once the server accepted the message; throws
// std::runtime_error with the server's reason otherwise (refused login,
// refused recipient, TLS failure, a stop asked through `stop`) and
// std::invalid_argument for a bad address.
void sendMail(const SmtpAccount& account, const MailMessage& message, std::stop_token stop = {});
