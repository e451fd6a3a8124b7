#pragma once
// The exception every fiscal-document failure raises: a Portuguese message
// for the operator.

#include <QString>
#include <stdexcept>

class EZEDuDFeException : public std::runtime_error {
public:
    explicit EZEDuDFeException(const QString& mensagem) : std::runtime_error(mensagem.toStdString()) {}
    QString Message() const { return QString::fromStdString(what()); }
};

// A certificate whose private key cannot be exported.
class EZEDuDFeExceptionNoPrivateKey : public EZEDuDFeException {
public:
    using EZEDuDFeException::EZEDuDFeException;
};
