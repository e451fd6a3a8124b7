#pragma once
// Hands a message to the desktop's mail client (xdg-email), which opens its
// compose window with recipients, subject, body and attachments filled in.

#include <QStringList>

struct MailMessage;

// The program and arguments that open the compose window.
QStringList mailClientCommand(const MailMessage& message);

// Throws std::invalid_argument for a bad address and std::runtime_error when
// the mail client cannot be started or refuses the message.
void openInMailClient(const MailMessage& message);
