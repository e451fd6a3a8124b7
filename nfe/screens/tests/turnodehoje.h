#pragma once
// This terminal's cash-register shift, opened today as "Abertura do Caixa"
// writes it: the invoice screens take a sale's money in it.

#include "app/settings.h"
#include "platform/clock/shopclock.h"
#include "platform/db/connection.h"

#include <QDate>

// Shift `turno` of cashier `caixa`, row `id` of CAIXA, dated by the
// shop's clock as that screen dates it.
inline void AbreTurnoDeHoje(Connection& db, int id = 1, int caixa = 5, int turno = 1) {
    db.execute(QStringLiteral("insert into caixa (cax_id, cax_data, cax_terminal, cax_turno, cax_codigo, cax_inicial) "
                              "values (:id, :hoje, :terminal, :turno, :caixa, 0)"),
               {{QStringLiteral("id"), id},
                {QStringLiteral("hoje"), shopToday()},
                {QStringLiteral("terminal"), gTerminal},
                {QStringLiteral("turno"), turno},
                {QStringLiteral("caixa"), caixa}});
}
