#include "boleto/lb/lberror.h"

LBError::LBError(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message) {}

LBError LBError::notAnInteger(const QString& text) {
    return LBError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}
