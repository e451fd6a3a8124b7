/*
 * Fills the CFOESTADO table for one CFOP from a fixed list of federal units, which also gives the
 * number of rows reported.
 */
#include "masterdata/cfostates.h"

#include "platform/db/connection.h"

using namespace Qt::StringLiterals;

const QStringList& federalUnits() {
    static const QStringList units = {u"SP"_s, u"MG"_s, u"RJ"_s, u"RS"_s, u"SC"_s, u"PR"_s, u"ES"_s, u"DF"_s, u"MT"_s,
                                      u"MS"_s, u"GO"_s, u"TO"_s, u"BA"_s, u"SE"_s, u"AL"_s, u"PB"_s, u"PE"_s, u"MA"_s,
                                      u"RN"_s, u"CE"_s, u"PI"_s, u"PA"_s, u"AM"_s, u"AP"_s, u"AC"_s, u"RR"_s, u"RO"_s};
    return units;
}

int createStateRows(Connection& db, const QString& cfop) {
    TransactionGuard transaction(db);
    // One existing row is enough to stop: a CFOP with 5 rows keeps those 5 and the answer is 0.
    // Leaving before commit writes nothing.
    if (db.value(u"select count(*) from cfoestado where cfo_codigo = :cfo"_s, {{u"cfo"_s, cfop}}).toInt() > 0) return 0;
    for (const QString& unit : federalUnits())
        db.execute(u"insert into cfoestado (cfo_codigo, cfe_estado) values (:cfo, :uf)"_s,
                   {{u"cfo"_s, cfop}, {u"uf"_s, unit}});
    transaction.commit();
    return int(federalUnits().size());
}
