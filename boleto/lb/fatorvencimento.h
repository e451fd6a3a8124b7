#pragma once

#include <QDate>
#include <QString>

// Four digits for the days from 07/10/1997 to the due date; the count runs
// from 1000 again after 9999 (22/02/2025 gives 1000). No due date gives
// "0000"; a date before 07/10/1997 has no factor and throws LBError.
QString FatorVencimento(const QDate& vencimento);
