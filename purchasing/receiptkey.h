#pragma once
// The key of a goods receipt, shared by its header (COMPRA), its lines
// (ITENSCOMPRA) and its payables (PAGAR).

#include "platform/db/sqlvalue.h"

#include <QString>

struct ReceiptKey {
    int company = 0;
    int supplier = 0;
    QString number;
    QString series;

    // :emp, :forn, :nota and :serie.
    Params params() const;
};

// "emp_codigo = :emp and for_codigo = :forn and com_nota = :nota and com_serie = :serie"
QString receiptCondition();
