/*
 * Runs a named procedure over a connection it does not own, throwing DatabaseError when that
 * connection is null or closed.
 */
#include "app/storedprocedure.h"

#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"

using namespace Qt::StringLiterals;

Params StoredProcedure::execute() {
    if (!connection_ || !connection_->isOpen())
        throw DatabaseError(u"Sem conexão para o procedimento %1."_s.arg(procedure_));
    return connection_->executeProcedure(procedure_, params_);
}
