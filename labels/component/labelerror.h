#pragma once
// The label component and its printer languages refuse a value, and report a
// port failure, with an exception carrying the Portuguese message the screens
// show as it stands.

#include <QString>
#include <stdexcept>

class LabelError : public std::runtime_error {
public:
    explicit LabelError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// Refuses a value outside minimo..maximo with `mensagem`.
inline void ExigirFaixa(qint64 valor, qint64 minimo, qint64 maximo, const QString& mensagem) {
    if (valor < minimo || valor > maximo) throw LabelError(mensagem);
}
