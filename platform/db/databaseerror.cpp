#include "platform/db/databaseerror.h"

DatabaseError::DatabaseError(const QString& message, long sqlCode, long gdsCode, Reason reason)
    : std::runtime_error(message.toStdString()), sqlCode_(sqlCode), gdsCode_(gdsCode), reason_(reason) {}
