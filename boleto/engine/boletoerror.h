#pragma once
// The boleto engine refuses bad data and failed steps with an exception that
// carries the Portuguese message the screens show as it stands.

#include <QString>
#include <stdexcept>

class BoletoError : public std::runtime_error {
public:
    explicit BoletoError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};
