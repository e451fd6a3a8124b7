/*
 * Defines the openings of the operator's messages and builds the exception. The text is stored as
 * UTF-8, so message() can turn what() back into the same QString.
 */
#include "platform/db/databaseerror.h"

const QString LockConflictText =
    QStringLiteral("O registro está em uso por outro terminal. Tente novamente em instantes.");
const QString ConnectionLostStart = QStringLiteral("A conexão com o servidor de banco de dados ");
const QString ServerUnreachableStart = QStringLiteral("Não foi possível conectar ao servidor de banco de dados ");

DatabaseError::DatabaseError(const QString& message, long sqlCode, long gdsCode, Reason reason)
    : std::runtime_error(message.toStdString()), sqlCode_(sqlCode), gdsCode_(gdsCode), reason_(reason) {}
