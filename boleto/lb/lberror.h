#pragma once
// Failures of the boleto engine: a fixed Portuguese message the screens show
// as it is.

#include <QString>
#include <stdexcept>

class LBError : public std::runtime_error {
public:
    explicit LBError(const QString& message);
    QString message() const { return message_; }

    // The integer-conversion failure of the check-digit routines.
    static LBError notAnInteger(const QString& text);

private:
    QString message_;
};

// The operator cancelled (the print dialog): the caller stops without a message.
class LBAbort : public std::exception {
public:
    const char* what() const noexcept override { return "abort"; }
};
