#include "acceptance/terminals/terminalsfixture.h"

#include <utility>

void InterleavedConnection::commit() {
    if (auto step = std::exchange(beforeCommit_, nullptr)) step();
    inner_.commit();
}

ResultSet InterleavedConnection::query(const QString& sql, const Params& params) {
    ResultSet rows = inner_.query(sql, params);
    if (afterQuery_ && sql.contains(queryText_, Qt::CaseInsensitive)) std::exchange(afterQuery_, nullptr)();
    return rows;
}
