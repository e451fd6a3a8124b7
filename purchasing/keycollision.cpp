/*
 * Sorts database errors into key collisions and others, by the error's reason or its gdsCode.
 */
#include "purchasing/keycollision.h"

#include "platform/db/databaseerror.h"

bool isKeyCollision(const DatabaseError& error) {
    return error.reason() == DatabaseError::Reason::LockConflict || error.gdsCode() == 335544665 ||
           error.gdsCode() == 335544349 || error.gdsCode() == 335544336 || error.gdsCode() == 335544345;
}
