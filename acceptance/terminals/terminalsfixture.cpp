#include "acceptance/terminals/terminalsfixture.h"

#include "app/globals.h"
#include "platform/db/rowchanges.h"
#include "platform/ui/changedrowquestion.h"

#include <utility>

TerminalOnAServer::TerminalOnAServer() {
    dm.start();
    dmvend = &dm;
    // As the program asks its operator.
    installChangedRowQuestion();
}

TerminalOnAServer::~TerminalOnAServer() {
    setChangedRowResolver({});
    dmvend = nullptr;
}

void InterleavedConnection::commit() {
    if (auto step = std::exchange(beforeCommit_, nullptr)) step();
    ForwardingConnection::commit();
}

ResultSet InterleavedConnection::query(const QString& sql, const Params& params) {
    ResultSet rows = ForwardingConnection::query(sql, params);
    if (afterQuery_ && sql.contains(queryText_, Qt::CaseInsensitive)) std::exchange(afterQuery_, nullptr)();
    return rows;
}
