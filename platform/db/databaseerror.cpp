#include "platform/db/databaseerror.h"

const QString LockConflictText =
    QStringLiteral("O registro está em uso por outro terminal. Tente novamente em instantes.");

DatabaseError::DatabaseError(const QString& message, long sqlCode, long gdsCode, Reason reason)
    : std::runtime_error(message.toStdString()), sqlCode_(sqlCode), gdsCode_(gdsCode), reason_(reason) {}
