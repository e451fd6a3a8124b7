/*
 * Stores the message twice: as UTF-8 for what() and as the QString that message() returns.
 */
#include "boleto/lb/lberror.h"

using namespace Qt::StringLiterals;

LBError::LBError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}

LBError LBError::notAnInteger(const QString& text) { return LBError(u"'%1' is not a valid integer value"_s.arg(text)); }
