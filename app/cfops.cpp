/*
 * Tells exits by a code's first digit and looks codes up in the CFOP table; a blank code is no
 * exit and runs no query.
 */
#include "app/cfops.h"

#include "platform/db/connection.h"

using namespace Qt::StringLiterals;

bool isExitCfop(const QString& cfop) {
    const QString code = cfop.trimmed();
    return !code.isEmpty() && (code[0] == u'5' || code[0] == u'6' || code[0] == u'7');
}

QString registeredCfop(Connection& db, const QString& cfop) {
    const QString code = cfop.trimmed();
    if (code.isEmpty()) return {};
    return db.value(u"select cfo_codigo from cfo where cfo_codigo = :cfo"_s, {{u"cfo"_s, code}}).toString().trimmed();
}
