#pragma once
// Where a sale's instalments may rightly come to more than the sale: a plan
// on a payment condition that charges interest, or one a financing company
// pays (the pharmacy's plans by condition). `company` and `number` are the
// SQL expressions that name the sale.

#include <QString>

inline QString financedPlan(const QString& company, const QString& number) {
    return QStringLiteral(
               "exists (select 1 from pagamento fp join formapg ff on ff.fpg_codigo = fp.fpg_codigo "
               "join condicaopgto fc on (coalesce(ff.cli_codigo, 0) <> 0 and fc.cli_codigo = ff.cli_codigo) or "
               "(coalesce(ff.cli_codigo, 0) = 0 and fc.cli_codigo = 0 and fc.con_codigo = ff.con_codigo) "
               "where fp.emp_numero = %1 and fp.orc_numero = %2 "
               "and (coalesce(fc.con_juros, 0) <> 0 or coalesce(fc.con_fator, 0) <> 0))")
        .arg(company, number);
}
