#pragma once
// A sales document's payment lines as a test reads them back: "form:received"
// in the order they were recorded, blank-separated.

#include "platform/db/connection.h"

inline QString paymentLines(Connection& db, int number) {
    return db
        .value(QStringLiteral("select list(fpg_codigo || ':' || cast(opg_real as numeric(9,2)), ' ') from "
                              "(select * from orcapg where orc_numero = :orc order by opg_ordem)"),
               {{QStringLiteral("orc"), number}})
        .toString();
}
