#pragma once
// Firebird status vectors turned into DatabaseError (internal to platform/db).

#include <ibase.h>

// Throws DatabaseError when `status` holds an error.
void checkStatus(const ISC_STATUS* status);
[[noreturn]] void throwStatus(const ISC_STATUS* status);
