#include "app/storedprocedure.h"

#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"

Params StoredProcedure::execute() {
    if (!connection_ || !connection_->isOpen())
        throw DatabaseError(QStringLiteral("Sem conexão para o procedimento %1.").arg(procedure_));
    return connection_->executeProcedure(procedure_, params_);
}
